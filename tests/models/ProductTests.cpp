// When a catalogue product needs reordering.

#include "models/Product.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

namespace {

// One row holds what is set on the product and the answer expected. The active flag and the
// category vary between rows, while the expected answer follows from the two quantities alone.
struct ReorderCase {
    std::int64_t currentQuantity;
    std::int64_t reorderPoint;
    bool isActive;
    ProductCategory category;
    bool needsReorder;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReorderCase.
void PrintTo(const ReorderCase& c, std::ostream* out)
{
    *out << c.currentQuantity << " on hand, reorder at " << c.reorderPoint << (c.isActive ? "" : ", inactive");
}

class ProductReorder : public ::testing::TestWithParam<ReorderCase> { };

TEST_P(ProductReorder, AtOrBelowTheReorderPointWhateverElseTheProductIs)
{
    const ReorderCase& c = GetParam();
    auto product = std::make_unique<Product>();
    product->setCurrentQuantity(c.currentQuantity);
    product->setReorderPoint(c.reorderPoint);
    product->setIsActive(c.isActive);
    product->setCategory(c.category);
    EXPECT_EQ(product->needsReorder(), c.needsReorder);
}

// The two extremes catch a comparison done by subtraction: lowest minus highest does not fit in 64
// bits, and wrapped around it would be 1, which reads as above the reorder point.
constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();

// Equality counts as due, so 5 against 5 is true and 6 against 5 is false. An inactive product
// with 3 against 5 is still due, and negative quantities compare as plain numbers: 0 is above -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductReorder,
    ::testing::Values(ReorderCase{5, 5, true, ProductCategory::mugs, true},
                      ReorderCase{6, 5, true, ProductCategory::mugs, false},
                      ReorderCase{4, 5, true, ProductCategory::mugs, true},
                      ReorderCase{0, 0, true, ProductCategory::tShirts, true},
                      ReorderCase{3, 5, false, ProductCategory::customProducts, true},
                      ReorderCase{9, 5, false, ProductCategory::customProducts, false},
                      ReorderCase{-4, 0, true, ProductCategory::ornaments, true},
                      ReorderCase{0, -1, true, ProductCategory::ornaments, false},
                      ReorderCase{lowest, highest, true, ProductCategory::mugs, true},
                      ReorderCase{highest, lowest, true, ProductCategory::mugs, false},
                      ReorderCase{highest, highest, true, ProductCategory::mugs, true}));

} // namespace
