// What the inventory screen lists and counts: the search, the low-stock boundary,
// the watch list's order and the four figures.

#include "models/InventoryMaterial.h"
#include "services/inventory/InventoryListing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

Decimal d(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// Builds a material from the few values a test cares about. The brand is fixed to "Brand", which
// the search test relies on to show that brands are not searched.
std::unique_ptr<InventoryMaterial> material(const QString& name, const char* onHand, const char* reserved,
                                            const char* reorderPoint, const char* cost = "0",
                                            InventoryCategory category = InventoryCategory::other,
                                            const QString& color = {}, const QString& supplier = {},
                                            const QString& location = {})
{
    return std::make_unique<InventoryMaterial>(QUuid::createUuid(), name, category, color, "Brand", supplier, "",
                                               UnitOfMeasure::each, d(onHand), d(reserved), d(cost), d(reorderPoint),
                                               Decimal(5), location, std::nullopt, "");
}

// Reduces a result to names, so that a failed order check prints something readable.
QStringList names(const QList<InventoryMaterial*>& materials)
{
    QStringList result;
    for (const InventoryMaterial* m : materials)
        result << m->name();
    return result;
}

} // namespace

TEST(InventoryListing, LowStockIsAvailableAtOrBelowTheReorderPoint)
{
    struct Case {
        const char* onHand;
        const char* reserved;
        const char* reorderPoint;
        bool low;
        const char* badge;
    };
    // What counts is on hand less reserved, compared with the reorder point. With 3 on hand and 5
    // reserved that is -2, which is at or below 0 and so low; 0.0001 is above 0 and so not low.
    const Case cases[] = {
        {"10", "0", "10", true, "Low Stock"},   // equal counts as low
        {"10", "0", "9.99", false, "OK"},
        {"5", "5", "0", true, "Low Stock"},     // nothing available
        {"3", "5", "0", true, "Low Stock"},     // more reserved than on hand
        {"0.0001", "0", "0", false, "OK"},
    };
    for (const Case& c : cases) {
        // The first piece is made a std::string because two plain character pointers cannot be
        // added.
        SCOPED_TRACE(std::string(c.onHand) + " on hand, " + c.reserved + " reserved, reorder at " + c.reorderPoint);
        auto m = material("M", c.onHand, c.reserved, c.reorderPoint);
        EXPECT_EQ(m->isLowStock(), c.low);
        EXPECT_EQ(InventoryListing::stockBadgeText(*m), c.badge);
    }
    // The shortfall is shown as it is: 3 less 5 reads as -2 and is not raised to 0.
    EXPECT_EQ(InventoryListing::watchListFigures(*material("M", "3", "5", "0")), "-2 available, reorder at 0");
    EXPECT_EQ(InventoryListing::watchListFigures(*material("M", "5", "5", "0")), "0 available, reorder at 0");
}

TEST(InventoryListing, WatchListIsByNameIgnoringCaseAndStable)
{
    // The vector owns the materials while the list holds plain pointers to them. When the vector
    // grows it moves the owners, not the materials, so the pointers stay valid until the test
    // ends.
    std::vector<std::unique_ptr<InventoryMaterial>> owned;
    QList<InventoryMaterial*> all;
    auto add = [&](const QString& name, const char* onHand, const char* reorderPoint) {
        owned.push_back(material(name, onHand, "0", reorderPoint));
        all.append(owned.back().get());
        return owned.back().get();
    };
    add("Banana", "1", "2");
    add("plenty", "50", "2");
    // The twins differ only in letter case and are kept by pointer, so their order can be checked
    // by identity. A comparison that minded case would put "Twin" before "twin", and "Banana"
    // before "apple".
    InventoryMaterial* firstTwin = add("twin", "1", "2");
    add("apple", "1", "2");
    InventoryMaterial* secondTwin = add("Twin", "0", "2");
    add("Cherry", "2", "2");

    // "plenty" drops out with 50 against a reorder point of 2. "Cherry" stays in with exactly 2
    // against 2.
    const QList<InventoryMaterial*> low = InventoryListing::lowStockMaterials(all);
    EXPECT_EQ(names(low), QStringList({"apple", "Banana", "Cherry", "twin", "Twin"}));
    // Names equal but for case keep the order they came in.
    EXPECT_EQ(low.at(3), firstTwin);
    EXPECT_EQ(low.at(4), secondTwin);
}

TEST(InventoryListing, MetricsCountEveryMaterial)
{
    // No materials at all must give plain zeros, in the formatted texts too.
    const InventoryMetrics empty = InventoryListing::metrics({});
    EXPECT_EQ(empty.materials, 0);
    EXPECT_EQ(empty.lowStock, 0);
    EXPECT_EQ(empty.inventoryValue.currencyString(), "$0.00");
    EXPECT_EQ(empty.reservedUnits.svgNumber(), "0");

    // A has 4 less 1.5, so 2.5 available against a reorder point of 2, and is not low.
    auto a = material("A", "4", "1.5", "2", "12.5");
    auto b = material("B", "2.5", "0.25", "3", "2");
    auto c = material("C", "0", "0", "0", "9");
    const InventoryMetrics figures = InventoryListing::metrics({a.get(), b.get(), c.get()});
    EXPECT_EQ(figures.materials, 3);
    EXPECT_EQ(figures.lowStock, 2); // B (2.25 available, reorder at 3) and C (0 at 0)
    // The value is on hand times cost, with reserved units included: 4 times 12.5 is 50, 2.5 times
    // 2 is 5, and C adds nothing, which makes 55.
    EXPECT_EQ(figures.inventoryValue, d("55"));
    // The sum of 1.5, 0.25 and 0 keeps its fraction.
    EXPECT_EQ(figures.reservedUnits.svgNumber(), "1.75");
}

TEST(InventoryListing, SearchLooksInFiveTextsAsTyped)
{
    // The texts given here are the name, category, colour, supplier and location. "gold" is in
    // both name and colour, while "supply" and "shelf a" can be found in one text only.
    auto m = material("Gold Metallic", "1", "0", "0", "1", InventoryCategory::adhesiveVinyl, "Gold",
                      "Craft Supply Co.", "Shelf A3");
    struct Case {
        const char* search;
        bool matches;
    };
    // The search is not trimmed. One blank matches because several of the texts contain one, but
    // "metallic " fails because the name ends right after that word. "Other" fails because this
    // material has a different category.
    const Case cases[] = {
        {"", true},          {"gold", true},     {"VINYL", true}, // category title
        {"supply", true},    {"shelf a", true},  {"brand", false}, // the brand is not searched
        {" ", true},         {"metallic ", false},   {"Other", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(InventoryListing::matches(*m, QString::fromUtf8(c.search)), c.matches);
    }
}
