#pragma once

// Prices related products sold together: totals of material, labour and retail value
// over the items, a bundle discount taken off, the gross profit and margin left after
// material, labour and packaging, and the production days the bundle takes. A pure
// calculation.

#include "core/Decimal.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <cstdint>

struct BundleItemDraft {
    QUuid id = QUuid::createUuid();
    QString name;
    std::int64_t quantity = 0;
    Decimal materialCost;          // one piece
    std::int64_t laborMinutes = 0; // one piece
    Decimal retailPrice;           // one piece

    bool operator==(const BundleItemDraft&) const = default;
};

struct BundlePricingResult {
    Decimal materialCost;          // 2 places, banker's
    std::int64_t laborMinutes = 0;
    Decimal laborCost;             // 2 places, banker's
    Decimal packagingCost;         // 2 places, banker's
    Decimal retailBeforeDiscount;  // 2 places, banker's
    Decimal discount;              // 2 places, banker's; between 0 and the retail value
    Decimal bundleRetail;          // 2 places, banker's
    Decimal grossProfit;           // 2 places, banker's; may be negative
    Decimal grossMarginPercentage; // 1 place, banker's
    std::int64_t productionDays = 1;
};

class ProductBundlePricingService {
public:
    // `discount` is an amount of money; `laborHourlyRate` is per hour.
    BundlePricingResult calculate(const QList<BundleItemDraft>& items, const Decimal& packagingCost,
                                  const Decimal& discount, const Decimal& laborHourlyRate) const;

    // Labour minutes in one production day.
    static constexpr std::int64_t minutesPerProductionDay = 180;
};
