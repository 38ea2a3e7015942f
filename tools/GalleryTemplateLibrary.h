#pragma once

#include <functional>

class MainWindow;
class QString;
class StoreContext;

// The template library: before it is installed, then installed as a grid of cards with
// the first master in focus and as a list with a master chosen and a filter set; then
// the first master's Overview, Pricing and AI Prompts tabs in the page's detail pane.
// `save` pictures the window under a name; false stops the gallery.
namespace GalleryTemplateLibrary {

bool shoot(MainWindow& window, StoreContext& store, const std::function<bool(const QString&)>& save);

} // namespace GalleryTemplateLibrary
