#pragma once

// What the template library page does when the owner presses one of its buttons:
// install the library, record the next generation batch, check the master list, flag
// likely duplicates, check pasted compact JSON, make a master's detailed template, copy
// a template for the owner, save a template's design prompt as a project idea, and
// prepare the three file exports. Each action reads the lists it is given (the page's
// current query results, never its filtered list) and answers with the status line's
// new text and, for an export, the file to offer; the page shows both. Records are
// inserted into the store and left to the autosave; nothing here saves. No widgets.

#include "core/StudioClock.h"
#include "core/UuidSource.h"
#include "services/shell/PlainTextExportDocument.h"

#include <QList>
#include <QString>

#include <optional>

class CraftTemplate;
class DuplicateReviewFlag;
class StoreContext;
class TemplateCategoryRecord;
class TemplateGenerationJob;
class TemplateMasterRecord;

// A file for the page's one exporter to offer: the text to write, its kind (the save
// dialog's filter) and the suggested file name.
struct TemplateLibraryExportRequest {
    QString text;
    ExportContentType contentType = ExportContentType::plainText;
    QString suggestedFilename;

    PlainTextExportDocument document() const { return PlainTextExportDocument{text}; }
    bool operator==(const TemplateLibraryExportRequest&) const = default;
};

// What an action tells the page.
struct TemplateLibraryActionOutcome {
    // The status line's new text. Empty when the action leaves the status line as it
    // was (the exports, which report once the file is written). An insert the store
    // refuses comes back here as the store's own message.
    QString message;
    // Set by the three exports: the page opens its exporter with it.
    std::optional<TemplateLibraryExportRequest> exportRequest;

    bool operator==(const TemplateLibraryActionOutcome&) const = default;
};

class TemplateLibraryActions {
public:
    // At most this many flags are added by one duplicate review.
    static constexpr int maximumNewFlagsPerReview = 25;

    // The clock stamps new records and names user copies; the identifiers are the new
    // records' ids.
    explicit TemplateLibraryActions(StoreContext& store, StudioClock clock = systemNow, UuidSource uuids = newUuid);

    // "Install Library" / "Refresh Library": inserts whatever of the categories, the 500
    // masters and the sample detailed templates is missing from the given lists; the
    // same message whether or not anything was added.
    TemplateLibraryActionOutcome seedLibrary(const QList<TemplateCategoryRecord*>& categories,
                                             const QList<TemplateMasterRecord*>& masters,
                                             const QList<CraftTemplate*>& detailedTemplates) const;

    // "Generate Batch": records the lowest batch without a completed job as a completed
    // job, or reports that there is none to record.
    TemplateLibraryActionOutcome generateNextBatch(const QList<TemplateGenerationJob*>& jobs,
                                                   const QList<TemplateMasterRecord*>& masters) const;

    // "Validate": the errors joined with single blanks, or the passing sentence followed
    // by the warnings (its trailing blank kept when there are none).
    static TemplateLibraryActionOutcome validateMasterList(const QList<TemplateMasterRecord*>& masters);

    // "Find Duplicates": compares each master with the next in number order (a stable
    // sort) and inserts a flag for each pair scoring 60 or more, skipping a pair that any
    // given flag (resolved or not) already names in the same order; stops comparing once
    // 25 flags were added, so a second run goes on along the list.
    TemplateLibraryActionOutcome runDuplicateReview(const QList<TemplateMasterRecord*>& masters,
                                                    const QList<DuplicateReviewFlag*>& flags) const;

    // "Export Master CSV": the CSV of all masters; the status line stays as it was.
    static TemplateLibraryActionOutcome exportMasterCSV(const QList<TemplateMasterRecord*>& masters);

    // "Validate JSON": reads the pasted text as it is (not trimmed) as one compact record
    // and says whether it is one; stores nothing.
    static TemplateLibraryActionOutcome importCompactJSON(const QString& importJSON);

    // "Generate Local Detail": inserts the generated detailed template of the master,
    // unless the page already finds one for it (`existingDetail`, the page's lookup of the
    // master's detailed template; none when it has none).
    TemplateLibraryActionOutcome createDetailedTemplate(const TemplateMasterRecord& master,
                                                        const CraftTemplate* existingDetail) const;

    // "Export JSON": the template's compact record; the status line stays as it was.
    static TemplateLibraryActionOutcome exportJSON(const CraftTemplate& templateRecord);

    // "Print Instructions": the template's project packet; the status line stays as it was.
    static TemplateLibraryActionOutcome exportProjectPacket(const CraftTemplate& templateRecord);

    // "Customize Template" / "Duplicate Template": inserts the owner's draft copy titled
    // "<title> Customized". A second copy within the same second takes "-2" (then "-3",
    // …) after the time, so the store never refuses it.
    TemplateLibraryActionOutcome customize(const CraftTemplate& templateRecord) const;

    // "Generate Editable Design": inserts a project idea (status Idea, tagged
    // "template-library" and "design-prompt") holding the template's design prompt; the
    // Ideas page lists it.
    TemplateLibraryActionOutcome sendDesignPromptToPromptBuilder(const CraftTemplate& templateRecord) const;

    // The template's editable design prompt as one text of labelled lines, no line feed
    // at the end; an unreadable document gives the labels with empty values.
    static QString promptText(const CraftTemplate& templateRecord);

private:
    // The clock and the identifier source as the services take them: each service reads
    // through to ours, so a counting source goes on counting from one action to the next.
    StudioClock clock() const;
    UuidSource uuids() const;

    StoreContext& m_store;
    StudioClock m_clock;
    UuidSource m_uuids;
};
