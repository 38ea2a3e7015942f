#pragma once

// The template library made with a fixed clock and counted identifiers, so what it
// generates is the same on every run.

#include "core/UuidSource.h"
#include "services/templatelibrary/TemplateLibrarySeeder.h"
#include "support/Fixtures.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>

inline QDateTime libraryClockTime()
{
    return QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc());
}

inline TemplateLibrarySeeder fixedSeeder(uint firstIdentifier = 1)
{
    return TemplateLibrarySeeder([] { return libraryClockTime(); }, countingUuids(firstIdentifier));
}

// The detailed template of KWLX-001, made with the fixed clock and identifiers.
inline std::unique_ptr<CraftTemplate> firstDetailedTemplate()
{
    const auto masters = fixedSeeder().generateMasterRecords();
    return fixedSeeder(1000).generateDetailedTemplate(*masters.front());
}

// A file of tests/fixtures/templatelibrary, as it is on disk.
inline QByteArray libraryFixture(const char* name)
{
    return fixtureBytes(QStringLiteral("templatelibrary/") + QString::fromLatin1(name));
}

// A master with the fields the detailed template generator reads; the rest as generated.
inline std::unique_ptr<TemplateMasterRecord> makeMaster(std::int64_t number, const QString& categoryText,
                                                        const QString& method, const QString& material = "wood blank",
                                                        const QString& title = "Modern Entryway Welcome Sign")
{
    auto master = std::make_unique<TemplateMasterRecord>(
        QUuid::createUuid(), number, QString::asprintf("KWLX-%03lld", static_cast<long long>(number)), title,
        CraftTemplateCategory::homeDecor, "Entryway", "A modern welcome sign.", method, material, "homeowners", "",
        CraftTemplateStatus::approved, false, std::nullopt, libraryClockTime(), libraryClockTime(), "system", 1, "seed",
        libraryClockTime());
    master->setCategoryRawValue(categoryText);
    return master;
}

// The records of a generated list, as the plain lists the services take.
template <typename Record>
QList<Record*> pointersTo(const std::vector<std::unique_ptr<Record>>& records)
{
    QList<Record*> list;
    for (const auto& record : records)
        list.append(record.get());
    return list;
}

// A detailed template holding `content`, with the record's own prices.
inline std::unique_ptr<CraftTemplate> makeDetailedTemplate(const DetailedCraftTemplateContent& content,
                                                           const QString& templateId = "KWLX-001-D",
                                                           const QString& masterTemplateId = "KWLX-001",
                                                           const QString& title = "Welcome Sign",
                                                           const Decimal& materialCost = Decimal(12),
                                                           const Decimal& retailPrice = Decimal(30))
{
    return std::make_unique<CraftTemplate>(
        QUuid::createUuid(), templateId, 1, masterTemplateId, title, CraftTemplateCategory::homeDecor, "Entryway",
        "Sign", "Housewarming", CraftSkillLevel::intermediate, 90, materialCost, retailPrice,
        CommercialSellingPotential::high, CraftTemplateStatus::approved, true, false, false, content,
        libraryClockTime(), libraryClockTime(), "system", 1, "seed", libraryClockTime());
}
