// The template library page's button actions against a real store: what each inserts,
// the status line text it answers with, and the file it offers.

#include "models/AIProjectIdea.h"
#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "services/ideas/IdeaListing.h"
#include "services/templatelibrary/TemplateBatchGenerationService.h"
#include "services/templatelibrary/TemplateLibraryActions.h"
#include "services/templatelibrary/TemplateLibraryImportExportService.h"
#include "support/StoreFixture.h"
#include "support/TemplateLibraryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

// Runs the actions on a store of its own. The helpers fetch afresh at each call and hand the
// actions their lists, as the actions judge what exists by the lists they are given. Tests call
// reopen() only after their last use of the actions.
class LibraryActions : public StoreFixture {
protected:
    void SetUp() override
    {
        // The base has to set up first, because the actions are built on *store.
        StoreFixture::SetUp();
        // Each reading of the clock is a quarter of a second after the one before.
        actions = std::make_unique<TemplateLibraryActions>(
            *store, [this] { return libraryClockTime().addMSecs(250 * readings++); }, countingUuids(7000));
    }

    QList<TemplateMasterRecord*> masters() const { return store->fetch<TemplateMasterRecord>(); }
    QList<CraftTemplate*> templates() const { return store->fetch<CraftTemplate>(); }
    QList<DuplicateReviewFlag*> flags() const { return store->fetch<DuplicateReviewFlag>(); }

    TemplateLibraryActionOutcome install()
    {
        // Fetching here means a second install sees what the first one inserted. With stale lists
        // it would try to insert the same identifiers again, which the store refuses.
        return actions->seedLibrary(store->fetch<TemplateCategoryRecord>(), masters(), templates());
    }

    TemplateLibraryActionOutcome review() { return actions->runDuplicateReview(masters(), flags()); }

    // A master sharing no word with any other master, unless another has the same title.
    TemplateMasterRecord* addConcept(std::int64_t number, const QString& title)
    {
        // Subcategory and material carry the number, so the pair rule never applies between two
        // concepts with different numbers. An equal title is then what lifts a pair to 95 and over
        // the flag's limit.
        const QString own = QString::number(number);
        auto master = makeMaster(number, "Home D\u00e9cor", "method" + own, "material" + own, title);
        master->setOneSentenceDescription("description" + own);
        master->setIntendedCustomer("customer" + own);
        master->setSubcategory("subcategory" + own);
        return store->insert(std::move(master));
    }

    // The flagged pairs as "first>second", in the store's order.
    QStringList flaggedPairs() const
    {
        QStringList pairs;
        for (const DuplicateReviewFlag* flag : flags())
            pairs.append(flag->templateId() + ">" + flag->comparedTemplateId());
        return pairs;
    }

    static QStringList adjacentPairs(int first, int last)
    {
        // The last number appears only as the second of a pair: adjacentPairs(2, 27) gives 25
        // pairs, from 002>003 to 026>027, and equal bounds give none.
        QStringList pairs;
        for (int n = first; n < last; ++n)
            pairs.append(QString::asprintf("KWLX-%03d>KWLX-%03d", n, n + 1));
        return pairs;
    }

    // Read by the clock closure through the fixture, so a test can set it to 0 and know the time
    // of the next reading. The identifier counter is separate and is not set back with it.
    int readings = 0;
    std::unique_ptr<TemplateLibraryActions> actions;
};

} // namespace

// What an action that only reports answers.
static TemplateLibraryActionOutcome says(const QString& message)
{
    // The export request stays unset, as it does for an action that offers no file.
    TemplateLibraryActionOutcome outcome;
    outcome.message = message;
    return outcome;
}

// Failures show the message and the file offered.
static void PrintTo(const TemplateLibraryActionOutcome& outcome, std::ostream* out)
{
    *out << '"' << outcome.message.toStdString() << '"';
    if (outcome.exportRequest)
        *out << " offering " << outcome.exportRequest->suggestedFilename.toStdString();
}

TEST_F(LibraryActions, InstallingReportsReadyEveryTimeAndAddsOnlyWhatIsMissing)
{
    EXPECT_EQ(install(), says("Template library records are ready."));
    EXPECT_EQ(store->count<TemplateCategoryRecord>(), 10);
    EXPECT_EQ(masters().size(), 500);
    EXPECT_EQ(templates().size(), 10);
    EXPECT_TRUE(store->hasChanges()) << "left to the autosave";

    // The sentence is the same whether or not anything was added, so the counts are what show that
    // nothing was doubled.
    EXPECT_EQ(install(), says("Template library records are ready."));
    EXPECT_EQ(masters().size(), 500);
    EXPECT_EQ(templates().size(), 10);
    reopen();
}

// ---- Generate Batch ------------------------------------------------------------------

namespace {

struct BatchCase {
    const char* what;
    // How many of the 500 generated masters the library keeps, counted from the first.
    int masterCount;
    std::set<int> completedBatches;
    std::set<int> runningBatches;
    // The whole status line, with the range of template numbers the batch covers.
    const char* message;
    std::int64_t recordedBatch; // 0: nothing recorded
};

void PrintTo(const BatchCase& c, std::ostream* out)
{
    *out << c.what;
}

// LibraryActions already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring that base in a second time.
class NextBatch : public LibraryActions, public ::testing::WithParamInterface<BatchCase> { };

} // namespace

TEST_P(NextBatch, RecordsTheLowestBatchWithoutACompletedJob)
{
    const BatchCase& c = GetParam();
    auto generated = fixedSeeder().generateMasterRecords();
    // Cut before the pointers are taken, since shrinking destroys the masters past the count. The
    // vector keeps owning the rest and has to outlive the library list.
    generated.resize(std::size_t(c.masterCount));
    const QList<TemplateMasterRecord*> library = pointersTo(generated);
    const TemplateBatchGenerationService batches;
    auto addJob = [&](int number, TemplateGenerationJobStatus status) {
        // The service makes only completed jobs, so the status is overwritten afterwards to get a
        // running one. A case may name only batches that have masters in its library, or there is
        // no job to insert.
        auto job = batches.makeCompletedBatchJob(number, library);
        ASSERT_TRUE(job);
        job->setStatusRawValue(rawValue(status));
        store->insert(std::move(job));
    };
    for (int number : c.completedBatches)
        addJob(number, TemplateGenerationJobStatus::completed);
    for (int number : c.runningBatches)
        addJob(number, TemplateGenerationJobStatus::running);
    // Counted after the prepared jobs are in, so the difference below is the action's own doing.
    const qsizetype jobsBefore = store->count<TemplateGenerationJob>();

    EXPECT_EQ(actions->generateNextBatch(store->fetch<TemplateGenerationJob>(), library),
              says(c.message));

    const QList<TemplateGenerationJob*> jobs = store->fetch<TemplateGenerationJob>();
    if (c.recordedBatch == 0) {
        EXPECT_EQ(jobs.size(), jobsBefore);
        return;
    }
    // One job more, and the store hands it back last, which the checks on last() rely on.
    ASSERT_EQ(jobs.size(), jobsBefore + 1);
    EXPECT_EQ(jobs.last()->batchNumber(), c.recordedBatch);
    EXPECT_EQ(jobs.last()->status(), TemplateGenerationJobStatus::completed);
    EXPECT_EQ(jobs.last()->createdAt(), libraryClockTime()) << "stamped by the actions' clock";
}

// Batch n covers the ten templates that end at 10 × n, so batch 3 is 21-30. Only completed jobs
// close a batch: with batch 2 running, batch 2 is recorded again beside the running job. With 20
// masters and batches 1 and 2 done, batch 3 would start at 21, where there is no master, and
// nothing is recorded. With 495 masters the short batch is the last one, so batch 1 is still
// whole.
INSTANTIATE_TEST_SUITE_P(
    TemplateLibrary, NextBatch,
    ::testing::Values(
        BatchCase{"batches 1 and 2 done", 500, {1, 2}, {}, "Batch 3 recorded: templates 21-30.", 3},
        BatchCase{"nothing done yet", 500, {}, {}, "Batch 1 recorded: templates 1-10.", 1},
        BatchCase{"a running job leaves its batch open", 500, {1}, {2}, "Batch 2 recorded: templates 11-20.", 2},
        BatchCase{"a gap is filled first", 500, {1, 2, 4}, {}, "Batch 3 recorded: templates 21-30.", 3},
        BatchCase{"a short last batch", 495, {}, {}, "Batch 1 recorded: templates 1-10.", 1},
        BatchCase{"the batch has no masters", 20, {1, 2}, {}, "No generation batch is available.", 0},
        BatchCase{"an empty library", 0, {}, {}, "No generation batch is available.", 0}));

TEST_F(LibraryActions, AllFiftyBatchesDoneLeaveNothingToRecord)
{
    auto generated = fixedSeeder().generateMasterRecords();
    const QList<TemplateMasterRecord*> library = pointersTo(generated);
    const TemplateBatchGenerationService batches;
    // 500 masters in tens make 50 batches, so filling 49 leaves exactly one for the action.
    for (int number = 1; number <= 49; ++number)
        store->insert(batches.makeCompletedBatchJob(number, library));
    EXPECT_EQ(actions->generateNextBatch(store->fetch<TemplateGenerationJob>(), library),
              says("Batch 50 recorded: templates 491-500."));
    // The jobs are fetched again so that the list holds batch 50. Given the earlier list, the
    // action would find that batch still open.
    EXPECT_EQ(actions->generateNextBatch(store->fetch<TemplateGenerationJob>(), library),
              says("No generation batch is available."));
    EXPECT_EQ(store->count<TemplateGenerationJob>(), 50);
}

// ---- Validate --------------------------------------------------------------------------

namespace {

struct ValidationCase {
    const char* what;
    // Edits a freshly generated list in place, so no case sees the changes of another.
    std::function<void(std::vector<std::unique_ptr<TemplateMasterRecord>>&)> change;
    const char* message;
};

void PrintTo(const ValidationCase& c, std::ostream* out)
{
    *out << c.what;
}

class MasterListCheck : public ::testing::TestWithParam<ValidationCase> { };

// Empties the notes on the generated masters, so that the number of warnings in a message comes
// from the case alone.
void clearNotes(std::vector<std::unique_ptr<TemplateMasterRecord>>& masters)
{
    for (auto& master : masters)
        master->setSimilarityWarning("");
}

} // namespace

TEST_P(MasterListCheck, ShowsTheErrorsOrThePassingSentenceWithTheWarnings)
{
    auto masters = fixedSeeder().generateMasterRecords();
    // Clearing has to come before the case's change, or it would wipe the notes the case sets.
    clearNotes(masters);
    GetParam().change(masters);
    EXPECT_EQ(TemplateLibraryActions::validateMasterList(pointersTo(masters)),
              says(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    TemplateLibrary, MasterListCheck,
    ::testing::Values(
        ValidationCase{"no warnings keeps the trailing blank", [](auto&) {}, "Master list passed validation. "},
        ValidationCase{"warnings follow the sentence",
                       [](auto& masters) {
                           // Masters with a note are counted and the notes themselves are not
                           // shown: two notes give "2 master concepts".
                           masters[3]->setSimilarityWarning("Close to KWLX-003.");
                           masters[9]->setSimilarityWarning("Close to KWLX-009.");
                       },
                       "Master list passed validation. 2 master concepts include similarity review notes."},
        ValidationCase{"errors alone, joined by blanks",
                       [](auto& masters) {
                           // This note must not show up in the message: once there are errors, the
                           // warnings are left out together with the passing sentence.
                           masters[3]->setSimilarityWarning("Close to KWLX-003.");
                           // Only the identifier changes, not the number, so this accounts for the
                           // uniqueness error and no other.
                           masters[1]->setTemplateId("KWLX-001");
                           // Dropping the last master causes the other three errors: 499 records,
                           // a run of numbers that ends before 500, and Specialty Crafts one short
                           // at 9.
                           masters.pop_back();
                       },
                       "Expected exactly 500 master templates; found 499. Template numbers must run continuously "
                       "from 001 through 500. Template IDs must be unique. Specialty Crafts requires 10 templates; "
                       "found 9."}));

// ---- Find Duplicates ---------------------------------------------------------------------

TEST_F(LibraryActions, FewerThanTwoMastersFlagNothing)
{
    // With no master or a single one there is no adjacent pair to compare, and the answer is the
    // same as for a list without alike pairs.
    EXPECT_EQ(review(), says("Duplicate review found no new high-risk adjacent concepts."));
    addConcept(1, "Welcome Sign");
    EXPECT_EQ(review(), says("Duplicate review found no new high-risk adjacent concepts."));
    EXPECT_TRUE(flags().isEmpty());
}

TEST_F(LibraryActions, AReviewAddsAtMostTwentyFiveFlagsAndTheNextGoesOnAlongTheList)
{
    // 31 alike masters, inserted from the last number down: the walk follows the numbers.
    for (int n = 31; n >= 1; --n)
        addConcept(n, "Welcome Sign");
    // A pair flagged before (and resolved) is neither flagged again nor counted.
    store->insert(std::make_unique<DuplicateReviewFlag>(QUuid::createUuid(), "KWLX-001", "KWLX-002", 97,
                                                        "Probable duplicate", "", true, libraryClockTime()));

    // 31 masters make 30 adjacent pairs, and one is flagged already. The other 29 are split by the
    // limit into 25 now and 4 at the next review.
    EXPECT_EQ(review(), says("Added 25 duplicate-review flags."));
    // The walk ends at 026>027. Had the pair flagged before used up one of the 25 places, it would
    // have ended a pair earlier.
    EXPECT_EQ(flaggedPairs(), QStringList{"KWLX-001>KWLX-002"} + adjacentPairs(2, 27));

    // The flags are fetched again, so the pairs added a moment ago count as known and the walk
    // gets past them.
    EXPECT_EQ(review(), says("Added 4 duplicate-review flags."));
    EXPECT_EQ(flaggedPairs(), QStringList{"KWLX-001>KWLX-002"} + adjacentPairs(2, 31));

    EXPECT_EQ(review(), says("Duplicate review found no new high-risk adjacent concepts."));
    // One flag for each of the 30 adjacent pairs, the first of them inserted by the test itself.
    EXPECT_EQ(flags().size(), 30);
    reopen();
}

TEST_F(LibraryActions, OneNewFlagKeepsThePluralAndAPairCountsOnlyInItsOwnOrder)
{
    // Stored out of order on purpose: the neighbours are taken by number, so the pairs are 1 and
    // 2, 2 and 3, 3 and 4.
    addConcept(3, "Welcome Sign");
    addConcept(1, "Welcome Sign");
    addConcept(2, "Welcome Sign");
    // Another title and no text in common with number 3, so the last pair stays below the limit.
    addConcept(4, "Harvest Wreath");
    // Still unresolved, and skipped all the same: a known pair is passed over whether or not it
    // has been resolved.
    store->insert(std::make_unique<DuplicateReviewFlag>(QUuid::createUuid(), "KWLX-001", "KWLX-002", 97,
                                                        "Probable duplicate", "", false, libraryClockTime()));
    // Holds the pair the other way round. A known pair is matched by first and second identifier
    // in that order, so this does not stop 002>003 from being flagged.
    store->insert(std::make_unique<DuplicateReviewFlag>(QUuid::createUuid(), "KWLX-003", "KWLX-002", 97,
                                                        "Probable duplicate", "", true, libraryClockTime()));

    EXPECT_EQ(review(), says("Added 1 duplicate-review flags."));
    ASSERT_EQ(flags().size(), 3);
    const DuplicateReviewFlag* added = flags().last();
    EXPECT_EQ(added->templateId(), "KWLX-002") << "the lower number first";
    EXPECT_EQ(added->comparedTemplateId(), "KWLX-003");
    // Equal titles lift the score to at least 95, which lies in the top grade from 90 up.
    EXPECT_GE(added->similarityScore(), 95);
    EXPECT_EQ(added->reviewLevel(), "Probable duplicate");
    EXPECT_FALSE(added->isResolved());
}

// ---- Validate JSON -------------------------------------------------------------------------

namespace {

struct ImportCase {
    const char* what;
    QString text;
    // The reason the decoder is expected to give; the test turns it into the sentence shown.
    TemplateLibraryImportError::Kind kind;
};

void PrintTo(const ImportCase& c, std::ostream* out)
{
    *out << c.what;
}

class PastedJson : public ::testing::TestWithParam<ImportCase> { };

} // namespace

TEST_P(PastedJson, AFailureNamesTheDecodersReason)
{
    // The expected text is built from the error's own description, so the wording may change there
    // without touching the cases. What they fix is the prefix and the kind of error.
    EXPECT_EQ(TemplateLibraryActions::importCompactJSON(GetParam().text),
              says("Import validation failed: " +
                                           TemplateLibraryImportError(GetParam().kind).errorDescription()));
}

using ImportKind = TemplateLibraryImportError::Kind;

// An empty text is not JSON at all, while "null" is well-formed JSON that holds no record. The
// latter counts as a missing value, just like an object that lacks a key.
INSTANTIATE_TEST_SUITE_P(TemplateLibrary, PastedJson,
                         ::testing::Values(ImportCase{"an empty editor", "", ImportKind::incorrectFormat},
                                           ImportCase{"a bare null", "null", ImportKind::missingValue},
                                           ImportCase{"a key missing", "{\"templateId\" : \"KWLX-001\"}",
                                                      ImportKind::missingValue}));

TEST(TemplateLibraryImportCheck, AValidRecordIsNamedByItsIdAndTitleAndTheTextIsNotTrimmed)
{
    const auto detailed = firstDetailedTemplate();
    const QString json = TemplateLibraryImportExportService::exportCompactJSON(*detailed);
    const TemplateLibraryActionOutcome expected = says("Valid compact JSON for KWLX-001: " + detailed->title() + ".");
    // JSON allows white space around a value, so the padded text on the next line decodes to the
    // same record without being trimmed.
    EXPECT_EQ(TemplateLibraryActions::importCompactJSON(json), expected);
    EXPECT_EQ(TemplateLibraryActions::importCompactJSON("\n  " + json + "\n"), expected);
}

// ---- Generate Local Detail ---------------------------------------------------------------------

TEST_F(LibraryActions, CreatingTwiceInsertsOneDetailedTemplate)
{
    auto generated = fixedSeeder().generateMasterRecords();
    TemplateMasterRecord* master = store->insert(std::move(generated.front()));

    // The null pointer says that the page found no detailed template for this master. The action
    // goes by this argument, and the next call shows the other branch: given the template, it only
    // reports.
    EXPECT_EQ(actions->createDetailedTemplate(*master, nullptr), says("Created detailed template for KWLX-001."));
    ASSERT_EQ(templates().size(), 1);
    CraftTemplate* created = templates().front();
    EXPECT_EQ(created->templateId(), "KWLX-001");
    EXPECT_EQ(created->masterTemplateId(), "KWLX-001");
    EXPECT_TRUE(created->isMasterTemplate());
    EXPECT_EQ(created->source(), "seed");

    // The page now finds it as the master's detailed template.
    EXPECT_EQ(actions->createDetailedTemplate(*master, created),
              says("Detailed template already exists for KWLX-001."));
    EXPECT_EQ(templates().size(), 1);
    reopen();
}

TEST_F(LibraryActions, AnInsertTheStoreRefusesComesBackAsTheStoresMessage)
{
    auto generated = fixedSeeder().generateMasterRecords();
    TemplateMasterRecord* master = store->insert(std::move(generated.front()));
    // A template that took the identifier the generated one would have.
    auto other = fixedSeeder(900).generateDetailedTemplate(*master);
    // Now the template belongs to another master but still holds the identifier KWLX-001, so the
    // clash comes to light only when the store is asked to insert.
    other->setMasterTemplateId("KWLX-999");
    store->insert(std::move(other));

    // Null is passed although the identifier is taken. The refusal comes back as the status line
    // text, and the count below shows that nothing was inserted.
    const TemplateLibraryActionOutcome outcome = actions->createDetailedTemplate(*master, nullptr);
    EXPECT_EQ(outcome.message.toStdString(),
              "Another detailed template already has the template identifier \u201cKWLX-001\u201d.");
    EXPECT_FALSE(outcome.exportRequest);
    EXPECT_EQ(templates().size(), 1);

    // Installing trusts the lists it is given: a master left out of them is refused too.
    EXPECT_EQ(actions->seedLibrary(store->fetch<TemplateCategoryRecord>(), {}, templates()).message.toStdString(),
              "Another master template already has the template identifier \u201cKWLX-001\u201d.");
    // The refused install leaves no generated master behind, not even those whose identifiers were
    // free.
    EXPECT_EQ(masters().size(), 1);
    // The store can still be reopened after two refused inserts.
    reopen();
}

// ---- Exports ---------------------------------------------------------------------------------

namespace {

struct ExportCase {
    const char* what;
    // Both functions take the template and the library so that one test can drive every export;
    // each case ignores the argument it has no use for.
    std::function<TemplateLibraryActionOutcome(const CraftTemplate&, const QList<TemplateMasterRecord*>&)> action;
    // Gives the text straight from the export service, which the action has to pass on unchanged.
    std::function<QString(const CraftTemplate&, const QList<TemplateMasterRecord*>&)> text;
    ExportContentType type;
    const char* filename;
};

void PrintTo(const ExportCase& c, std::ostream* out)
{
    *out << c.what;
}

class LibraryExport : public ::testing::TestWithParam<ExportCase> { };

} // namespace

TEST_P(LibraryExport, OffersTheFileAndLeavesTheStatusLine)
{
    auto generated = fixedSeeder().generateMasterRecords();
    // These pointers lead into the generated vector, which therefore has to live as long as the
    // test uses the library.
    const QList<TemplateMasterRecord*> library = pointersTo(generated);
    auto detailed = fixedSeeder(900).generateDetailedTemplate(*library.front());
    // The identifier goes into the name as it is, whatever it holds.
    detailed->setTemplateId("KWLX-001/a b");
    const ExportCase& c = GetParam();

    const TemplateLibraryActionOutcome outcome = c.action(*detailed, library);
    // An empty message means the status line keeps what it showed; the result of an export is the
    // file offered.
    EXPECT_TRUE(outcome.message.isEmpty());
    ASSERT_TRUE(outcome.exportRequest);
    EXPECT_EQ(outcome.exportRequest->text, c.text(*detailed, library));
    EXPECT_EQ(outcome.exportRequest->contentType, c.type);
    EXPECT_EQ(outcome.exportRequest->suggestedFilename, c.filename);
    EXPECT_EQ(outcome.exportRequest->document().text, outcome.exportRequest->text);
}

// The CSV covers the whole library and has a fixed name. The other two put the template's
// identifier before their ending, slash and blank included.
INSTANTIATE_TEST_SUITE_P(
    TemplateLibrary, LibraryExport,
    ::testing::Values(
        ExportCase{"master CSV",
                   [](const auto&, const auto& masters) { return TemplateLibraryActions::exportMasterCSV(masters); },
                   [](const auto&, const auto& masters) {
                       return TemplateLibraryImportExportService::exportMasterCSV(masters);
                   },
                   ExportContentType::commaSeparatedText, "master-template-library.csv"},
        ExportCase{"compact JSON", [](const auto& t, const auto&) { return TemplateLibraryActions::exportJSON(t); },
                   [](const auto& t, const auto&) { return TemplateLibraryImportExportService::exportCompactJSON(t); },
                   ExportContentType::json, "KWLX-001/a b-compact.json"},
        ExportCase{"project packet",
                   [](const auto& t, const auto&) { return TemplateLibraryActions::exportProjectPacket(t); },
                   [](const auto& t, const auto&) { return TemplateLibraryImportExportService::projectPacketText(t); },
                   ExportContentType::plainText, "KWLX-001/a b-project-packet.txt"}));

// ---- Customize ---------------------------------------------------------------------------------

TEST_F(LibraryActions, TwoCopiesWithinOneSecondEachGetAnIdOfTheirOwn)
{
    auto generated = fixedSeeder().generateMasterRecords();
    TemplateMasterRecord* master = store->insert(std::move(generated.front()));
    CraftTemplate* source = store->insert(fixedSeeder(900).generateDetailedTemplate(*master));
    // Each copy takes three readings, one for the stamp and two for its times. The stamps thus
    // fall at 0, 750 and 1500 ms, and the third lands in the next second, 1772359201.
    readings = 0;

    // The clock reads 10:00:00.000 for the first copy and 10:00:00.750 for the second.
    EXPECT_EQ(actions->customize(*source), says("Created user-owned copy KWLX-001-USER-1772359200."));
    // No list of identifiers is passed in: the action itself finds that the plain form is taken
    // and moves on to "-2".
    EXPECT_EQ(actions->customize(*source),
              says("Created user-owned copy KWLX-001-USER-1772359200-2."));
    // A second later the plain form is free again.
    EXPECT_EQ(actions->customize(*source), says("Created user-owned copy KWLX-001-USER-1772359201."));

    const QList<CraftTemplate*> all = templates();
    ASSERT_EQ(all.size(), 4);
    // The source was inserted first and is skipped; the other three are the copies.
    for (const CraftTemplate* copy : all.mid(1)) {
        EXPECT_EQ(copy->title(), source->title() + " Customized");
        EXPECT_TRUE(copy->isUserOwnedCopy());
        EXPECT_FALSE(copy->isMasterTemplate());
        EXPECT_EQ(copy->statusRawValue(), "draft");
    }
    reopen();
    EXPECT_EQ(templates().size(), 4);
}

// ---- Generate Editable Design ------------------------------------------------------------------

namespace {

DetailedCraftTemplateContent designContent()
{
    // The values differ from field to field, so a value that ends up under the wrong label or in
    // the wrong part of the idea shows in the comparison.
    DetailedCraftTemplateContent content;
    content.overview = "A layered welcome sign.";
    content.finishedDesign.recommendedStyle = "Modern farmhouse";
    content.colorPalette.primaryColor.name = "Sage";
    TemplateMaterialItem wood;
    wood.materialName = "Birch plywood";
    TemplateMaterialItem vinyl;
    vinyl.materialName = "Permanent vinyl";
    content.materials = {wood, vinyl};
    // A reference, so the lines below fill the content that is returned and not a copy of its
    // prompt.
    TemplateEditableDesignPrompt& prompt = content.editableDesignPrompt;
    prompt.canvasDimensions = "12 x 18 in";
    prompt.shapes = {"rectangle", "arch"};
    prompt.textHierarchy = "Name large, date small";
    prompt.layers = {"base", "text"};
    prompt.borders = "thin frame"; // not part of the prompt
    prompt.cutLines = "Outer edge";
    prompt.scoreLines = "None";
    prompt.engravingAreas = "Centre panel";
    prompt.printSafeAreas = "0.25 in inset";
    // These appear in the prompt under their display names, "SVG" and "Editable Text Format".
    prompt.fileOutputRecommendations = {TemplateDigitalFileType::svg, TemplateDigitalFileType::editableText};
    prompt.editableTextRequirements = "Name and date";
    prompt.groupedLayerRequirements = "Group per colour";
    return content;
}

} // namespace

TEST_F(LibraryActions, TheDesignPromptBecomesAnIdeaTheIdeasPageLists)
{
    CraftTemplate* source =
        store->insert(makeDetailedTemplate(designContent(), "KWLX-001", "KWLX-001", "Welcome Sign"));
    readings = 0;
    EXPECT_EQ(actions->sendDesignPromptToPromptBuilder(*source),
              says("Saved editable design prompt to Ideas."));
    // The idea is fetched only after this, so the checks read what the reopened store holds and
    // not the object the action built.
    reopen();

    const QList<AIProjectIdea*> ideas = store->fetch<AIProjectIdea>();
    ASSERT_EQ(ideas.size(), 1);
    const AIProjectIdea& idea = *ideas.front();
    // A new counter started at the same number gives the same first identifier, which shows that
    // the idea took the first one the actions had.
    EXPECT_EQ(idea.id(), countingUuids(7000)());
    EXPECT_EQ(idea.title(), "Design Prompt - Welcome Sign");
    EXPECT_EQ(idea.originalDescription(), "A layered welcome sign.");
    EXPECT_EQ(idea.customerContext(), "");
    // The template's title serves as the product. Contexts with no counterpart in the template,
    // such as customer, occasion, budget and deadline, stay empty.
    EXPECT_EQ(idea.productContext(), "Welcome Sign");
    EXPECT_EQ(idea.occasion(), "");
    EXPECT_EQ(idea.dimensionsContext(), "12 x 18 in");
    EXPECT_EQ(idea.materialsContext(), "Birch plywood, Permanent vinyl");
    EXPECT_EQ(idea.colorContext(), "Sage");
    EXPECT_EQ(idea.styleContext(), "Modern farmhouse");
    EXPECT_EQ(idea.budgetContext(), "");
    EXPECT_EQ(idea.deadlineContext(), "");
    EXPECT_EQ(idea.statusRawValue(), "Idea");
    // An empty JSON array: no concepts have been generated yet, so none is selected either.
    EXPECT_EQ(idea.generatedConceptsData(), "[]");
    EXPECT_FALSE(idea.selectedConceptData());
    // One line for each label in a fixed order, lists joined by a comma and a blank, and no line
    // break at the end. The borders set in the content have no label here.
    EXPECT_EQ(idea.finalPrompt(),
              "Generate an editable craft design for Welcome Sign.\n\n"
              "Canvas: 12 x 18 in\n"
              "Shapes: rectangle, arch\n"
              "Text hierarchy: Name large, date small\n"
              "Layers: base, text\n"
              "Cut lines: Outer edge\n"
              "Score lines: None\n"
              "Engraving areas: Centre panel\n"
              "Print safe areas: 0.25 in inset\n"
              "File output: SVG, Editable Text Format\n"
              "Editable text: Name and date\n"
              "Grouped layers: Group per colour");
    EXPECT_EQ(idea.responseWorkspace(), "");
    EXPECT_EQ(idea.proofWording(), "");
    EXPECT_EQ(idea.pricingNotes(), "");
    EXPECT_EQ(idea.tagsRawValue(), "template-library,design-prompt");
    EXPECT_FALSE(idea.associatedOrderID());
    EXPECT_EQ(idea.dateCreated(), libraryClockTime());
    EXPECT_EQ(idea.dateModified(), libraryClockTime().addMSecs(250)) << "the clock read a second time";

    // An empty search text must let the idea through, so the page lists it without further steps.
    EXPECT_EQ(IdeaListing::filteredIdeas(IdeaListing::byNewest(ideas), ""), ideas);
}

TEST_F(LibraryActions, AnUnreadableDocumentGivesEveryLabelWithAnEmptyValue)
{
    CraftTemplate* source = store->insert(makeDetailedTemplate({}, "KWLX-002", "KWLX-002", "Bare"));
    // The readable document is replaced after the insert, so the stored template now holds bytes
    // that do not decode.
    source->setContentData("not json");

    // The title comes from the template itself and survives; what the document would supply is
    // empty. Each label keeps the blank after its colon, the last one too.
    EXPECT_EQ(TemplateLibraryActions::promptText(*source),
              "Generate an editable craft design for Bare.\n\nCanvas: \nShapes: \nText hierarchy: \nLayers: \n"
              "Cut lines: \nScore lines: \nEngraving areas: \nPrint safe areas: \nFile output: \nEditable text: \n"
              "Grouped layers: ");
    // An unreadable document is no failure here: the idea is saved and the message is the usual
    // one.
    EXPECT_EQ(actions->sendDesignPromptToPromptBuilder(*source),
              says("Saved editable design prompt to Ideas."));
    // The fetched list is gone after this line, but the idea belongs to the store, so the
    // reference stays good.
    const AIProjectIdea& idea = *store->fetch<AIProjectIdea>().front();
    EXPECT_EQ(idea.materialsContext(), "");
    EXPECT_EQ(idea.originalDescription(), "");
    EXPECT_EQ(idea.finalPrompt(), TemplateLibraryActions::promptText(*source));
}
