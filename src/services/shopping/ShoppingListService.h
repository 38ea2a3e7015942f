#pragma once

// The shopping list of a project's recommendations, one group per retailer, and the
// list as plain text to export, print or mail. Reads the results it is given; keeps
// nothing between calls.

#include "core/Decimal.h"
#include "services/shopping/MaterialRecommendationEngine.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

struct ShoppingListItem {
    QUuid id;
    QString retailerName;
    QString productName;
    Decimal quantity;  // whole units to buy
    Decimal unitPrice; // the price in force, unrounded
    Decimal lineTotal; // quantity times unit price, to cents with banker's rounding
    QString productUrl;
    QString affiliateUrl; // empty unless the owner opted in to affiliate links
    QString priceFreshness;
    bool isDemo = false;

    bool operator==(const ShoppingListItem&) const = default;
};

struct ShoppingListGroup {
    QString retailerName;
    QList<ShoppingListItem> items;
    Decimal subtotal; // the rounded line totals summed, rounded again

    bool operator==(const ShoppingListGroup&) const = default;
};

namespace ShoppingListService {

// One item per recommendation, grouped by retailer name as written (letter case and
// spaces count; canonically equivalent spellings are one name). Items by product name,
// groups by retailer name, both in code-point order; equal names keep their order.
// Prices are those in force at `now`.
QList<ShoppingListGroup> groupedList(const QList<ShoppingRecommendationResult>& recommendations,
                                     bool affiliateOptIn, const QDateTime& now);

// The list as text, line for line, ending with one line feed. The disclosure line is
// there only when asked for; web addresses never are.
QString exportText(const QList<ShoppingListGroup>& groups, bool includeAffiliateDisclosure);

} // namespace ShoppingListService
