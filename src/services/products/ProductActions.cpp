/*
 * Deletes a product by handing its address to the store's remove.
 */
#include "services/products/ProductActions.h"

#include "models/Product.h"
#include "store/StoreContext.h"

namespace ProductActions {

void deleteProduct(StoreContext& store, Product& product)
{
    store.remove(&product);
}

} // namespace ProductActions
