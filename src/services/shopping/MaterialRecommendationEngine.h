#pragma once

// Turns a description of one craft project into shopping recommendations from the
// owner's own catalogue: the material needs read from the project's words, every
// product that can serve a need scored and ranked, how much of the best one to buy,
// why, and up to three alternatives. Pure computation: reads records, writes nothing.

#include "core/Decimal.h"
#include "core/StudioClock.h"
#include "models/ShoppingModels.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The project as the engine reads it.
struct MaterialProjectProfile {
    std::optional<QUuid> id; // the project idea it was taken from; none when typed by hand
    QString title;
    QString brief;
    QString materialNotes;
    Decimal finishedWidthInches;
    Decimal finishedHeightInches;
    QString cuttingMachine;
    QString surface;

    bool operator==(const MaterialProjectProfile&) const = default;

    // Title, brief, material notes and surface with one blank between each, empty
    // pieces included.
    QString searchableText() const;
    // Width times height, each counted as at least 1.
    Decimal finishedAreaSquareInches() const;
};

// One material need of the project.
struct MaterialSearchRequest {
    RetailMaterialCategory materialCategory = RetailMaterialCategory::other;
    QString color;  // descriptive only: no ranking step reads it
    QString finish; // likewise
    Decimal requiredAreaSquareInches;
    QString machine;
    QString surface;
    bool heatPressRequired = false;

    bool operator==(const MaterialSearchRequest&) const = default;
};

// The best product for one need, how much of it to buy and why. Holds the catalogue
// record itself, not a copy.
struct ShoppingRecommendationResult {
    QUuid id = QUuid::createUuid();
    MaterialSearchRequest request;
    RetailProduct* product = nullptr;
    Decimal quantityRequired;
    Decimal recommendedPurchaseQuantity;
    Decimal wasteAllowancePercent;
    QString reasonRecommended;
    MaterialRecommendationPriority priority = MaterialRecommendationPriority::primary;
    QList<MaterialRecommendationAlternative> alternatives;
    Decimal score;

    // The card's badges for the product at `now`, in their fixed order.
    QStringList badges(const QDateTime& now) const;
};

struct RankedProduct {
    RetailProduct* product = nullptr;
    Decimal score;
};

struct PurchaseQuantities {
    Decimal required; // units that cover the area, rounded up to cents
    Decimal purchase; // whole units to buy with waste, at least 1
};

class MaterialRecommendationEngine {
public:
    // Used only inside the score; the quantities of a result use the caller's waste.
    Decimal defaultWasteAllowancePercent = 10;
    // Where prices in force, sale savings and staleness read the time: once per call.
    StudioClock clock = systemNow;

    QList<MaterialSearchRequest> materialRequests(const MaterialProjectProfile& profile) const;

    // At most one result per request, in request order; a need no product can serve
    // is left out.
    QList<ShoppingRecommendationResult> recommendations(const MaterialProjectProfile& profile,
                                                        const QList<RetailProduct*>& products,
                                                        const Decimal& wasteAllowancePercent,
                                                        const ShoppingUserPreference* preferences) const;

    // The products that can serve the request, neither archived nor out of stock, best
    // score first, then cheaper first, then in the given order.
    QList<RankedProduct> rankedProducts(const MaterialSearchRequest& request, const QList<RetailProduct*>& products,
                                        const ShoppingUserPreference* preferences) const;

    PurchaseQuantities purchaseQuantities(const Decimal& requiredArea, const RetailProduct& product,
                                          const Decimal& wasteAllowancePercent) const;

private:
    // The preferences' stored lists, read once for every product a request scores.
    struct PreferenceLists {
        QStringList retailers;
        QStringList brands;
    };
    std::optional<Decimal> score(const RetailProduct& product, const MaterialSearchRequest& request,
                                 const ShoppingUserPreference* preferences, const PreferenceLists& lists,
                                 const QDateTime& now) const;
    QList<RankedProduct> rankedProducts(const MaterialSearchRequest& request, const QList<RetailProduct*>& products,
                                        const ShoppingUserPreference* preferences, const QDateTime& now) const;
    // Drawn from the request's ranking, without the primary product.
    QList<MaterialRecommendationAlternative> alternatives(const RetailProduct& primary,
                                                          const QList<RankedProduct>& ranked,
                                                          const QDateTime& now) const;
    QString reason(const RetailProduct& product, const MaterialSearchRequest& request, const Decimal& score,
                   const QDateTime& now) const;
};
