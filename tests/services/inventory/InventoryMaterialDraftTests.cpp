// The material editor's checks, the clamped reservation and how a draft is written.

#include "services/inventory/InventoryMaterialDraft.h"

#include <gtest/gtest.h>

namespace {

// Numbers are written as text to stay exact. The text must be a valid canonical number, since the
// result is dereferenced without a check.
Decimal d(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

} // namespace

TEST(InventoryMaterialDraft, SaveIsRefusedForABlankNameFirstThenAnyNegativeNumber)
{
    // The cases below point at these two texts, so they must live as long as the table. A null
    // pointer there stands for a draft that may be saved.
    const QString blank = "Enter a material name.";
    const QString negative = "Quantities, costs, and reorder values cannot be negative.";
    struct Case {
        const char* name;
        const char* onHand;
        const char* reserved;
        const char* cost;
        const char* reorderPoint;
        const char* reorderQuantity;
        const QString* message;
    };
    // In the refusals for a number, exactly one of the five is negative and the others are not, so
    // each field's own check is proven. Zero is accepted everywhere, as the first case shows. The
    // case with an empty name and -1 on hand breaks both rules and must report the name.
    const Case cases[] = {
        {"Vinyl", "0", "0", "0", "0", "0", nullptr},
        {"", "0", "0", "0", "0", "0", &blank},
        {" \n\t ", "0", "0", "0", "0", "0", &blank},
        {"", "-1", "0", "0", "0", "0", &blank}, // the name is checked first
        {"Vinyl", "-1", "0", "0", "0", "0", &negative},
        {"Vinyl", "0", "-0.01", "0", "0", "0", &negative},
        {"Vinyl", "0", "0", "-2", "0", "0", &negative},
        {"Vinyl", "0", "0", "0", "-1", "0", &negative},
        {"Vinyl", "1", "0", "0", "0", "-1", &negative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("name '") + c.name + "', " + c.onHand + " " + c.reserved + " " + c.cost + " "
                     + c.reorderPoint + " " + c.reorderQuantity);
        // Everything the case does not set keeps the draft's default, so only the name and the
        // five numbers can decide the result.
        InventoryMaterialDraft draft;
        draft.name = QString::fromUtf8(c.name);
        draft.quantityOnHand = d(c.onHand);
        draft.quantityReserved = d(c.reserved);
        draft.averageUnitCost = d(c.cost);
        draft.reorderPoint = d(c.reorderPoint);
        draft.reorderQuantity = d(c.reorderQuantity);
        EXPECT_EQ(draft.validationMessage(), c.message ? std::optional<QString>(*c.message) : std::nullopt);
    }
}

TEST(InventoryMaterialDraft, ReservedIsNeverStoredAboveOnHand)
{
    struct Case {
        const char* onHand;
        const char* reserved;
        const char* stored;
    };
    // The smaller of the two numbers is stored: 8 reserved against 5 on hand becomes 5, and 1
    // against 0 becomes 0. At or below the stock on hand the reservation is stored as typed.
    const Case cases[] = {{"5", "8", "5"}, {"5", "5", "5"}, {"5", "2.5", "2.5"}, {"0", "1", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.onHand) + " on hand, " + c.reserved + " reserved");
        InventoryMaterialDraft draft;
        draft.name = "Vinyl";
        draft.quantityOnHand = d(c.onHand);
        draft.quantityReserved = d(c.reserved);
        // The limit is applied while the material is made, without an error. The quantity on hand
        // is written unchanged, so it is the reservation that gives way.
        const auto created = draft.makeMaterial(QUuid::createUuid());
        EXPECT_EQ(created->quantityOnHand(), d(c.onHand));
        EXPECT_EQ(created->quantityReserved(), d(c.stored));
    }
}

TEST(InventoryMaterialDraft, WritingTrimsOnlyTheNameAndKeepsIdentityAndPurchaseDate)
{
    const QDateTime bought = QDateTime::fromString("2026-01-02T03:04:05.000Z", Qt::ISODateWithMs);
    const QUuid id = QUuid::createUuid();
    // The constructor takes typed values, so the material starts with valid ones and gets its
    // unknown texts from the setters below.
    InventoryMaterial material(id, "Old", InventoryCategory::mugs, "", "", "", "", UnitOfMeasure::sheet, Decimal(1),
                               Decimal(0), Decimal(1), Decimal(1), Decimal(1), "", bought, "");
    // A stored text that names no case opens as Other / Each.
    material.setCategoryRawValue("Retired Category");
    material.setUnitOfMeasureRawValue("Bale");
    // Opening a draft turns the two unknown texts into fallback cases. The material itself still
    // holds the old texts until the draft is written.
    InventoryMaterialDraft draft = InventoryMaterialDraft::of(material);
    EXPECT_EQ(draft.category, InventoryCategory::other);
    EXPECT_EQ(draft.unitOfMeasure, UnitOfMeasure::each);

    // The name, brand and notes all carry outer blanks, so the checks below can tell which of them
    // is trimmed on writing.
    draft.name = "  Gold Vinyl \n";
    draft.brand = " Oracal ";
    draft.notes = "  keep dry  ";
    draft.writeTo(material);
    EXPECT_EQ(material.name(), "Gold Vinyl");
    EXPECT_EQ(material.brand(), " Oracal ");
    EXPECT_EQ(material.notes(), "  keep dry  ");
    // The fallback is written back, although the test never touched the category or the unit.
    // Saving therefore replaces "Retired Category" with "Other" and "Bale" with "Each".
    EXPECT_EQ(material.categoryRawValue(), "Other");
    EXPECT_EQ(material.unitOfMeasureRawValue(), "Each");
    // The id and the purchase date must survive the write, so that the material stays the same
    // record and keeps its history.
    EXPECT_EQ(material.id(), id);
    EXPECT_EQ(material.lastPurchaseDate(), bought);

    // A new material from an empty draft but a name.
    InventoryMaterialDraft fresh;
    // A name is all that a new material needs. This part pins the defaults: Other, Each, no
    // purchase date, empty texts and zeros.
    fresh.name = "Tape";
    const auto created = fresh.makeMaterial(QUuid::createUuid());
    EXPECT_EQ(created->categoryRawValue(), "Other");
    EXPECT_EQ(created->unitOfMeasureRawValue(), "Each");
    EXPECT_EQ(created->lastPurchaseDate(), std::nullopt);
    EXPECT_TRUE(created->color().isEmpty() && created->supplier().isEmpty() && created->notes().isEmpty());
    for (const Decimal& number : {created->quantityOnHand(), created->quantityReserved(), created->averageUnitCost(),
                                  created->reorderPoint(), created->reorderQuantity()})
        EXPECT_TRUE(number.isZero());
}
