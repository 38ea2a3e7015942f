#pragma once

#include <functional>

class MainWindow;
class QString;
class QWidget;
class StoreContext;

// The materials and deals screen over a small catalogue of two retailers and five
// products (one on sale, one with an unverified price, one with a stale price, one
// archived, one from a retailer since deleted): every tab, and both editor sheets.
// `save` pictures the window under a name, `saveSheet` a sheet; false stops the gallery.
namespace GalleryDeals {

bool shoot(MainWindow& window, StoreContext& store, const std::function<bool(const QString&)>& save,
           const std::function<bool(QWidget*, const QString&)>& saveSheet);

} // namespace GalleryDeals
