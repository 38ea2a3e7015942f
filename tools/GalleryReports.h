#pragma once

#include <functional>

class MainWindow;
class QString;

// The reports page over the gallery's orders from September to December 2026: daily
// sales, the outstanding balances, the low-stock materials after an export, and a
// report without rows. `save` pictures the window under a name; false stops the gallery.
namespace GalleryReports {

bool shoot(MainWindow& window, const std::function<bool(const QString&)>& save);

} // namespace GalleryReports
