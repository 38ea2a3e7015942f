/*
 * Builds one detail view on records made in memory, pictures its tabs in turn, then refills the
 * same view with another master. The master records come first, because the sample detailed
 * templates are made from them. The records are held in locals declared before the view, so they
 * are still there when it is destroyed.
 */
#include "GalleryTemplateDetail.h"

#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "services/templatelibrary/TemplateLibrarySeeder.h"
#include "ui/StudioEnvironment.h"
#include "ui/screens/templatelibrary/TemplateDetailView.h"

#include <QApplication>
#include <QDateTime>
#include <QString>
#include <QUuid>

namespace GalleryTemplateDetail {

bool shoot(StudioEnvironment& environment, int width, const std::function<bool(QWidget*, const QString&)>& saveWidget)
{
    const TemplateLibrarySeeder seeder;
    const auto masters = seeder.generateMasterRecords();
    // Plain pointers into `masters`, good only as long as that collection lives.
    QList<TemplateMasterRecord*> masterList;
    for (const auto& master : masters)
        masterList.append(master.get());
    const auto samples = seeder.generateSampleDetailedTemplates(masterList);
    if (samples.empty())
        return false;
    CraftTemplate& detailed = *samples.front();
    TemplateMasterRecord* master = nullptr;
    // A detailed template names its master by template id. The loop runs to its end, so with a
    // repeated id the last match would be used.
    for (TemplateMasterRecord* candidate : masterList) {
        if (candidate->templateId() == detailed.masterTemplateId())
            master = candidate;
    }
    if (!master)
        return false;

    const QDateTime now = QDateTime::currentDateTime();
    // The shown master is the first id in this flag and the second in the next one, so the pane is
    // pictured with the master on either side of a pair.
    DuplicateReviewFlag high(QUuid::createUuid(), master->templateId(), QStringLiteral("KWLX-013"), 82,
                             QStringLiteral("High duplicate risk"), QString(), false, now);
    DuplicateReviewFlag review(QUuid::createUuid(), QStringLiteral("KWLX-020"), master->templateId(), 64,
                               QStringLiteral("Review recommended"), QString(), true, now.addDays(-1));

    TemplateDetailView view(environment, *master, &detailed, {&high, &review}, TemplateDetailCallbacks{});
    view.resize(width, 860);
    view.show();
    QApplication::processEvents();
    if (!saveWidget(&view, QStringLiteral("30-template-detail-overview")))
        return false;

    view.setSelectedTab(TemplateDetailTab::design);
    if (!saveWidget(&view, QStringLiteral("30-template-detail-design")))
        return false;

    view.setSelectedTab(TemplateDetailTab::pricing);
    // The override has to be set before the recalculation, so that 6.75 is in place when it runs.
    view.setMaterialCostOverride(QStringLiteral("6.75"));
    view.recalculatePricing(detailed);
    if (!saveWidget(&view, QStringLiteral("30-template-detail-pricing")))
        return false;

    view.setSelectedTab(TemplateDetailTab::aiPrompts);
    if (!saveWidget(&view, QStringLiteral("30-template-detail-ai-prompts")))
        return false;

    // A master of another category, without its detailed template.
    TemplateMasterRecord* plain = masterList.value(1);
    // QList::value gives a null pointer when there are fewer than two masters, where at() would
    // need the index to exist.
    if (!plain)
        return false;
    plain->setSimilarityWarning(QStringLiteral("Reads close to KWLX-003; review before publishing."));
    // Null stands for no detailed template, and the empty list drops both flags.
    view.setRecords(*plain, nullptr, {});
    return saveWidget(&view, QStringLiteral("30-template-detail-master-only"));
}

} // namespace GalleryTemplateDetail
