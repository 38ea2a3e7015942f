// The amounts a stock material derives from its stored quantities.

#include "models/InventoryMaterial.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

Decimal d(const char* text)
{
    // value() throws when the text does not parse, so a mistyped table entry fails its test
    // instead of passing as some other number.
    return Decimal::fromCanonicalText(text).value();
}

// The first four fields are inputs and the last three are expected results. Amounts are written as
// text so that they stay exact decimals and never pass through a double.
struct StockCase {
    const char* onHand;
    const char* reserved;
    const char* averageUnitCost;
    const char* reorderPoint;
    const char* available;
    const char* value;
    bool lowStock;
};

void PrintTo(const StockCase& c, std::ostream* out)
{
    *out << c.onHand << " on hand, " << c.reserved << " reserved, " << c.averageUnitCost << " each, reorder at "
         << c.reorderPoint;
}

class InventoryMaterialFigures : public ::testing::TestWithParam<StockCase> { };

TEST_P(InventoryMaterialFigures, AvailableValueAndLowStock)
{
    const StockCase& c = GetParam();
    InventoryMaterial material;
    material.setQuantityOnHand(d(c.onHand));
    material.setQuantityReserved(d(c.reserved));
    material.setAverageUnitCost(d(c.averageUnitCost));
    material.setReorderPoint(d(c.reorderPoint));
    // Compared as text, so the form counts too: the expected value has to be written "2.5" and not
    // "2.50".
    EXPECT_EQ(material.quantityAvailable().toString(), c.available);
    // The value counts the whole quantity on hand, reserved or not: 10 on hand at 1 is worth 10
    // even with 12 reserved.
    EXPECT_EQ(material.inventoryValue().toString(), c.value);
    // Low stock compares the available quantity, not the quantity on hand: 7.25 less 2.125 is
    // 5.125, which is low at a reorder point of 5.126 but not at 5.124.
    EXPECT_EQ(material.isLowStock(), c.lowStock);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InventoryMaterialFigures,
    ::testing::Values(
        // More reserved than on hand: available goes negative, not to zero.
        StockCase{"10", "12", "1", "0", "-2", "10", true},
        StockCase{"10", "12", "1", "-2", "-2", "10", true},
        StockCase{"10", "12", "1", "-3", "-2", "10", false},
        // Equality with the reorder point is low.
        StockCase{"5", "0", "2", "5", "5", "10", true},
        StockCase{"5.5", "0", "2", "5", "5.5", "11", false},
        StockCase{"2.5", "0", "0.333", "1", "2.5", "0.8325", false},
        // Trailing zeros do not make 2.50 larger than 2.5.
        StockCase{"3", "0.5", "1.10", "2.50", "2.5", "3.3", true},
        StockCase{"7.25", "2.125", "0", "5.126", "5.125", "0", true},
        StockCase{"7.25", "2.125", "0", "5.124", "5.125", "0", false},
        StockCase{"3", "0", "0.3333", "0", "3", "0.9999", false},
        StockCase{"-2", "0", "1.5", "0", "-2", "-3", true}));

} // namespace
