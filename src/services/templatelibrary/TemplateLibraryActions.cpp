/*
 * Runs the template library's operations and reports each one as an outcome: a message, or a text
 * offered for export. The operations that change the library build a record through a helper
 * service, insert it into the shared store and turn a StoreError from the insert into the message.
 * Validation, the import check and the exports work on their arguments alone and leave the store
 * untouched. The helpers receive wrappers around this object's clock and identifier source, so the
 * records of one operation draw on the same sources.
 */
#include "services/templatelibrary/TemplateLibraryActions.h"

#include "models/AIProjectIdea.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "models/templatelibrary/TemplateGenerationJob.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "services/templatelibrary/TemplateBatchGenerationService.h"
#include "services/templatelibrary/TemplateCustomizationService.h"
#include "services/templatelibrary/TemplateDuplicateDetector.h"
#include "services/templatelibrary/TemplateLibraryImportExportService.h"
#include "services/templatelibrary/TemplateLibrarySeeder.h"
#include "services/templatelibrary/TemplateLibraryValidator.h"
#include "store/StoreContext.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

const QString listSeparator = QStringLiteral(", ");

// An outcome with a message and no export request.
TemplateLibraryActionOutcome said(QString message)
{
    return TemplateLibraryActionOutcome{std::move(message), std::nullopt};
}

// The reverse of said: the message is empty and the request carries the text, its type and a
// suggested file name. Nothing is written to disk here.
TemplateLibraryActionOutcome offered(QString text, ExportContentType type, QString filename)
{
    return TemplateLibraryActionOutcome{QString(),
                                        TemplateLibraryExportRequest{std::move(text), type, std::move(filename)}};
}

QString noNewDuplicates()
{
    return QStringLiteral("Duplicate review found no new high-risk adjacent concepts.");
}

} // namespace

TemplateLibraryActions::TemplateLibraryActions(StoreContext& store, StudioClock clock, UuidSource uuids)
    : m_store(store)
    , m_clock(std::move(clock))
    , m_uuids(std::move(uuids))
{
}

// The returned function captures this object and calls its clock at each use, so it must not
// outlive the object. The services given it here are locals of a single call. The same holds for
// uuids below.
StudioClock TemplateLibraryActions::clock() const
{
    return [this] { return m_clock(); };
}

UuidSource TemplateLibraryActions::uuids() const
{
    return [this] { return m_uuids(); };
}

TemplateLibraryActionOutcome TemplateLibraryActions::seedLibrary(const QList<TemplateCategoryRecord*>& categories,
                                                                 const QList<TemplateMasterRecord*>& masters,
                                                                 const QList<CraftTemplate*>& detailedTemplates) const
{
    try {
        // Whether records are needed is left to the seeder, so the message on success is the same
        // whether it added some or none.
        TemplateLibrarySeeder(clock(), uuids()).seedIfNeeded(m_store, categories, masters, detailedTemplates);
    } catch (const StoreError& error) {
        return said(error.message());
    }
    return said(QStringLiteral("Template library records are ready."));
}

TemplateLibraryActionOutcome
TemplateLibraryActions::generateNextBatch(const QList<TemplateGenerationJob*>& jobs,
                                          const QList<TemplateMasterRecord*>& masters) const
{
    const TemplateBatchGenerationService batches(clock(), uuids());
    const std::optional<std::int64_t> number = TemplateBatchGenerationService::nextBatchNumber(jobs);
    // Two cases end in null: no number because batches 1 to 50 all have completed jobs, or a
    // number beyond the masters. With 20 masters and batches 1 and 2 completed, the number is 3,
    // for which there is no slice.
    std::unique_ptr<TemplateGenerationJob> job = number ? batches.makeCompletedBatchJob(*number, masters) : nullptr;
    if (!job)
        return said(QStringLiteral("No generation batch is available."));

    // Put together before the insert, because the job is moved into the store and can't be read
    // through this pointer afterwards.
    const QString message = QStringLiteral("Batch %1 recorded: templates %2-%3.")
                                .arg(job->batchNumber())
                                .arg(job->startTemplateNumber())
                                .arg(job->endTemplateNumber());
    try {
        m_store.insert(std::move(job));
    } catch (const StoreError& error) {
        return said(error.message());
    }
    return said(message);
}

TemplateLibraryActionOutcome TemplateLibraryActions::validateMasterList(const QList<TemplateMasterRecord*>& masters)
{
    const TemplateValidationReport report = TemplateLibraryValidator::validateMasterList(masters);
    // Errors hide the warnings: those are shown only when the list passes.
    if (!report.isValid())
        return said(report.errors.join(QLatin1Char(' ')));
    return said(QStringLiteral("Master list passed validation. ") + report.warnings.join(QLatin1Char(' ')));
}

TemplateLibraryActionOutcome TemplateLibraryActions::runDuplicateReview(const QList<TemplateMasterRecord*>& masters,
                                                                        const QList<DuplicateReviewFlag*>& flags) const
{
    if (masters.size() < 2)
        return said(noNewDuplicates());

    // Sorted on a copy, so the caller's order stays. Sorting makes neighbours in number order
    // neighbours in the list, and lets a pair come up the same way round in a later run as long as
    // the numbers stand.
    QList<TemplateMasterRecord*> ordered = masters;
    std::stable_sort(ordered.begin(), ordered.end(), [](const TemplateMasterRecord* a, const TemplateMasterRecord* b) {
        return a->templateNumber() < b->templateNumber();
    });

    // The pairs flagged before this run, resolved ones included, in the order they were compared.
    QSet<std::pair<QString, QString>> flaggedPairs;
    flaggedPairs.reserve(flags.size());
    // The key is an ordered pair, so A with B and B with A count as different.
    for (const DuplicateReviewFlag* flag : flags)
        flaggedPairs.insert({flag->templateId(), flag->comparedTemplateId()});

    const TemplateDuplicateDetector detector(clock(), uuids());
    int added = 0;
    // Only neighbours are compared: masters 1, 2 and 3 give the pairs 1-2 and 2-3 but not 1-3,
    // which keeps the work in step with the length of the list. The limit is on flags added, not
    // on pairs looked at.
    for (qsizetype i = 0; i + 1 < ordered.size() && added < maximumNewFlagsPerReview; ++i) {
        std::unique_ptr<DuplicateReviewFlag> flag = detector.compare(*ordered[i], *ordered[i + 1]);
        // Pairs flagged earlier are passed over without using up the limit, so a further run gets
        // past them to pairs that the limit cut off before. A flag that was made but is not wanted
        // is freed at the end of the round.
        if (!flag || flaggedPairs.contains({flag->templateId(), flag->comparedTemplateId()}))
            continue;
        try {
            m_store.insert(std::move(flag));
        } catch (const StoreError& error) {
            // The first failed insert ends the review with the store's message in place of the
            // count; flags inserted in earlier rounds are not taken back here.
            return said(error.message());
        }
        ++added;
    }

    // Reached both when no pair scored high enough and when those that did were flagged already.
    if (added == 0)
        return said(noNewDuplicates());
    // The count stands alone, so one flag reads "flags" too.
    return said(QStringLiteral("Added %1 duplicate-review flags.").arg(added));
}

TemplateLibraryActionOutcome TemplateLibraryActions::exportMasterCSV(const QList<TemplateMasterRecord*>& masters)
{
    return offered(TemplateLibraryImportExportService::exportMasterCSV(masters), ExportContentType::commaSeparatedText,
                   QStringLiteral("master-template-library.csv"));
}

TemplateLibraryActionOutcome TemplateLibraryActions::importCompactJSON(const QString& importJSON)
{
    try {
        // The text is parsed only to check it and to name the record in the message; nothing is
        // stored. An import error becomes the message, so the caller gets an outcome either way.
        const CompactTemplateRecord record = TemplateLibraryImportExportService::importCompactJSON(importJSON);
        return said(QStringLiteral("Valid compact JSON for ") + record.templateId + QStringLiteral(": ") +
                    record.title + QLatin1Char('.'));
    } catch (const TemplateLibraryImportError& error) {
        return said(QStringLiteral("Import validation failed: ") + error.errorDescription());
    }
}

TemplateLibraryActionOutcome
TemplateLibraryActions::createDetailedTemplate(const TemplateMasterRecord& master,
                                               const CraftTemplate* existingDetail) const
{
    // The caller looks up the existing detail and passes it in, or null when there is none; the
    // store is not searched here.
    if (existingDetail)
        return said(QStringLiteral("Detailed template already exists for ") + master.templateId() +
                    QLatin1Char('.'));
    try {
        // The new record goes straight from the seeder into the store, so the message below takes
        // its identifier from the master.
        m_store.insert(TemplateLibrarySeeder(clock(), uuids()).generateDetailedTemplate(master));
    } catch (const StoreError& error) {
        return said(error.message());
    }
    return said(QStringLiteral("Created detailed template for ") + master.templateId() + QLatin1Char('.'));
}

TemplateLibraryActionOutcome TemplateLibraryActions::exportJSON(const CraftTemplate& templateRecord)
{
    // Writing the compact record cannot fail: every value it holds has a JSON form.
    return offered(TemplateLibraryImportExportService::exportCompactJSON(templateRecord), ExportContentType::json,
                   templateRecord.templateId() + QStringLiteral("-compact.json"));
}

TemplateLibraryActionOutcome TemplateLibraryActions::exportProjectPacket(const CraftTemplate& templateRecord)
{
    return offered(TemplateLibraryImportExportService::projectPacketText(templateRecord), ExportContentType::plainText,
                   templateRecord.templateId() + QStringLiteral("-project-packet.txt"));
}

TemplateLibraryActionOutcome TemplateLibraryActions::customize(const CraftTemplate& templateRecord) const
{
    // Every copy of this template ever made starts so; those are the identifiers a new
    // copy within the same second could repeat.
    const QStringList copies = m_store.uniqueTextsStartingWith(
        CraftTemplate::staticEntityInfo(), QStringLiteral("templateId"), templateRecord.templateId() + "-USER-");
    // The prefix also matches copies that already carry a number. With "T-USER-100" and
    // "T-USER-100-2" in the set, another copy in that second becomes "T-USER-100-3".
    const QSet<QString> idsInUse(copies.cbegin(), copies.cend());
    const TemplateCustomizationService customization(clock(), uuids());
    std::unique_ptr<CraftTemplate> copy =
        customization.makeUserCopy(templateRecord, QStringLiteral("Customized"), idsInUse);
    // Composed while the copy is still held here, since the insert takes it over; it is returned
    // only if the insert succeeds.
    const QString message = QStringLiteral("Created user-owned copy ") + copy->templateId() + QLatin1Char('.');
    try {
        m_store.insert(std::move(copy));
    } catch (const StoreError& error) {
        return said(error.message());
    }
    return said(message);
}

TemplateLibraryActionOutcome
TemplateLibraryActions::sendDesignPromptToPromptBuilder(const CraftTemplate& templateRecord) const
{
    const DetailedCraftTemplateContent content = templateRecord.content();
    // The idea holds its materials as one text, so the names are collected first and joined with
    // commas, in document order.
    QStringList materialNames;
    materialNames.reserve(content.materials.size());
    for (const TemplateMaterialItem& material : content.materials)
        materialNames.append(material.materialName);

    const QDateTime dateCreated = m_clock();
    const QDateTime dateModified = m_clock();
    // The arguments go by position, so the empty strings keep later values in their places and
    // must not be dropped. The template's title is used twice, once behind the "Design Prompt - "
    // prefix and once alone. The full prompt text comes from promptText, which reads the document
    // again for itself.
    auto idea = std::make_unique<AIProjectIdea>(
        m_uuids(), QStringLiteral("Design Prompt - ") + templateRecord.title(), content.overview, QString(),
        templateRecord.title(), QString(), content.editableDesignPrompt.canvasDimensions,
        materialNames.join(listSeparator), content.colorPalette.primaryColor.name,
        content.finishedDesign.recommendedStyle, QString(), QString(), AIProjectStatus::idea,
        QList<AIConceptRecommendation>{}, std::nullopt, promptText(templateRecord), QString(), QString(), QString(),
        QStringList{QStringLiteral("template-library"), QStringLiteral("design-prompt")}, std::nullopt, dateCreated,
        dateModified);
    try {
        m_store.insert(std::move(idea));
    } catch (const StoreError& error) {
        return said(error.message());
    }
    return said(QStringLiteral("Saved editable design prompt to Ideas."));
}

QString TemplateLibraryActions::promptText(const CraftTemplate& templateRecord)
{
    // Only the prompt part of the document is kept, as a copy, so it stays valid after the
    // temporary content is gone.
    const TemplateEditableDesignPrompt prompt = templateRecord.content().editableDesignPrompt;
    QStringList fileTypes;
    fileTypes.reserve(prompt.fileOutputRecommendations.size());
    // The file types are enumeration values and need their raw text before they can be joined like
    // the other lists.
    for (TemplateDigitalFileType type : prompt.fileOutputRecommendations)
        fileTypes.append(rawValue(type));

    // The labels are fixed and are written even when a value is empty, so an empty list of shapes
    // leaves "Shapes: " with nothing after it. Each label but the first begins with its own line
    // break, so a new entry has to bring one too.
    return QStringLiteral("Generate an editable craft design for ") + templateRecord.title() +
           QStringLiteral(".\n\nCanvas: ") + prompt.canvasDimensions +
           QStringLiteral("\nShapes: ") + prompt.shapes.join(listSeparator) +
           QStringLiteral("\nText hierarchy: ") + prompt.textHierarchy +
           QStringLiteral("\nLayers: ") + prompt.layers.join(listSeparator) +
           QStringLiteral("\nCut lines: ") + prompt.cutLines +
           QStringLiteral("\nScore lines: ") + prompt.scoreLines +
           QStringLiteral("\nEngraving areas: ") + prompt.engravingAreas +
           QStringLiteral("\nPrint safe areas: ") + prompt.printSafeAreas +
           QStringLiteral("\nFile output: ") + fileTypes.join(listSeparator) +
           QStringLiteral("\nEditable text: ") + prompt.editableTextRequirements +
           QStringLiteral("\nGrouped layers: ") + prompt.groupedLayerRequirements;
}
