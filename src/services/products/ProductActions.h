#pragma once

// What the products screen does to the store.

class Product;
class StoreContext;

namespace ProductActions {

// Deletes the catalogue product. Order lines keep their copies of its name, price
// and cost; their link to it reads as none afterwards. The autosave writes it.
void deleteProduct(StoreContext& store, Product& product);

} // namespace ProductActions
