/*
 * Builds retail products for the shopping tests from one set of defaults. A test changes the
 * fields it cares about in a ProductSpec, and makeProduct passes them, with fixed values for the
 * rest, to the RetailProduct constructor. The default dates are counted from testNow(), so they
 * keep the same distance from the tests' "now" on whatever day the tests run.
 */
#pragma once

// Catalogue products for the shopping tests: every fact the engine, the list and the
// cost read, with plain defaults a test overrides by name.

#include "models/ShoppingModels.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

namespace ShoppingFixtures {

// The text has to parse: the result is dereferenced without a test, so pass only literals known to
// be canonical.
inline Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// The moment every shopping test calls "now".
inline QDateTime testNow()
{
    return QDateTime(QDate(2026, 3, 5), QTime(9, 40), Qt::LocalTime);
}

struct ProductSpec {
    QString name = QStringLiteral("Smart Vinyl");
    QString brand = QStringLiteral("Oracal");
    RetailMaterialCategory category = RetailMaterialCategory::permanentVinyl;
    Decimal width = 12;
    Decimal length = 12;
    QString dimensionUnit = QStringLiteral("in");
    bool heatPressRequired = false;
    QStringList machines{QStringLiteral("Cricut Maker 4")};
    QString blade = QStringLiteral("Premium");
    QStringList surfaces{};
    QString durabilityNotes{};
    QString retailerName = QStringLiteral("Michaels");
    Decimal regularPrice = 5;
    std::optional<Decimal> salePrice{};
    std::optional<QDateTime> saleStart{};
    std::optional<QDateTime> saleEnd{};
    QString productUrl = QStringLiteral("https://example.com/p");
    QString affiliateUrl = QStringLiteral("https://example.com/a");
    RetailInventoryStatus status = RetailInventoryStatus::inStock;
    // One day before testNow(): 4 March 2026, 09:40.
    QDateTime lastPriceCheck = testNow().addDays(-1);
    bool isDemo = false;
    bool isArchived = false;
};

// Each call makes a new id but keeps the SKU "SKU-1", so two products differ by id even when made
// from the same spec.
inline std::unique_ptr<RetailProduct> makeProduct(const ProductSpec& s = {})
{
    // Thirty days before testNow() is 3 February 2026, 09:40, well before the default price check.
    const QDateTime created = testNow().addDays(-30);
    return std::make_unique<RetailProduct>(
        QUuid::createUuid(), QStringLiteral("SKU-1"), s.name, s.brand, QStringLiteral("Maker"), QStringLiteral("Vinyl"),
        s.category, QStringLiteral("Permanent"), QStringLiteral("Matte"), QStringLiteral("White"), s.width, s.length,
        Decimal(0), s.dimensionUnit, s.heatPressRequired, s.machines, s.blade, QStringLiteral("Vinyl setting"),
        s.surfaces, QStringLiteral("Outdoor"), QStringLiteral("Hand wash"), s.durabilityNotes, std::nullopt,
        s.retailerName, s.regularPrice, s.salePrice, s.saleStart, s.saleEnd, s.productUrl, s.affiliateUrl, QString(),
        s.status, s.lastPriceCheck, s.lastPriceCheck, s.isDemo, ShoppingDataSource::adminEntry, s.isArchived, false,
        created, created);
}

} // namespace ShoppingFixtures
