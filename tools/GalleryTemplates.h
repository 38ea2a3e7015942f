#pragma once

#include <functional>

#include <QString>

class MainWindow;
class QWidget;
class StoreContext;

// The templates screen with a few saved templates, one of them selected and one
// archived, and the template editor sheet (as it opens, and after a refused Save).
namespace GalleryTemplates {

// `save` pictures the window, `saveSheet` a sheet alone; both under the given name.
bool shoot(MainWindow& window, StoreContext& store, const std::function<bool(const QString&)>& save,
           const std::function<bool(QWidget*, const QString&)>& saveSheet);

} // namespace GalleryTemplates
