// The business settings row and its measurement unit text.

#include "support/StoreFixture.h"

namespace {

// Every stored field as text, so that two snapshots show exactly what changed.
QStringList storedFields(const BusinessSettings& s)
{
    const auto bytes = [](const std::optional<QByteArray>& b) {
        return b ? QString::fromLatin1(b->toHex()) : QStringLiteral("<none>");
    };
    // The order matters: measurementUnitField is an index into this list.
    return {s.id().toString(),
            s.businessName(),
            s.ownerName(),
            bytes(s.businessLogoBookmark()),
            s.email(),
            s.phone(),
            s.address(),
            s.website(),
            s.salesTaxRate().toString(),
            s.defaultLaborRate().toString(),
            s.defaultOverheadPercentage().toString(),
            s.defaultProfitMarginPercentage().toString(),
            s.defaultDepositPercentage().toString(),
            s.monthlyRevenueGoal().toString(),
            s.monthlyProfitGoal().toString(),
            s.orderNumberPrefix(),
            s.measurementUnitRawValue(),
            bytes(s.defaultExportFolderBookmark()),
            s.automaticBackupsEnabled() ? "on" : "off",
            bytes(s.backupFolderBookmark()),
            s.createdAt().toString(Qt::ISODateWithMs),
            s.updatedAt().toString(Qt::ISODateWithMs)};
}

// Counted from zero: the id is 0, orderNumberPrefix is 15 and the unit text follows at 16. A field
// added before it in storedFields() moves this number.
constexpr int measurementUnitField = 16;

class BusinessSettingsRecord : public StoreFixture {
protected:
    // The store takes ownership and the returned pointer is borrowed. After a reopen the tests
    // fetch the row again and do not reuse it.
    BusinessSettings* addSettings()
    {
        // The tax rate is made from text, which keeps 7.25 a decimal throughout without passing
        // through a double.
        return store->insert(std::make_unique<BusinessSettings>(
            QUuid::createUuid(), "Wendlebrook", "Owner", std::nullopt, "shop@example.com", "555-0100",
            "1 Main St", "example.com", Decimal::fromCanonicalText("7.25").value(), Decimal(25), Decimal(15),
            Decimal(40), Decimal(50), Decimal(5000), Decimal(2000), "QDV", MeasurementUnit::inches, std::nullopt,
            true, std::nullopt, at("2025-01-01T08:00:00Z"), at("2025-01-01T08:00:00Z")));
    }
};

TEST_F(BusinessSettingsRecord, ANewStoreHasNoRow)
{
    // Neither asking for the first row nor reopening creates one, so callers have to handle a null
    // pointer.
    EXPECT_EQ(store->count<BusinessSettings>(), 0);
    EXPECT_EQ(store->first<BusinessSettings>(), nullptr);
    reopen();
    EXPECT_EQ(store->first<BusinessSettings>(), nullptr);
}

TEST_F(BusinessSettingsRecord, ChangingTheUnitChangesNoOtherField)
{
    addSettings();
    // Reopening first means that the snapshot is taken from the row as loaded, not as constructed.
    reopen();
    BusinessSettings* settings = store->first<BusinessSettings>();
    ASSERT_NE(settings, nullptr);
    QStringList expected = storedFields(*settings);
    // Guards the index: if the field list shifts, the test stops here and does not go on to
    // replace the wrong entry.
    ASSERT_EQ(expected[measurementUnitField], "Inches");

    settings->setMeasurementUnitRawValue("Centimeters");
    // Only this entry of the expected snapshot changes. As updatedAt is in the snapshot too, the
    // setter must not stamp it.
    expected[measurementUnitField] = "Centimeters";
    EXPECT_EQ(storedFields(*settings), expected);
    reopen();
    EXPECT_EQ(storedFields(*store->first<BusinessSettings>()), expected);
}

TEST_F(BusinessSettingsRecord, AUnitTextOfNoCaseIsKeptAsWritten)
{
    // The text differs from "Inches" only in its first letter, which is enough to match no unit.
    // It is neither corrected nor replaced by a default on its way through the store.
    addSettings()->setMeasurementUnitRawValue("inches");
    reopen();
    const QString stored = store->first<BusinessSettings>()->measurementUnitRawValue();
    EXPECT_EQ(stored, "inches");
    EXPECT_EQ(fromRawValue<MeasurementUnit>(stored), std::nullopt);
    EXPECT_EQ(fromRawValue<MeasurementUnit>("Millimeters"), MeasurementUnit::millimeters);
}

} // namespace
