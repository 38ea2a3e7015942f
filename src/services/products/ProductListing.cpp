/*
 * Picks and orders the products a list shows: the search text narrows them first, then the chosen
 * option sorts what is left. Text sorts compare collation keys instead of the raw strings, and the
 * other sorts compare a price, a quantity or a pair of keys.
 */
#include "services/products/ProductListing.h"

#include "core/TextComparison.h"
#include "models/Product.h"
#include "services/shell/RecordListing.h"

namespace ProductListing {

QList<Product*> byName(const QList<Product*>& products)
{
    return inStoreTextOrder(products, [](const Product& p) -> const QString& { return p.name(); });
}

bool matches(const Product& product, const QString& searchText)
{
    // The category is searched by its display name, the text that sorting by category uses too. A
    // hit in one of the four fields is enough.
    return containsIgnoringCase(product.name(), searchText) ||
        containsIgnoringCase(displayName(product.category()), searchText) ||
        containsIgnoringCase(product.supplier(), searchText) ||
        containsIgnoringCase(product.supplierItemNumber(), searchText);
}

QList<Product*> search(const QList<Product*>& products, const QString& searchText)
{
    return searchText.isEmpty() ? products : matching(products, searchText, &matches);
}

void sort(QList<Product*>& products, ProductSortOption option)
{
    if (products.size() < 2)
        return;
    const auto byCollationKey = [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; };
    switch (option) {
    case ProductSortOption::name: {
        stableSortByKey(
            products, [&](const Product* p) { return caseInsensitiveSortKey(p->name()); }, byCollationKey);
        break;
    }
    case ProductSortOption::category: {
        stableSortByKey(
            products, [&](const Product* p) { return caseInsensitiveSortKey(displayName(p->category())); },
            byCollationKey);
        break;
    }
    // The one option that puts the largest value first; quantity runs from the smallest up.
    case ProductSortOption::retailPrice:
        stableSortByKey(
            products, [](const Product* p) { return p->suggestedRetailPrice(); },
            [](const Decimal& a, const Decimal& b) { return a > b; });
        break;
    case ProductSortOption::quantity:
        stableSortByKey(
            products, [](const Product* p) { return p->currentQuantity(); },
            [](std::int64_t a, std::int64_t b) { return a < b; });
        break;
    // The key holds the negated flag, so a product to reorder has false and goes ahead of those
    // with true; names decide only between equal flags.
    case ProductSortOption::lowStock: {
        // Products that need a reorder first, each group by name.
        stableSortByKey(
            products, [&](const Product* p) { return std::make_pair(!p->needsReorder(), caseInsensitiveSortKey(p->name())); },
            [](const auto& a, const auto& b) {
                if (a.first != b.first)
                    return !a.first;
                return a.second.compare(b.second) < 0;
            });
        break;
    }
    }
}

QList<Product*> visibleProducts(const QList<Product*>& products, const QString& searchText, ProductSortOption option)
{
    // The sort works in place on this local list, so the caller's list keeps its order even when
    // an empty search returns every product.
    QList<Product*> visible = search(products, searchText);
    sort(visible, option);
    return visible;
}

} // namespace ProductListing
