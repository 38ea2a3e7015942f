#pragma once

#include <functional>

class MainWindow;
class QString;

// The prompt library once the owner has saved the starters, marked one more as
// favourite and archived one; then a search, and a search that finds nothing. (The
// page of a new store is among the sections' own pictures.)
// `save` pictures the window under a name; false stops the gallery.
namespace GalleryPromptLibrary {

bool shootSavedTemplates(MainWindow& window, const std::function<bool(const QString&)>& save);

} // namespace GalleryPromptLibrary
