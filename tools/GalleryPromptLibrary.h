#pragma once

#include <functional>

class MainWindow;
class QString;

// The prompt library as an owner meets it: the page of a new store, then with the
// starters saved, one of them marked favourite and one archived, and a search.
// `save` pictures the window under a name; false stops the gallery.
namespace GalleryPromptLibrary {

bool shootNewStore(MainWindow& window, const std::function<bool(const QString&)>& save);
bool shootSavedTemplates(MainWindow& window, const std::function<bool(const QString&)>& save);

} // namespace GalleryPromptLibrary
