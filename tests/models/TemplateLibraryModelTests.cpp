// The template library's records and their document: typed views of stored texts,
// the document's fixed JSON, all-or-nothing reading, and the detailed template record.

#include "core/Json.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "support/StoreFaults.h"
#include "support/StoreFixture.h"
#include "support/TemplateLibraryFixture.h"


#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The result is dereferenced without a check, so callers must pass text that fromCanonicalText()
// accepts.
Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// An "e" followed by the combining acute accent U+0301. It looks the same as the single character
// and is canonically equivalent to it, but takes 11 UTF-16 units instead of 10.
const QString decomposedHomeDecor = QStringLiteral("Home De\u0301cor");

} // namespace

// Enumerations and typed views.

TEST(TemplateLibraryEnumerations, CategoriesHoldFiveHundredConceptsInLibraryOrder)
{
    const std::vector<CraftTemplateCategory> categories = allCases<CraftTemplateCategory>();
    ASSERT_EQ(categories.size(), 10u);
    // The literal is split after \xA9 because a \x escape takes in every hexadecimal digit that
    // follows, and the "c" of "cor" is one.
    EXPECT_EQ(rawValue(categories.front()).toUtf8(), QByteArray("Home D\xC3\xA9" "cor"));
    // 10 units mean that the accented letter is a single character; the form with a combining
    // accent would have 11.
    EXPECT_EQ(rawValue(categories.front()).size(), 10);
    EXPECT_EQ(rawValue(categories.back()), "Specialty Crafts");
    // Summed over the cases, so the count of one category can change only if others make up for
    // it.
    int total = 0;
    for (CraftTemplateCategory category : categories)
        total += requiredTemplateCount(category);
    EXPECT_EQ(total, 500);
    EXPECT_EQ(requiredTemplateCount(CraftTemplateCategory::holidaysSeasonal), 90);
    EXPECT_EQ(requiredTemplateCount(CraftTemplateCategory::specialtyCrafts), 10);

    // The display name and the stored text are different things here: the second is what records
    // hold, and the first does not read back as a level.
    EXPECT_EQ(displayName(CraftSkillLevel::confidentBeginner), "Confident Beginner");
    EXPECT_EQ(rawValue(CraftSkillLevel::confidentBeginner), "confidentBeginner");
    EXPECT_EQ(rawValue(TemplateDigitalFileType::printReady), "Print-Ready Format");
    EXPECT_EQ(allCases<PersonalizationFieldType>().size(), 20u);
    EXPECT_EQ(allCases<TemplateSafetyFlag>().size(), 16u);
    EXPECT_EQ(allCases<ProductionAction>().size(), 11u);
    EXPECT_EQ(allCases<CraftEquipmentCategory>().size(), 13u);
}

namespace {

// Bundles a text with the setter, getter and typed view it is meant for, so that one test body can
// check four different fields.
struct StoredText {
    const char* what;
    QString text;
    // Member pointers, because the test makes its own record and calls these on it.
    void (CraftTemplate::*store)(const QString&);
    const QString& (CraftTemplate::*stored)() const;
    // The views return different enumeration types; turning each into its raw text gives all rows
    // one type to compare.
    std::function<QString(const CraftTemplate&)> read; // the typed view, as raw text
};

void PrintTo(const StoredText& c, std::ostream* out)
{
    *out << c.what;
}

// This builder and the three after it differ only in the field they bind. The lambda passes
// through the enumeration, so a text that matches no case comes back as the fallback's text and
// not as itself.
StoredText category(const char* what, const QString& text)
{
    return {what, text, &CraftTemplate::setCategoryRawValue, &CraftTemplate::categoryRawValue,
            [](const CraftTemplate& t) { return rawValue(t.category()); }};
}

StoredText status(const char* what, const QString& text)
{
    return {what, text, &CraftTemplate::setStatusRawValue, &CraftTemplate::statusRawValue,
            [](const CraftTemplate& t) { return rawValue(t.status()); }};
}

StoredText skill(const char* what, const QString& text)
{
    return {what, text, &CraftTemplate::setSkillLevelRawValue, &CraftTemplate::skillLevelRawValue,
            [](const CraftTemplate& t) { return rawValue(t.skillLevel()); }};
}

StoredText potential(const char* what, const QString& text)
{
    return {what, text, &CraftTemplate::setCommercialPotentialRawValue, &CraftTemplate::commercialPotentialRawValue,
            [](const CraftTemplate& t) { return rawValue(t.commercialPotential()); }};
}

// GoogleTest would print a pair as both of its halves; this overload shows only the description.
// Lookup finds it because StoredText is a template argument of the pair and lies in this
// namespace.
void PrintTo(const std::pair<StoredText, QString>& c, std::ostream* out)
{
    PrintTo(c.first, out);
}

class StoredTexts : public ::testing::TestWithParam<std::pair<StoredText, QString>> { };

} // namespace

TEST_P(StoredTexts, ReadAsTheirCaseOrTheFallbackAndStayAsStored)
{
    // Bound by reference: GoogleTest keeps the parameter alive for the whole test.
    const auto& [c, expected] = GetParam();
    CraftTemplate record;
    (record.*c.store)(c.text);
    // The view is read before the stored text is checked, so a view that wrote its fallback back
    // would be caught on the next line.
    EXPECT_EQ(c.read(record), expected);
    EXPECT_EQ((record.*c.stored)(), c.text) << "the typed view never writes its fallback back";
}

// The combining accent matches its case, while a missing accent, another letter case or a trailing
// blank does not. Each field has its own fallback: Specialty Crafts, draft, beginner and medium.
// "Intermediate" is a display name, not a stored text, so it reads as beginner.
INSTANTIATE_TEST_SUITE_P(
    TemplateLibraryEnumerations, StoredTexts,
    ::testing::Values(
        std::pair{category("category exact", "Home D\u00e9cor"), QString("Home D\u00e9cor")},
        std::pair{category("category with a combining accent", decomposedHomeDecor), QString("Home D\u00e9cor")},
        std::pair{category("category without its accent", "Home Decor"), QString("Specialty Crafts")},
        std::pair{category("category in lower case", "home d\u00e9cor"), QString("Specialty Crafts")},
        std::pair{category("category with a trailing blank", "Home D\u00e9cor "), QString("Specialty Crafts")},
        std::pair{category("category empty", ""), QString("Specialty Crafts")},
        std::pair{status("status capitalised", "Approved"), QString("draft")},
        std::pair{status("status unknown", "pending"), QString("draft")},
        std::pair{status("status exact", "published"), QString("published")},
        std::pair{skill("skill as its display name", "Intermediate"), QString("beginner")},
        std::pair{skill("skill empty", ""), QString("beginner")},
        std::pair{skill("skill exact", "confidentBeginner"), QString("confidentBeginner")},
        std::pair{potential("potential empty", ""), QString("medium")},
        std::pair{potential("potential exact", "high"), QString("high")}));

TEST(TemplateLibraryEnumerations, JobStatusAndMasterViewsFallBackLikeTheOthers)
{
    // The lookup finds no case for the capitalised text; enumValueOr() below answers the same text
    // with the fallback it is given.
    EXPECT_FALSE(fromRawValue<TemplateGenerationJobStatus>("Queued"));
    EXPECT_EQ(enumValueOr(QStringLiteral("Queued"), TemplateGenerationJobStatus::queued),
              TemplateGenerationJobStatus::queued);

    // Nothing has been set yet, so both views have to answer with their fallbacks.
    TemplateMasterRecord master;
    EXPECT_EQ(master.category(), CraftTemplateCategory::specialtyCrafts);
    EXPECT_EQ(master.status(), CraftTemplateStatus::draft);
    master.setCategoryRawValue(decomposedHomeDecor);
    EXPECT_EQ(master.category(), CraftTemplateCategory::homeDecor);
    // The category was recognised, yet the text keeps its combining accent: matching does not
    // rewrite it to the usual spelling.
    EXPECT_EQ(master.categoryRawValue(), decomposedHomeDecor);
}

// Category and master records.

TEST(TemplateLibraryRecords, DisplayNumbersHaveAtLeastThreeDigits)
{
    // Three is a minimum width and not a limit: 7 is padded to "007", while 1234 keeps all four
    // digits.
    const std::vector<std::pair<std::int64_t, QString>> cases{
        {7, "007"}, {42, "042"}, {500, "500"}, {1234, "1234"}, {0, "000"}};
    for (const auto& [number, expected] : cases) {
        TemplateMasterRecord master;
        master.setTemplateNumber(number);
        EXPECT_EQ(master.displayNumber(), expected) << number;
    }
}

TEST(TemplateLibraryRecords, ACategoryRowTakesItsNameAndCountFromTheCategory)
{
    // The constructor is given no name and no count, so both have to come from the category. With
    // an order of 1 against a count of 70, a mix-up of the two would show, which the last category
    // with 10 and 10 could not reveal.
    const TemplateCategoryRecord first(QUuid::createUuid(), CraftTemplateCategory::homeDecor, 1, libraryClockTime(),
                                       libraryClockTime());
    EXPECT_EQ(first.name(), "Home D\u00e9cor");
    EXPECT_EQ(first.requiredTemplateCount(), 70);
    EXPECT_EQ(first.displayOrder(), 1);
    const TemplateCategoryRecord last(QUuid::createUuid(), CraftTemplateCategory::specialtyCrafts, 10,
                                      libraryClockTime(), libraryClockTime());
    EXPECT_EQ(last.requiredTemplateCount(), 10);
}

// The document's JSON.

TEST(DetailedTemplateDocument, TheEmptyDocumentIsWrittenAsTheFixtureAndReadsBack)
{
    const QByteArray json = DetailedCraftTemplateContent::empty().toJson();
    // Trimmed because the fixture may end in a line break, which the document does not have.
    // Otherwise every byte counts, key order included.
    EXPECT_EQ(json, libraryFixture("empty-document.json").trimmed());
    const std::optional<JsonValue> parsed = Json::parse(json);
    ASSERT_TRUE(parsed);
    // A field added to the document changes this number as well as the fixture.
    EXPECT_EQ(parsed->size(), 25);
    const JsonValue* design = parsed->member(u"finishedDesign");
    ASSERT_TRUE(design);
    EXPECT_EQ(design->size(), 12);
    // An optional compared with a document is equal only if it holds one, so an unreadable result
    // fails here too.
    EXPECT_EQ(DetailedCraftTemplateContent::fromJson(json), DetailedCraftTemplateContent::empty());

    const DetailedCraftTemplateContent& empty = DetailedCraftTemplateContent::empty();
    // The empty document is not all zeros and blanks. These defaults are part of it, and they are
    // also what a reader gets in place of unreadable content.
    EXPECT_EQ(empty.pricing.hourlyLaborValue, Decimal(25));
    EXPECT_EQ(empty.packaging.shippingDifficulty, ShippingDifficulty::easy);
    EXPECT_TRUE(empty.editableDesignPrompt.transparentBackground);
    EXPECT_EQ(empty.colorPalette.textColor.hex, "#111111");
    EXPECT_EQ(empty.colorPalette.primaryColor.hex, "#000000");
    EXPECT_EQ(empty.mockupPrompt.aspectRatio, "4:3");
}

TEST(DetailedTemplateDocument, AGeneratedDocumentIsWrittenAsTheFixture)
{
    // Compact, keys in declared order, decimals as canonical text (the margin with 34
    // digits), "/" written "\/".
    const auto record = firstDetailedTemplate();
    EXPECT_EQ(record->contentData(), libraryFixture("KWLX-001-content.json").trimmed());
    // The closing comma is part of the search, so the number must end there. A double holds about
    // 17 significant digits, so a margin that passed through floating point would fail.
    EXPECT_TRUE(record->contentData().contains("\"estimatedGrossMargin\":2.555555555555555555555555555555556,"));
    EXPECT_TRUE(record->contentData().contains("dishwasher\\/microwave"));
}

TEST(DetailedTemplateDocument, EveryFieldOfEverySectionSurvivesARoundTrip)
{
    // Works on its own document, taken from a generated one so that the lists have elements to
    // change.
    DetailedCraftTemplateContent document = firstDetailedTemplate()->content();
    // What the generator leaves empty or false, filled here so that a field the JSON
    // form forgot would show.
    document.productionSteps[0].imageReference = "step-1.png";
    document.productionSteps[0].videoReference = "step-1.mp4";
    // The address brings slashes, "?" and "&" into a text; only the slash is written in a special
    // form.
    document.materials[0].affiliateProductUrl = "https://example.com/blank?id=1&size=12";
    document.personalizationFields[0].defaultValue = "Caf\u00e9 \"Nord\"";
    // The order value does not have to be unique: reading must not sort or merge such fields.
    document.personalizationFields[1].displayOrder = 1; // equal orders are both kept, in their order
    document.designComponents[1].scoreLineType = "dashed";
    document.designComponents[1].engravingArea = "corner";
    document.designComponents[0].depth = dec("0.125");
    document.qualityChecklist[0].isCompleted = true;
    document.digitalFiles[0].attachmentReference = "files/KWLX-001.svg";
    document.digitalFiles.append(document.digitalFiles[0]); // a repeated id is kept
    document.packaging.shippingDifficulty = ShippingDifficulty::difficult;
    document.editableDesignPrompt.transparentBackground = false;
    // Negative quantities are not refused or changed by the JSON form.
    document.materials[1].quantity = dec("-1.5");
    document.machineSettings[0].testCutRequired = false;
    document.colorPalette.blackAndWhiteVersion.clear();

    const std::optional<DetailedCraftTemplateContent> read = DetailedCraftTemplateContent::fromJson(document.toJson());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, document);
    // Equality compares decimals by value, so the written texts are compared as well to catch a
    // number that changed only its spelling.
    EXPECT_EQ(read->toJson(), document.toJson());
    // Elements made in code get a new id; one that is read has to keep the id it was written with.
    EXPECT_EQ(read->digitalFiles[0].id, document.digitalFiles[0].id) << "an id read stays as stored";
}

TEST(DetailedTemplateDocument, ValuesKeepTheirMeaningNotTheirSpelling)
{
    // Decimals compare by value, so a trailing zero changes nothing.
    TemplateMaterialItem item;
    item.quantity = dec("1");
    // Copied and not made anew, so that the quantity is the only thing that can differ.
    TemplateMaterialItem same = item;
    same.quantity = dec("1.0");
    EXPECT_EQ(item, same);

    // Elements made without an id get different upper-case UUID texts.
    const TemplateProductionStep first;
    const TemplateProductionStep second;
    EXPECT_NE(first.id, second.id);
    // 32 hexadecimal digits and 4 hyphens; the form in braces would have 38 characters.
    EXPECT_EQ(first.id.size(), 36);
    EXPECT_EQ(first.id, first.id.toUpper());

    // Non-ASCII text is written as UTF-8; numbers read from their text.
    DetailedCraftTemplateContent document;
    document.overview = "Home D\u00e9cor \u2603";
    document.pricing.suggestedRetailPrice = 38;
    const QByteArray json = document.toJson();
    // The literal is split after \xA9 so that the "c" of "cor" is not taken into the escape. The
    // snowman U+2603 is the three bytes E2 98 83.
    EXPECT_TRUE(json.contains("\"overview\":\"Home D\xC3\xA9" "cor \xE2\x98\x83\""));
    // A whole number is written without a decimal point.
    EXPECT_TRUE(json.contains("\"suggestedRetailPrice\":38,"));
    EXPECT_EQ(DetailedCraftTemplateContent::fromJson(json), document);
}

TEST(DetailedTemplateDocument, KeysOfOtherNamesAreIgnoredAndKeyOrderDoesNotMatter)
{
    const QByteArray original = firstDetailedTemplate()->contentData();
    QByteArray extra = original;
    // Unknown keys are added at three depths: inside the packaging, inside a colour and at the
    // top. replace() changes nothing when its text is not found, so the searched texts have to
    // follow the fixture when it changes.
    extra.replace("{\"packagingMaterials\"", "{\"giftWrap\":true,\"packagingMaterials\"");
    extra.replace("{\"name\":\"Sage\"", "{\"swatch\":[1,2],\"name\":\"Sage\"");
    // Position 1 is just behind the opening brace.
    extra.insert(1, "\"notes\":null,");
    const std::optional<DetailedCraftTemplateContent> read = DetailedCraftTemplateContent::fromJson(extra);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toJson(), original) << "the extra keys are gone after writing again";

    // The top-level keys in reverse order.
    const JsonValue parsed = *Json::parse(original);
    JsonValue reversed = JsonValue::object();
    // Counts down with a signed type; with an unsigned one the condition i >= 0 would hold for
    // ever.
    for (qsizetype i = parsed.size() - 1; i >= 0; --i)
        reversed.insert(parsed.keys().at(i), parsed.items()[std::size_t(i)]);
    // read was shown above to hold a document, so equality also means that the reversed form could
    // be read.
    EXPECT_EQ(DetailedCraftTemplateContent::fromJson(Json::writeCompact(reversed)), read);
}

namespace {

// Each row spoils one place in a document that is otherwise readable, so the refusal can only come
// from that place.
struct UnreadableCase {
    const char* what;
    const char* find; // replaced once in the generated document's JSON
    // May be empty, which removes the text found. Rows that remove a member take one of its commas
    // along, to leave valid JSON.
    const char* replaceWith;
};

void PrintTo(const UnreadableCase& c, std::ostream* out)
{
    *out << c.what;
}

class UnreadableDocuments : public ::testing::TestWithParam<UnreadableCase> { };

} // namespace

TEST_P(UnreadableDocuments, ReadAsTheEmptyDocumentAndStayAsStored)
{
    const UnreadableCase& c = GetParam();
    const auto record = firstDetailedTemplate();
    QByteArray data = record->contentData();
    // Finds the first occurrence, and the replacement goes by position. Replacing by text would
    // change every occurrence, and more than one value would be wrong.
    const qsizetype at = data.indexOf(c.find);
    ASSERT_GE(at, 0) << "the fixture no longer holds " << c.find;
    data.replace(at, qsizetype(qstrlen(c.find)), c.replaceWith);
    // Without this a row with a slip in its replacement would pass for the wrong reason, as broken
    // JSON is refused anyway.
    ASSERT_TRUE(Json::parse(data)) << "still JSON: only the one value is wrong";

    EXPECT_FALSE(DetailedCraftTemplateContent::fromJson(data));
    record->setContentData(data);
    // readContent() tells that nothing could be read, while content() on the next line puts the
    // empty document in its place. A caller that must know the difference needs the first.
    EXPECT_FALSE(record->readContent());
    EXPECT_EQ(record->content(), DetailedCraftTemplateContent::empty()) << "all or nothing, never a part";
    EXPECT_EQ(record->contentData(), data) << "reading writes nothing back";
}

// Where a list or section is replaced by null or another type, its old value moves to a key named
// "old" so that the text stays valid JSON. 9223372036854775808 is 2^63, one more than a signed
// 64-bit number holds. A step whose id is missing is refused and not given a new id.
INSTANTIATE_TEST_SUITE_P(
    TemplateLibraryJson, UnreadableDocuments,
    ::testing::Values(
        UnreadableCase{"material without its affiliate address", "\"affiliateProductUrl\":\"\",", ""},
        UnreadableCase{"tool category as its case name", "\"Measuring Tools\"", "\"measuringTools\""},
        UnreadableCase{"tool category in lower case", "\"toolCategory\":\"Cricut\"", "\"toolCategory\":\"cricut\""},
        UnreadableCase{"passes as a number", "\"passes\":\"1 test pass, add passes only after scrap test\"",
                       "\"passes\":1"},
        UnreadableCase{"no digital files", ",\"digitalFiles\":[", ",\"digitalFilesOld\":["},
        UnreadableCase{"digital files null", "\"digitalFiles\":[", "\"digitalFiles\":null,\"old\":["},
        UnreadableCase{"safety flag no case has", "\"safetyFlags\":[\"sharpBladeWarning\"",
                       "\"safetyFlags\":[\"sharpBlade\""},
        UnreadableCase{"cost as a string", "\"estimatedCost\":10,", "\"estimatedCost\":\"10\","},
        UnreadableCase{"layer number not whole", "\"layerNumber\":1,", "\"layerNumber\":1.5,"},
        UnreadableCase{"layer number beyond 64 bits", "\"layerNumber\":1,", "\"layerNumber\":9223372036854775808,"},
        UnreadableCase{"Boolean as a number", "\"isRequired\":true", "\"isRequired\":1"},
        UnreadableCase{"step without its id", "{\"id\":\"000003EC", "{\"stepId\":\"000003EC"},
        UnreadableCase{"file type in lower case", "\"Cut-Ready Format\"]", "\"cut-ready format\"]"},
        UnreadableCase{"pricing without its minimum price", ",\"minimumSellingPrice\":54.8125", ""},
        UnreadableCase{"colour code as a number", "\"hex\":\"#7D927D\"", "\"hex\":7"},
        UnreadableCase{"component action no case has", "\"productionAction\":\"cut\"", "\"productionAction\":\"Cut\""},
        UnreadableCase{"a section of another type", "\"assembly\":{", "\"assembly\":[],\"old\":{"}));

TEST(DetailedTemplateDocument, DataThatIsNoDocumentObjectIsUnreadable)
{
    // From no bytes at all to an object with a single correct field: one good key is not enough,
    // since the other sections are missing.
    for (const QByteArray& data : {QByteArray(), QByteArray("[]"), QByteArray("null"), QByteArray("{\"overview\":\"x\"}"),
                                   QByteArray("not json")}) {
        CraftTemplate record;
        record.setContentData(data);
        EXPECT_FALSE(record.readContent()) << data.constData();
        EXPECT_EQ(record.content(), DetailedCraftTemplateContent::empty()) << data.constData();
    }
}

// The detailed template record.

namespace {

// Only the two amounts vary. No profit is passed, so the record has to work it out, and the
// closing nullopt leaves the time of the last validation absent.
std::unique_ptr<CraftTemplate> makeTemplate(const char* materialCost, const char* price)
{
    return std::make_unique<CraftTemplate>(
        QUuid::createUuid(), "KWLX-001", 1, "KWLX-001", "Modern Entryway Welcome Sign", CraftTemplateCategory::homeDecor,
        "Entryway", "Entryway", "housewarming", CraftSkillLevel::confidentBeginner, 45, dec(materialCost), dec(price),
        CommercialSellingPotential::medium, CraftTemplateStatus::approved, true, false, false,
        DetailedCraftTemplateContent::empty(), libraryClockTime(), libraryClockTime(), "system", 1, "seed",
        std::nullopt);
}

} // namespace

TEST(CraftTemplateRecord, StoresTheGrossProfitUnroundedAndTheRawTexts)
{
    EXPECT_EQ(makeTemplate("12.5", "10")->estimatedGrossProfit(), dec("-2.5"));
    EXPECT_EQ(makeTemplate("10.005", "20")->estimatedGrossProfit(), dec("9.995"));

    const auto record = makeTemplate("10", "45");
    EXPECT_EQ(record->categoryRawValue(), "Home D\u00e9cor");
    EXPECT_EQ(record->skillLevelRawValue(), "confidentBeginner");
    EXPECT_EQ(record->skillLevel(), CraftSkillLevel::confidentBeginner);
    EXPECT_EQ(record->status(), CraftTemplateStatus::approved);
    EXPECT_FALSE(record->lastValidatedAt());
    EXPECT_EQ(record->content(), DetailedCraftTemplateContent::empty());
}

TEST(CraftTemplateRecord, WritingTheSameDocumentAgainStillMovesUpdatedAt)
{
    const auto record = firstDetailedTemplate();
    const QByteArray before = record->contentData();
    const QDateTime later = libraryClockTime().addSecs(90);
    // The content goes back in unchanged, with a clock 90 seconds on. The bytes stay the same and
    // only the stamp moves, so updatedAt tells of a write and not of a difference.
    record->setContent(record->content(), [&] { return later; });
    EXPECT_EQ(record->contentData(), before);
    EXPECT_EQ(record->updatedAt(), later);
    EXPECT_EQ(record->createdAt(), libraryClockTime());
}

// In the store.

using TemplateLibraryStore = StoreFixture;

TEST_F(TemplateLibraryStore, RecordsComeBackAsStoredAndUniqueIdentifiersAreRefused)
{
    std::unique_ptr<CraftTemplate> detailed = firstDetailedTemplate();
    // Copied before the record is moved into the store; after the move the pointer is empty.
    const QByteArray content = detailed->contentData();
    store->insert(std::move(detailed));
    store->insert(std::make_unique<TemplateCategoryRecord>(QUuid::createUuid(), CraftTemplateCategory::homeDecor, 1,
                                                           libraryClockTime(), libraryClockTime()));
    auto master = makeMaster(7, decomposedHomeDecor, "laser engraving");
    store->insert(std::move(master));
    // What follows is read from the file, so the comparisons cover storage and not just the
    // objects made above.
    reopen();

    const CraftTemplate* stored = store->first<CraftTemplate>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->contentData(), content);
    EXPECT_EQ(stored->lastValidatedAt(), libraryClockTime());
    // value() throws if the bytes cannot be read, so two unreadable contents could not pass as
    // equal.
    EXPECT_EQ(stored->content(), DetailedCraftTemplateContent::fromJson(content).value());
    const TemplateMasterRecord* storedMaster = store->first<TemplateMasterRecord>();
    ASSERT_TRUE(storedMaster);
    EXPECT_EQ(storedMaster->categoryRawValue(), decomposedHomeDecor) << "stored as given";
    EXPECT_FALSE(storedMaster->lastViewedAt());
    EXPECT_EQ(store->first<TemplateCategoryRecord>()->name(), "Home D\u00e9cor");

    std::unique_ptr<CraftTemplate> again = firstDetailedTemplate();
    // A new record id, so the refusal has to come from another identifier that the two templates
    // share.
    again->setId(QUuid::createUuid());
    EXPECT_THROW(store->insert(std::move(again)), StoreError);
    // The number 7 is taken, and a different category does not make it free.
    EXPECT_THROW(store->insert(makeMaster(7, "Kids and Babies", "")), StoreError);
    // A new id and another display order; only the category and the two times repeat the row
    // stored above.
    EXPECT_THROW(store->insert(std::make_unique<TemplateCategoryRecord>(QUuid::createUuid(),
                                                                        CraftTemplateCategory::homeDecor, 2,
                                                                        libraryClockTime(), libraryClockTime())),
                 StoreError);
}

TEST_F(TemplateLibraryStore, ReadingUnreadableContentLeavesTheStoreUnchanged)
{
    CraftTemplate* record = store->insert(firstDetailedTemplate());
    // Well-formed JSON that lacks nearly all sections, so it is stored but cannot be read as a
    // document.
    record->setContentData("{\"overview\":\"only this\"}");
    reopen();
    const CraftTemplate* stored = store->first<CraftTemplate>();
    EXPECT_EQ(stored->content(), DetailedCraftTemplateContent::empty());
    EXPECT_FALSE(stored->readContent());
    // Asked after both ways of reading: falling back to the empty document must not mark the
    // record as changed, or the next save could overwrite the stored text.
    EXPECT_FALSE(store->hasChanges());
    EXPECT_EQ(stored->contentData(), "{\"overview\":\"only this\"}");
}

TEST_F(TemplateLibraryStore, AStoreOfThePreviousVersionGainsTheLibraryTablesAndKeepsItsRecords)
{
    addCustomer("Ada");
    ASSERT_TRUE(store->save());
    // Closed so that the file can be altered directly below.
    store.reset();
    // What version 3, the last before the library, wrote: everything but its three tables.
    const int previous = 3;
    // Dropping the tables and setting the version belong together: the version in the file is what
    // shows that an upgrade is due.
    runOnFile(storePath(), QStringLiteral("DROP TABLE TemplateCategoryRecord; DROP TABLE TemplateMasterRecord; "
                                          "DROP TABLE CraftTemplate; PRAGMA user_version = %1")
                               .arg(previous));

    open();
    EXPECT_EQ(store->count<Customer>(), 1);
    // Seeds after the upgrade, which shows that the new tables exist and also take records.
    fixedSeeder().seedIfNeeded(*store, {}, {}, {});
    // The counts below are then those of the file and not of records held in memory.
    reopen();
    EXPECT_EQ(store->count<Customer>(), 1);
    EXPECT_EQ(store->count<TemplateCategoryRecord>(), 10);
    EXPECT_EQ(store->count<TemplateMasterRecord>(), 500);
    EXPECT_EQ(store->count<CraftTemplate>(), 10);
    store.reset();
    EXPECT_EQ(textOnFile(storePath(), "PRAGMA user_version").toInt(), WendlebrookSchema::models().version);
    // The upgrade leaves a copy of the file as it was, beside the store under this name.
    const QString copy = storePath() + ".before-upgrade";
    // Asks SQLite's own list of tables, because a query on CraftTemplate itself would be an error
    // in the copy. "0" shows that the copy was taken before the tables were added.
    EXPECT_EQ(textOnFile(copy, "SELECT count(*) FROM sqlite_master WHERE name = 'CraftTemplate'"), "0");
    EXPECT_EQ(textOnFile(copy, "SELECT name FROM Customer"), "Ada");
}
