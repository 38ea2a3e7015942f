#pragma once

#include <functional>

class MainWindow;
class QString;

// The studio tools page: on a new store (every figure 0, the master-list errors, the
// checklist), and once the template library is installed, with its message, also
// scrolled to its end. `save` pictures the window under a name; false stops the gallery.
namespace GalleryStudioTools {

bool shootEmpty(MainWindow& window, const std::function<bool(const QString&)>& save);
bool shootInstalled(MainWindow& window, const std::function<bool(const QString&)>& save);

} // namespace GalleryStudioTools
