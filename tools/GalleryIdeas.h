#pragma once

#include <functional>

class MainWindow;
class QString;
class StoreContext;

// The ideas screen with ideas of every listed status (and one archived, not listed):
// first with the newest idea in the editor, its concept cards at the end; then one
// selected and a search that hides it; then a search that finds nothing. (The screen
// of a store without ideas is among the sections' own pictures.)
// `save` pictures the window under a name; false stops the gallery.
namespace GalleryIdeas {

bool shoot(MainWindow& window, StoreContext& store, const std::function<bool(const QString&)>& save);

} // namespace GalleryIdeas
