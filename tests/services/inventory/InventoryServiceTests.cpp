/*
 * Reserves and deducts stock on one material held in memory and checks the quantities left or the
 * error thrown. Each test builds its material with given numbers, runs a movement and compares
 * both quantities as a single text. Expected errors go through a helper that turns the throw into
 * a value, so a test can check the error and then see that the material is unchanged. The service
 * keeps no quantities itself: the material passed in carries them all. The fixture holds one
 * material at a time, so building another ends the one before. The last test compares error values
 * on their own.
 */
#include "services/inventory/InventoryService.h"

#include "models/InventoryMaterial.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// Reading through value() makes a mistyped number fail the test with an exception, so no test goes
// on with a wrong quantity.
Decimal d(const char* text)
{
    return Decimal::fromCanonicalText(std::string_view(text)).value();
}

class InventoryServiceTest : public ::testing::Test {
protected:
    // A material holding the given quantities, outside any store.
    InventoryMaterial& material(const char* onHand, const char* reserved)
    {
        // Replaces the fixture's material and destroys the former one. A reference from an earlier
        // call must not be used after this.
        m_material = std::make_unique<InventoryMaterial>();
        m_material->setQuantityOnHand(d(onHand));
        m_material->setQuantityReserved(d(reserved));
        return *m_material;
    }

    // The error a movement throws, or none when it succeeds.
    template <typename Movement>
    static std::optional<InventoryServiceError> refusal(Movement movement)
    {
        // Catches the service's own error only. Any other exception passes through and fails the
        // test, so it cannot be taken for a refusal.
        try {
            movement();
        } catch (const InventoryServiceError& error) {
            return error;
        }
        return std::nullopt;
    }

    static std::string quantities(const InventoryMaterial& m)
    {
        // Joins both quantities into one text, so that a single comparison covers them and a
        // failure shows the whole state.
        return m.quantityOnHand().toStdString() + " on hand, " + m.quantityReserved().toStdString() + " reserved";
    }

    // The service is const, so the movements can change the material they are given but not the
    // service.
    const InventoryService service{};
    std::unique_ptr<InventoryMaterial> m_material;
};

} // namespace

TEST_F(InventoryServiceTest, ReserveGrowsReservationUpToWhatIsAvailable)
{
    // 10 on hand less 8 reserved leaves 2 available. Reserving exactly 2 is the largest amount
    // allowed and brings the available quantity to zero.
    InventoryMaterial& m = material("10", "8");
    service.reserve(d("2"), m);
    EXPECT_EQ(quantities(m), "10 on hand, 10 reserved");
    EXPECT_TRUE(m.quantityAvailable().isZero());
}

TEST_F(InventoryServiceTest, ReserveBeyondAvailableIsRefusedAndChangesNothing)
{
    InventoryMaterial& m = material("10", "8");
    const auto error = refusal([&] { service.reserve(d("3"), m); });
    ASSERT_TRUE(error.has_value());
    // The error takes the needed quantity first and the available one second, while its message
    // names them the other way round.
    EXPECT_EQ(*error, InventoryServiceError::insufficientAvailable(d("3"), d("2")));
    EXPECT_EQ(error->errorDescription().toStdString(), "Only 2 is available, but 3 is needed.");
    // The check must come before any write, or a refused reservation would leave the material half
    // changed.
    EXPECT_EQ(quantities(m), "10 on hand, 8 reserved");
}

TEST_F(InventoryServiceTest, OverReservedMaterialReportsNegativeAvailable)
{
    // 5 less 7 gives -2. The message shows that figure as it is, so the user sees the shortfall
    // and not a 0.
    InventoryMaterial& m = material("5", "7");
    const auto error = refusal([&] { service.reserve(d("1"), m); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->errorDescription().toStdString(), "Only -2 is available, but 1 is needed.");
}

TEST_F(InventoryServiceTest, DeductConsumesReservationUpToItsSize)
{
    struct Case {
        const char* quantity;
        const char* expected;
    };
    // With 3 reserved, deducting 4 uses up the whole reservation and takes 1 from free stock.
    // Deducting 2 leaves 1 reserved, and deducting 10 empties both quantities.
    for (const Case c : {Case{"4", "6 on hand, 0 reserved"}, Case{"2", "8 on hand, 1 reserved"},
                         Case{"10", "0 on hand, 0 reserved"}}) {
        // Each case needs its own material, because a deduction changes the quantities the next
        // one would start from.
        InventoryMaterial& m = material("10", "3");
        service.deduct(d(c.quantity), m);
        EXPECT_EQ(quantities(m), c.expected) << "deducting " << c.quantity;
    }
}

TEST_F(InventoryServiceTest, DeductIsCheckedAgainstOnHandNotAvailable)
{
    // Everything is reserved, yet unreserved use of the stock on hand is allowed.
    InventoryMaterial& m = material("10", "10");
    service.deduct(d("10"), m);
    EXPECT_EQ(quantities(m), "0 on hand, 0 reserved");

    // This call replaces the fixture's material, so m above no longer refers to a living object
    // from here on.
    InventoryMaterial& short_ = material("10", "0");
    const auto error = refusal([&] { service.deduct(d("12"), short_); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, InventoryServiceError::insufficientOnHand(d("12"), d("10")));
    EXPECT_EQ(error->errorDescription().toStdString(), "Only 10 is on hand, but 12 is needed.");
    EXPECT_EQ(quantities(short_), "10 on hand, 0 reserved");
}

TEST_F(InventoryServiceTest, NonPositiveQuantitiesAreRefusedBeforeAnythingElse)
{
    for (const char* quantity : {"0", "-1"}) {
        // An empty material would also refuse for lack of stock: the quantity is checked first.
        InventoryMaterial& m = material("0", "0");
        // Both movements run on the same material. That works because each must be refused without
        // a change, which the check after this loop confirms.
        for (const bool reserving : {true, false}) {
            const auto error = refusal([&] {
                if (reserving)
                    service.reserve(d(quantity), m);
                else
                    service.deduct(d(quantity), m);
            });
            ASSERT_TRUE(error.has_value()) << quantity;
            EXPECT_EQ(*error, InventoryServiceError::quantityMustBePositive());
            EXPECT_EQ(error->errorDescription().toStdString(), "Enter a quantity greater than zero.");
        }
        EXPECT_EQ(quantities(m), "0 on hand, 0 reserved");
    }
}

TEST_F(InventoryServiceTest, MessagesRoundToFourPlacesWhileComparisonsStayExact)
{
    // 0.33335 exceeds 0.33333 by less than the shown precision, and is still refused.
    InventoryMaterial& m = material("0.33333", "0");
    const auto error = refusal([&] { service.deduct(d("0.33335"), m); });
    ASSERT_TRUE(error.has_value());
    // In the message 0.33333 is cut to 0.3333 and 0.33335 goes up to 0.3334. The rounding is for
    // display only, and the decision uses the full numbers.
    EXPECT_EQ(error->errorDescription().toStdString(), "Only 0.3333 is on hand, but 0.3334 is needed.");
    // Code that knows only the standard exception interface gets the same text from what().
    EXPECT_STREQ(error->what(), "Only 0.3333 is on hand, but 0.3334 is needed.");
}

TEST(InventoryServiceError, EqualOnlyForTheSameCaseAndQuantities)
{
    const Decimal two(2);
    const Decimal three(3);
    EXPECT_EQ(InventoryServiceError::insufficientAvailable(three, two),
              InventoryServiceError::insufficientAvailable(three, two));
    // The same case with one other quantity is a different error. The check after it keeps both
    // quantities and changes only the case.
    EXPECT_FALSE(InventoryServiceError::insufficientAvailable(three, two)
                 == InventoryServiceError::insufficientAvailable(three, three));
    EXPECT_FALSE(InventoryServiceError::insufficientAvailable(three, two)
                 == InventoryServiceError::insufficientOnHand(three, two));
}
