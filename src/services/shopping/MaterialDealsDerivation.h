#pragma once

// What the materials and deals screen shows, worked out from what the owner entered
// and the catalogue: the project profile, its recommendations, the shopping list with
// its text, the project cost and the price comparison; and the screen's few writes
// (the preference record, archiving). No widgets: the screen and its tests call these.

#include "core/Decimal.h"
#include "core/EnumSupport.h"
#include "core/LocalizedNumbers.h"
#include "services/shopping/MaterialRecommendationEngine.h"
#include "services/shopping/ProjectCostCalculator.h"
#include "services/shopping/ShoppingListService.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

class AIProjectIdea;
class StoreContext;

enum class MaterialDealsTab {
    materials,
    whereToBuy,
    priceComparison,
    shoppingList,
    projectCost,
    alternatives,
    saleAlerts,
    admin,
};

template <>
struct EnumCases<MaterialDealsTab> {
    static constexpr std::array<std::pair<MaterialDealsTab, const char*>, 8> table{{
        {MaterialDealsTab::materials, "Materials"},
        {MaterialDealsTab::whereToBuy, "Where to Buy"},
        {MaterialDealsTab::priceComparison, "Price Comparison"},
        {MaterialDealsTab::shoppingList, "Shopping List"},
        {MaterialDealsTab::projectCost, "Project Cost"},
        {MaterialDealsTab::alternatives, "Alternatives"},
        {MaterialDealsTab::saleAlerts, "Sale Alerts"},
        {MaterialDealsTab::admin, "Admin Catalog"},
    }};
};

// The project panel's inputs, with the values the screen opens with.
struct MaterialDealsInputs {
    std::optional<QUuid> selectedProjectID;
    QString manualTitle = QStringLiteral("Layered vinyl wall sign");
    QString manualBrief = QStringLiteral("Clean multi-layer sign with adhesive vinyl on painted board.");
    QString manualMaterials = QStringLiteral("Permanent vinyl and transfer tape");
    Decimal width = 24;
    Decimal height = 18;
    Decimal wasteAllowance = 10;
    Decimal toolsCost = 0;
    Decimal shippingCost = 0;
    Decimal taxRate = 0;

    bool operator==(const MaterialDealsInputs&) const = default;
};

// Everything the tabs and the summary read, worked out once per refresh.
struct MaterialDealsDerivation {
    MaterialProjectProfile profile;
    QList<ShoppingRecommendationResult> recommendations;
    ProjectCostBreakdown cost;
    QList<ShoppingListGroup> groups;
    QString shoppingListText;
};

// The derivation kept with a store from one opening of the screen to the next (working
// it out scores every product for every material need). It is worked out afresh when
// the inputs or the lists differ, when any record of the store has changed, or once
// the moment has come at which a price it used reads differently.
class KeptMaterialDeals : public QObject {
public:
    static KeptMaterialDeals& of(StoreContext& store);
    explicit KeptMaterialDeals(const StoreContext& store, QObject* parent = nullptr);

    // The same as derive() with these arguments.
    const MaterialDealsDerivation& derivation(const MaterialDealsInputs& inputs, const QList<AIProjectIdea*>& ideas,
                                              const QList<RetailProduct*>& products,
                                              const ShoppingUserPreference* preference, const QDateTime& now);
    // How many times it was worked out, for tests.
    int derivationsMade() const { return m_made; }

private:
    const StoreContext& m_store;
    bool m_kept = false;
    MaterialDealsInputs m_inputs;
    QList<AIProjectIdea*> m_ideas;
    QList<RetailProduct*> m_products;
    const ShoppingUserPreference* m_preference = nullptr;
    std::uint64_t m_changeCount = 0; // the store's, when it was worked out
    QDateTime m_from;
    QDateTime m_until;
    MaterialDealsDerivation m_derivation;
    int m_made = 0;
};

// One card of the price comparison: a material need and its best products.
struct PriceComparisonCard {
    RetailMaterialCategory category = RetailMaterialCategory::other;
    QList<RankedProduct> products; // at most six, best first
};

namespace MaterialDeals {

inline constexpr int comparedProductsPerRequest = 6;

// The sizes the studio takes for a project or a catalogue product, in inches: at most
// 100,000 either way (over 2,700 yards, past any roll or wall), with at most 15
// significant digits. Within them a project's area, the quantity it needs and the
// quantity to buy are worked out exactly and keep few enough digits to be shown exactly
// (quantities are shown in the short number form, through a binary double, which keeps
// 15 significant digits). The project's waste allowance and tax rate are percentages,
// held to the studio's percentBounds for the same reason.
NumberBounds sizeBounds();

QString shoppingListFileName();
QString shoppingListJobTitle();
QString mailSubject();

// The idea with that id, or none (no id, or the idea is gone).
AIProjectIdea* selectedIdea(const std::optional<QUuid>& id, const QList<AIProjectIdea*>& ideas);

// The project as the engine reads it: the idea's title, description and product
// context when one is chosen (its material notes when it has any), else the manual
// texts with the brief standing in for the surface; the size always from the inputs.
MaterialProjectProfile profile(const MaterialDealsInputs& inputs, const AIProjectIdea* idea);

// Recommendations, cost, shopping list and its text at `now`. The affiliate opt-in
// is the preference's, off without one.
MaterialDealsDerivation derive(const MaterialDealsInputs& inputs, const QList<AIProjectIdea*>& ideas,
                               const QList<RetailProduct*>& products, const ShoppingUserPreference* preference,
                               const QDateTime& now);

// The first moment after `now` at which one of the products reads a different price or
// freshness: a sale starting or ending, or a price turning stale. None (an invalid
// moment) when no such moment is to come.
QDateTime nextPriceChange(const QList<RetailProduct*>& products, const QDateTime& now);

// One card per material request of the profile, in request order.
QList<PriceComparisonCard> priceComparison(const MaterialProjectProfile& profile,
                                           const QList<RetailProduct*>& products,
                                           const ShoppingUserPreference* preference, const QDateTime& now);

// The first preference record; when there is none, a new one with the defaults is
// inserted and saved at once. Returns whether a record was created.
bool ensurePreferences(StoreContext& store, const QDateTime& now);

// Flips the product between archived and active and stamps updatedAt.
void toggleArchive(RetailProduct& product, const QDateTime& now);

// An address the browser can be handed: http or https, with a host.
bool isViewableWebAddress(const QString& text);

} // namespace MaterialDeals
