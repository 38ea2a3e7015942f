/*
 * Builds a draft copy of a template in memory under an identifier that is not among those the
 * caller lists. The list is the only check for a clash, so it has to hold the copies made earlier.
 */
#include "services/templatelibrary/TemplateCustomizationService.h"

TemplateCustomizationService::TemplateCustomizationService(StudioClock clock, UuidSource uuids)
    : m_clock(std::move(clock))
    , m_uuids(std::move(uuids))
{
}

std::unique_ptr<CraftTemplate> TemplateCustomizationService::makeUserCopy(const CraftTemplate& source,
                                                                          const QString& titleSuffix,
                                                                          const QSet<QString>& templateIdsInUse) const
{
    const std::int64_t stamp = m_clock().toSecsSinceEpoch();
    const QString plainId = source.templateId() + QStringLiteral("-USER-") + QString::number(stamp);
    QString templateId = plainId;
    // The number is always added to the plain identifier, so suffixes don't pile up: with the
    // plain one and "-2" taken, the result ends in "-3".
    for (int n = 2; templateIdsInUse.contains(templateId); ++n)
        templateId = plainId + QLatin1Char('-') + QString::number(n);

    const QDateTime createdAt = m_clock();
    const QDateTime updatedAt = m_clock();
    // The document goes over whole, while the status, owner marking and version are set here and
    // not taken from the source.
    return std::make_unique<CraftTemplate>(
        m_uuids(), templateId, source.templateNumber(), source.masterTemplateId(),
        source.title() + QLatin1Char(' ') + titleSuffix, source.category(), source.subcategory(), source.projectType(),
        source.primaryOccasion(), source.skillLevel(), source.estimatedCompletionMinutes(),
        source.estimatedMaterialCost(), source.suggestedRetailPrice(), source.commercialPotential(),
        CraftTemplateStatus::draft, false, true, false, source.content(), createdAt, updatedAt, QStringLiteral("user"),
        source.version() + 1, QStringLiteral("customization"), std::nullopt);
}
