#pragma once

#include <functional>

class MainWindow;
class QString;

// The commercial planning pages after a few of the owner's entries: the launch center
// for another category and goal, also in a narrow window where its cards wrap, and with
// a goal it refuses; the finder after guessing a wedding idea's category; a bundle with
// a larger discount; a price below its target margin, and a quote past the largest
// amount. `save` pictures the window under a name; false
// stops the gallery.
namespace GalleryCommercial {

bool shoot(MainWindow& window, const std::function<bool(const QString&)>& save);

} // namespace GalleryCommercial
