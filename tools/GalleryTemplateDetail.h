#pragma once

#include <functional>

class QString;
class QWidget;
struct StudioEnvironment;

// The template library's detail pane on its own, for the library's sample detailed
// templates (made as the installer makes them, not stored): the Overview with two
// review flags, the Design tab, the Pricing tab after a recalculation, the AI Prompts tab, and a
// master without detail. `saveWidget` pictures a widget under a name; false stops
// the gallery.
namespace GalleryTemplateDetail {

bool shoot(StudioEnvironment& environment, int width,
           const std::function<bool(QWidget*, const QString&)>& saveWidget);

} // namespace GalleryTemplateDetail
