#pragma once

#include <QString>

#include <functional>

class QWidget;
class StoreContext;

// The order editor sheet (a new order, also with the largest prices in its line at the
// sheet's size and its least, and an order with two lines, also with a discount it
// refuses) and the pricing calculator panel on a host of its own (also with
// a cost it refuses), opened over the fixture store and handed to `save` with their
// picture names. `narrow` pictures the panel at its least width.
namespace GalleryOrderEditor {

bool shoot(StoreContext& store, QWidget* window, bool narrow,
           const std::function<bool(QWidget*, const QString&)>& save);

} // namespace GalleryOrderEditor
