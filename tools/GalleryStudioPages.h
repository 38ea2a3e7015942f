#pragma once

#include <functional>

class MainWindow;
class QString;
class QWidget;
struct StudioEnvironment;

// The suppliers page over the fixture's materials and over a store with none, the SVG
// export guide, the marketing studio after another product, category and channel (also
// in a narrow window), and the training topics. `save` pictures the window under a
// name, `saveWidget` a widget on its own; false stops the gallery.
namespace GalleryStudioPages {

bool shoot(MainWindow& window, StudioEnvironment& environment, const std::function<bool(const QString&)>& save,
           const std::function<bool(QWidget*, const QString&)>& saveWidget);

} // namespace GalleryStudioPages
