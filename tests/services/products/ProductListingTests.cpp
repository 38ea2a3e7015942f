/*
 * Checks how a product list is searched and sorted, using products put into a test store. The
 * tests read the products back, put them in name order and pass them to
 * ProductListing::visibleProducts, then compare the names that come out. That name order is the
 * base for the other sort options, so products that tie on price, stock or category are expected
 * to stay in it.
 */
#include "services/products/ProductListing.h"

#include "support/StoreFixture.h"

namespace {

class ProductListingTest : public StoreFixture {
protected:
    // Gives every product the same description containing "shirt", so a search that looked there
    // would match them all. The store takes ownership; the returned pointer lets a test change the
    // product afterwards.
    Product* product(const QString& name, ProductCategory category = ProductCategory::customProducts,
                     const Decimal& retail = Decimal(0), std::int64_t quantity = 10, std::int64_t reorderPoint = 0,
                     const QString& supplier = {}, const QString& itemNumber = {})
    {
        return store->insert(std::make_unique<Product>(
            QUuid::createUuid(), name, category, "shirt-shaped description", std::nullopt, Decimal(1), Decimal(0),
            Decimal(0), Decimal(0), Decimal(0), retail, Decimal(0), Decimal(60), supplier, itemNumber, quantity,
            reorderPoint, true, at("2025-01-01T00:00:00Z")));
    }

    // Fetches again on each call and sorts by name first, because the sort options keep that order
    // for ties.
    QStringList visibleNames(const QString& search, ProductSortOption option) const
    {
        QStringList names;
        const QList<Product*> all = ProductListing::byName(store->fetch<Product>());
        for (const Product* p : ProductListing::visibleProducts(all, search, option))
            names.append(p->name());
        return names;
    }
};

} // namespace

TEST_F(ProductListingTest, SearchLooksInNameCategorySupplierAndItemNumber)
{
    // The five matches for "shirt" come from different places: Tee and Crew through their
    // categories, Blank through its supplier, Label through its item number and Nightshirt Decal
    // through its name. Cup matches nowhere. SHIRT-9 also shows that case is ignored.
    product("Tee", ProductCategory::tShirts);
    product("Crew", ProductCategory::sweatshirts);
    product("Blank", ProductCategory::mugs, 0, 1, 0, "ShirtCo");
    product("Label", ProductCategory::pantryLabels, 0, 1, 0, "", "SHIRT-9");
    product("Nightshirt Decal", ProductCategory::vehicleDecals);
    product("Cup", ProductCategory::mugs);
    Product* unknown = product("Odd");
    unknown->setCategoryRawValue("Robots"); // searches as "Custom Products"

    EXPECT_EQ(visibleNames("shirt", ProductSortOption::name),
              QStringList({"Blank", "Crew", "Label", "Nightshirt Decal", "Tee"}));
    EXPECT_EQ(visibleNames("custom", ProductSortOption::name), QStringList({"Odd"}));
    EXPECT_EQ(visibleNames("description", ProductSortOption::name), QStringList());
    // Used as typed: a leading space is part of the search.
    EXPECT_EQ(visibleNames(" shirt", ProductSortOption::name), QStringList());
}

struct ProductSortCase {
    const char* name;
    ProductSortOption option;
    QStringList expected;
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const ProductSortCase& c, std::ostream* os)
{
    *os << c.name;
}


// Takes the parameter through WithParamInterface because the fixture base is already a test class;
// TestWithParam would bring in a second one.
class ProductSort : public ProductListingTest, public ::testing::WithParamInterface<ProductSortCase> {
protected:
    void SetUp() override
    {
        // The base has to be set up first, since product() inserts into its store.
        ProductListingTest::SetUp();
        product("cherry", ProductCategory::tShirts, Decimal::fromScaled(1999, 2), 5, 5);
        product("apple", ProductCategory::businessSigns, Decimal(25), 7, 0);
        product("Banana", ProductCategory::customProducts, Decimal::fromScaled(1999, 2), 0, 3);
        product("date", ProductCategory::businessSigns, Decimal(10), 6, 5);
        Product* odd = product("elder", ProductCategory::tShirts, Decimal(30), -2, 0);
        odd->setCategoryRawValue("Robots"); // sorts as "Custom Products"
    }
};

TEST_P(ProductSort, IsStableOnTopOfTheNameOrder)
{
    EXPECT_EQ(visibleNames("", GetParam().option), GetParam().expected);
}

// Prices run from high to low, quantities from low to high. Banana and cherry both cost 19.99 and
// so stay in name order. Low stock only splits the list in two, with names in order inside each
// part; date, with 6 against a reorder point of 5, is not low.
INSTANTIATE_TEST_SUITE_P(
    ProductListing, ProductSort,
    ::testing::Values(
        ProductSortCase{"Name", ProductSortOption::name, {"apple", "Banana", "cherry", "date", "elder"}},
        ProductSortCase{"Category", ProductSortOption::category, {"apple", "date", "Banana", "elder", "cherry"}},
        ProductSortCase{"RetailPrice", ProductSortOption::retailPrice, {"elder", "apple", "Banana", "cherry", "date"}},
        ProductSortCase{"Quantity", ProductSortOption::quantity, {"elder", "Banana", "cherry", "date", "apple"}},
        // At the reorder point counts as low: cherry (5 of 5), Banana (0 of 3), elder (-2 of 0).
        ProductSortCase{"LowStock", ProductSortOption::lowStock, {"Banana", "cherry", "elder", "apple", "date"}}),
    [](const ::testing::TestParamInfo<ProductSortCase>& info) { return std::string(info.param.name); });

TEST_F(ProductListingTest, TiesKeepTheQueryOrder)
{
    // Mug and mug differ only in case, and the three products agree in category, price and stock.
    // The test does not fix which of the two comes first, only that every option repeats the order
    // of the name sort.
    product("Mug", ProductCategory::mugs, Decimal(10), 4);
    product("mug", ProductCategory::mugs, Decimal(10), 4);
    product("Art", ProductCategory::mugs, Decimal(10), 4);
    const QStringList byName = visibleNames("", ProductSortOption::name);
    for (ProductSortOption option : allCases<ProductSortOption>())
        EXPECT_EQ(visibleNames("", option), byName) << rawValue(option).toStdString();
}
