#pragma once

#include <functional>

class MainWindow;
class QString;

// The proofs and production screen over the fixture's orders: an order with two proof
// revisions, one sent and answered; an order without a proof; the queue with finished
// orders shown; and a search that leaves nothing waiting. `save` pictures the window
// under a name; false stops the gallery.
namespace GalleryProofs {

bool shoot(MainWindow& window, const std::function<bool(const QString&)>& save);

} // namespace GalleryProofs
