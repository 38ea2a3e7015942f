#pragma once

// What the products screen lists: the products that match the search text, in the
// chosen order on top of the store's order by name.

#include "core/EnumSupport.h"

#include <QList>
#include <QString>

class Product;

enum class ProductSortOption { name, category, retailPrice, quantity, lowStock };

template <>
struct EnumCases<ProductSortOption> {
    static constexpr std::array<std::pair<ProductSortOption, const char*>, 5> table{{
        {ProductSortOption::name, "Name"},
        {ProductSortOption::category, "Category"},
        {ProductSortOption::retailPrice, "Retail Price"},
        {ProductSortOption::quantity, "Quantity"},
        {ProductSortOption::lowStock, "Low Stock"},
    }};
};

namespace ProductListing {

// The products (given in the store's order) as the screen's query lists them: by
// name ascending in the store's ordering of texts.
QList<Product*> byName(const QList<Product*>& products);

// Whether the search text (as typed, not trimmed) is inside the product's name,
// category title, supplier or supplier item number, ignoring letter case.
bool matches(const Product& product, const QString& searchText);

// The products that match; all of them when the text is empty. Keeps the given order.
QList<Product*> search(const QList<Product*>& products, const QString& searchText);

// Stable sort by the option; products that compare equal keep the given order.
void sort(QList<Product*>& products, ProductSortOption option);

// Search, then sort.
QList<Product*> visibleProducts(const QList<Product*>& products, const QString& searchText, ProductSortOption option);

} // namespace ProductListing
