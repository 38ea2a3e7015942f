/*
 * Groups recommended purchases by retailer and writes them out as plain text. groupedList turns
 * each recommendation into one item priced at `now`, files it under its retailer, then sorts and
 * totals; exportText prints the groups in the order given and recalculates nothing. Each
 * recommendation must hold a product, since the pointer is followed without a test.
 */
#include "services/shopping/ShoppingListService.h"

#include "core/CalculatedAmounts.h"
#include "core/TextComparison.h"

#include <QStringList>

#include <algorithm>

namespace {

// Halves go to the even cent: 2.345 becomes 2.34 and 2.355 becomes 2.36.
Decimal toCents(const Decimal& amount)
{
    return amount.rounded(2, Decimal::RoundingMode::bankers);
}

} // namespace

namespace ShoppingListService {

QList<ShoppingListGroup> groupedList(const QList<ShoppingRecommendationResult>& recommendations,
                                     bool affiliateOptIn, const QDateTime& now)
{
    struct Keyed {
        QString key; // the retailer name in its composed form
        ShoppingListGroup group;
    };
    std::vector<Keyed> groups;
    for (const ShoppingRecommendationResult& recommendation : recommendations) {
        const RetailProduct& product = *recommendation.product;
        ShoppingListItem item;
        item.id = QUuid::createUuid();
        item.retailerName = product.retailerName();
        item.productName = product.name();
        item.quantity = recommendation.recommendedPurchaseQuantity;
        item.unitPrice = product.currentPrice(now);
        // Rounded per line, and the subtotal adds these rounded lines, so the amounts on the list
        // add up.
        item.lineTotal = toCents(item.quantity * item.unitPrice);
        item.productUrl = product.productUrl();
        item.affiliateUrl = affiliateOptIn ? product.affiliateUrl() : QString();
        item.priceFreshness = product.demoPriceLabel();
        item.isDemo = product.isDemo();

        // An accented letter stored as one character or as letter plus accent gives the same key,
        // so both spellings share a group. Letter case still separates names.
        const QString key = item.retailerName.normalized(QString::NormalizationForm_C);
        auto found = std::find_if(groups.begin(), groups.end(), [&](const Keyed& g) { return g.key == key; });
        if (found == groups.end()) {
            // The group shows the name as first met. Adding to the vector may move its contents,
            // so the iterator has to be taken again afterwards.
            groups.push_back({key, {item.retailerName, {}, Decimal()}});
            found = groups.end() - 1;
        }
        found->group.items.append(std::move(item));
    }

    QList<ShoppingListGroup> result;
    result.reserve(qsizetype(groups.size()));
    for (Keyed& keyed : groups) {
        QList<ShoppingListItem>& items = keyed.group.items;
        // Names are compared in the same composed form as the retailers, by code point, so the
        // order does not depend on the user's language.
        stableSortByKey(
            items, [](const ShoppingListItem& item) { return item.productName.normalized(QString::NormalizationForm_C); },
            [](const QString& a, const QString& b) { return compareByCodePoints(a, b) < 0; });
        Decimal sum;
        for (const ShoppingListItem& item : items)
            sum += item.lineTotal;
        keyed.group.subtotal = toCents(sum);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Keyed& a, const Keyed& b) { return compareByCodePoints(a.key, b.key) < 0; });
    // The groups are moved out here, so this must come after the sorting and the subtotals.
    for (Keyed& keyed : groups)
        result.append(std::move(keyed.group));
    return result;
}

QString exportText(const QList<ShoppingListGroup>& groups, bool includeAffiliateDisclosure)
{
    QStringList lines{
        QStringLiteral("Thistlemarch Pro Shopping List"),
        QStringLiteral("Prices and availability may change. Confirm the final price with the retailer before "
                       "purchasing."),
    };
    // Depends on the caller's flag alone, not on whether an item carries an affiliate link; the
    // links themselves are not printed.
    if (includeAffiliateDisclosure)
        lines.append(QStringLiteral("Affiliate disclosure: Thistlemarch Pro may earn a commission from qualifying "
                                    "purchases when affiliate links are used. Affiliate links are always optional."));
    lines.append(QStringLiteral("Retailer and product names are trademarks of their respective owners. Thistlemarch "
                                "Pro is not affiliated with, sponsored by, authorized by, or endorsed by any listed "
                                "retailer unless a written partnership is separately disclosed."));
    lines.append(QString());
    for (const ShoppingListGroup& group : groups) {
        lines.append(group.retailerName);
        for (const ShoppingListItem& item : group.items) {
            lines.append(QStringLiteral("- ") + item.quantity.svgNumber() + QStringLiteral("x ") + item.productName
                         + QStringLiteral(" @ ") + item.unitPrice.currencyString() + QStringLiteral(" = ")
                         + shownAmountText(item.lineTotal));
            lines.append(QStringLiteral("  ") + item.priceFreshness);
        }
        lines.append(QStringLiteral("  Subtotal: ") + shownAmountText(group.subtotal));
        lines.append(QString());
    }
    return lines.join(u'\n');
}

} // namespace ShoppingListService
