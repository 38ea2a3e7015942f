// The four stock adjustments: their quantities, refusals and status texts.

#include "models/InventoryMaterial.h"
#include "services/inventory/InventoryAdjustment.h"
#include "services/inventory/InventoryService.h"

#include <gtest/gtest.h>

namespace {

// Reads a number from text, so that fractions such as 2.5 are exact decimals. The text must be a
// valid canonical number, since the result is dereferenced without a check.
Decimal d(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// The one moment handed to every adjustment. Finding it on a material afterwards shows that the
// purchase date was stamped.
const QDateTime purchase = QDateTime::fromString("2026-12-14T10:00:00.000Z", Qt::ISODateWithMs);

} // namespace

TEST(InventoryAdjustments, ChangeTheQuantitiesOrRefuseWithTheMessage)
{
    using Mode = InventoryAdjustmentMode;
    // One adjustment with the state before and after it. A null refusal means that it goes
    // through; otherwise the columns for afterwards repeat the starting values.
    struct Case {
        const char* name;
        Mode mode;
        const char* onHand;
        const char* reserved;
        const char* quantity;
        const char* replacementCost; // restock only
        // Afterwards, or the refusal (then nothing changes):
        const char* onHandAfter;
        const char* reservedAfter;
        const char* costAfter;
        const char* refusal;
    };
    // Deducting takes from the reservation too, but never below zero: with 3 reserved, using 4
    // leaves 0, and with 6 reserved it leaves 2. Releasing 5 of 3 reserved also stops at 0. A
    // restock replaces the cost of 3 when the new one is zero or more, so 0 is taken and -1 is
    // ignored while the quantity still grows.
    const Case cases[] = {
        {"restock keeps the cost shown", Mode::restock, "5", "1", "10", "3", "15", "1", "3", nullptr},
        {"restock to a cost of 0", Mode::restock, "5", "1", "1", "0", "6", "1", "0", nullptr},
        {"restock with a negative cost", Mode::restock, "5", "1", "2", "-1", "7", "1", "3", nullptr},
        {"reserve all that is available", Mode::reserve, "5", "2", "3", "0", "5", "5", "3", nullptr},
        {"reserve more than available", Mode::reserve, "5", "2.5", "3", "0", "5", "2.5", "3",
         "Only 2.5 is available, but 3 is needed."},
        {"deduct used", Mode::deduct, "10", "3", "4", "0", "6", "0", "3", nullptr},
        {"deduct within the reservation", Mode::deduct, "10", "6", "4", "0", "6", "2", "3", nullptr},
        {"deduct more than on hand", Mode::deduct, "3.50", "0", "4", "0", "3.5", "0", "3",
         "Only 3.5 is on hand, but 4 is needed."},
        {"release more than reserved", Mode::releaseReservation, "10", "3", "5", "0", "10", "0", "3", nullptr},
        {"release part", Mode::releaseReservation, "10", "3", "1.5", "0", "10", "1.5", "3", nullptr},
        {"quantity 0 in restock", Mode::restock, "5", "1", "0", "1", "5", "1", "3",
         "Enter a quantity greater than zero."},
        {"quantity 0 in release", Mode::releaseReservation, "5", "1", "0", "0", "5", "1", "3",
         "Enter a quantity greater than zero."},
        {"negative quantity in reserve", Mode::reserve, "5", "1", "-1", "0", "5", "1", "3",
         "Enter a quantity greater than zero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new material with an average unit cost of 3 and no purchase date. A 3
        // in the cost column therefore means unchanged, except in the first case, where the
        // replacement is also 3.
        InventoryMaterial m(QUuid::createUuid(), "Gold Vinyl", InventoryCategory::adhesiveVinyl, "", "", "", "",
                            UnitOfMeasure::roll, d(c.onHand), d(c.reserved), Decimal(3), Decimal(1), Decimal(4), "",
                            std::nullopt, "");
        std::optional<QString> refusal;
        // Only the service's own error is caught and kept as text. The checks below then run for
        // refused adjustments as well, which proves that a refusal leaves the quantities and the
        // cost alone.
        try {
            InventoryAdjustments::apply(m, c.mode, d(c.quantity), d(c.replacementCost), purchase);
        } catch (const InventoryServiceError& error) {
            refusal = error.errorDescription();
        }
        // No refusal is compared as an empty text on both sides, so an unexpected error fails here
        // and shows its message.
        EXPECT_EQ(refusal.value_or(QString()), c.refusal ? QString::fromUtf8(c.refusal) : QString());
        EXPECT_EQ(m.quantityOnHand(), d(c.onHandAfter));
        EXPECT_EQ(m.quantityReserved(), d(c.reservedAfter));
        EXPECT_EQ(m.averageUnitCost(), d(c.costAfter));
        // Only a restock that went through sets the purchase date. The restock refused for a
        // quantity of 0 must leave it absent, as must the other three modes.
        const bool restocked = c.mode == Mode::restock && !refusal;
        EXPECT_EQ(m.lastPurchaseDate(), restocked ? std::optional<QDateTime>(purchase) : std::nullopt);
    }
}

TEST(InventoryAdjustments, ModesAndStatusTexts)
{
    // A mode added later fails here, a reminder to cover its quantities and texts as well.
    EXPECT_EQ(allCases<InventoryAdjustmentMode>().size(), 4u);
    // The raw value is the readable text, not the name used in code, so "deduct" finds no mode.
    EXPECT_EQ(fromRawValue<InventoryAdjustmentMode>("Deduct Used"), InventoryAdjustmentMode::deduct);
    EXPECT_EQ(fromRawValue<InventoryAdjustmentMode>("deduct"), std::nullopt);

    InventoryMaterial m(QUuid::createUuid(), "Gold Vinyl", InventoryCategory::adhesiveVinyl, "", "", "", "",
                        UnitOfMeasure::roll, Decimal(1), Decimal(0), Decimal(3), Decimal(1), Decimal(4), "",
                        std::nullopt, "");
    EXPECT_EQ(InventoryAdjustments::completionText(InventoryAdjustmentMode::restock, m),
              "Restock applied to Gold Vinyl.");
    // The sentence is built from the mode's readable text and the material's name. This mode reads
    // "Release Reserve", which differs from its name in code.
    EXPECT_EQ(InventoryAdjustments::completionText(InventoryAdjustmentMode::releaseReservation, m),
              "Release Reserve applied to Gold Vinyl.");
}
