#pragma once

// Three priced offers for a business category from one rough product idea: the
// category's first three starter products, each at its own tier (Essential, Premium,
// Signature), each with costs, margin and a score from 0 to 100, listed in the order
// the owner picks; and a guess of the category from free text. A pure calculation.

#include "core/Decimal.h"
#include "core/UuidSource.h"
#include "services/commercial/CommercialCategories.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <cstdint>

struct ProductOpportunityInput {
    QString idea; // carried along; the offers do not read it
    CommercialBusinessCategory category = CommercialBusinessCategory::realtorGifts;
    QString targetCustomer;
    std::int64_t availableMinutes = 90;
    Decimal desiredRetailPrice;
    Decimal desiredGrossMargin = Decimal(60); // percent; carried along, not read
    ProductionSkillLevel skillLevel = ProductionSkillLevel::intermediate;
    SalesChannel preferredChannel = SalesChannel::localDirect;

    bool operator==(const ProductOpportunityInput&) const = default;
};

struct ProductOpportunity {
    QUuid id;
    QString concept_;        // "concept" is a C++ keyword; tier name, a space, product name
    QString targetCustomer;
    QString problemSolved;
    Decimal materialCost;          // 2 places, banker's
    std::int64_t laborMinutes = 0; // at least 20
    Decimal suggestedRetailPrice;  // 2 places
    Decimal grossProfit;           // 2 places, banker's; may be negative
    Decimal grossMarginPercentage; // 1 place, banker's; may be negative
    ProductionSkillLevel productionDifficulty = ProductionSkillLevel::intermediate;
    QString shippingDifficulty;    // "Easy" or "Moderate"
    std::int64_t repeatPurchasePotential = 0;
    std::int64_t bulkOrderPotential = 0;
    QString seasonalRisk;          // "High" or "Low"
    QString customizationLevel;    // the tier name
    SalesChannel recommendedChannel = SalesChannel::localDirect;
    std::int64_t score = 0;        // 0 to 100

    bool operator==(const ProductOpportunity&) const = default;
};

class ProductOpportunityService {
public:
    // Exactly three offers in the chosen order; each gets a fresh identifier from `newId`.
    QList<ProductOpportunity> opportunities(const ProductOpportunityInput& input, ProductOpportunitySort sort,
                                            const UuidSource& newId = newUuid) const;

    // The first category, in table order, one of whose words occurs anywhere in the
    // lower-cased text; small-business branding when none does.
    CommercialBusinessCategory detectCategory(const QString& text) const;
};
