#pragma once

#include <functional>

class MainWindow;
class QString;
class StoreContext;

// The dashboard of a new store, and of a store with half a year of orders seen on a
// fixed day (so the pictures do not change with the date they are made on): its top,
// and its end with the goal plan and the panels below the charts.
// `save` pictures the window under a name; false stops the gallery.
namespace GalleryDashboard {

bool shootNewStore(MainWindow& window, const std::function<bool(const QString&)>& save);
bool shootMonthsOfOrders(MainWindow& window, StoreContext& store, const std::function<bool(const QString&)>& save);

} // namespace GalleryDashboard
