#pragma once

#include <functional>

class MainWindow;
class QString;

// The AI project builder after Build My Perfect Prompt on a filled form (the prompt,
// the questions and the concept seeds, then the end of the output column), and after
// a pasted prompt is built, on its "Cricut Layers" output. (The empty page is among
// the sections' own pictures.) `save` pictures the window under a name; false stops
// the gallery.
namespace GalleryAIBuilder {

bool shoot(MainWindow& window, const std::function<bool(const QString&)>& save);

} // namespace GalleryAIBuilder
