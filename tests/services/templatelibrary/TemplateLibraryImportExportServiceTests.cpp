// The library's text exports: the compact record and its JSON (written and checked
// when pasted), the master CSV and the project packet.

#include "services/templatelibrary/TemplateLibraryImportExportService.h"
#include "support/TemplateLibraryFixture.h"

#include "core/Json.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

// The tests drive the export service with templates and masters built in memory and compare its
// output with whole expected strings, so a change of spacing, key order or rounding shows up as a
// failure. Compact data goes from a detailed template through compactRecord and exportCompactJSON
// to text, and importCompactJSON turns that text back into an equal record. The paste tests start
// from one valid text, spoil it and check the exception raised. The CSV and packet tests only go
// outwards, from records to text. PrintTo stays outside the unnamed namespace so that googletest
// can find it by argument lookup and print failed comparisons as JSON.
void PrintTo(const CompactTemplateRecord& record, std::ostream* os)
{
    *os << Json::writeCompact(JsonFields::encode(record)).toStdString();
}

namespace {

using Service = TemplateLibraryImportExportService;

// The parse result is dereferenced unchecked, so the text must be valid canonical decimal text.
// Passing text instead of a double keeps fractions such as 0.333 exact.
Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// Quantity and cost go through dec, so both must be canonical decimal text. Fields not named here
// keep the defaults of TemplateMaterialItem.
TemplateMaterialItem material(const QString& name, const char* quantity, const QString& unit, const char* cost)
{
    TemplateMaterialItem item;
    item.materialName = name;
    item.quantity = dec(quantity);
    item.unit = unit;
    item.estimatedCost = dec(cost);
    return item;
}

// The number is passed in and not taken from the position in a list, which lets the packet test
// give steps out of order and use the same number twice.
TemplateProductionStep step(std::int64_t number, const QString& title, const QString& instruction)
{
    TemplateProductionStep made;
    made.stepNumber = number;
    made.title = title;
    made.instruction = instruction;
    return made;
}

// A document with something in every list the compact record reads.
DetailedCraftTemplateContent listedContent()
{
    DetailedCraftTemplateContent content;
    content.productListing.searchKeywords = {"welcome sign", "porch decor"};
    // "gift" is the one tag without "season" in it, so it alone must drop out. The two equal
    // "Seasonal" entries show whether repeats are merged.
    content.productListing.marketplaceTags = {"SEASONAL DECOR", "gift", "off-season", "Seasonal", "Seasonal"};
    // Order matters: the first material becomes the primary material of the compact record.
    content.materials = {material("Birch plywood", "1", "sheet", "8"), material("Vinyl", "2", "sheet", "2")};
    TemplateToolItem cutter;
    cutter.toolName = "Cricut Maker";
    cutter.toolCategory = CraftEquipmentCategory::cricut;
    TemplateToolItem brush;
    brush.toolName = "Foam brush";
    // A hand tool stands beside the cutter to show that the tool list is not filtered by category
    // on its way into requiredMachine.
    brush.toolCategory = CraftEquipmentCategory::handTools;
    content.tools = {cutter, brush};
    TemplatePersonalizationField name;
    name.label = "Family name";
    content.personalizationFields = {name};
    content.dimensions.finishedWidth = dec("12.5");
    content.dimensions.finishedHeight = dec("24");
    TemplateDigitalFileReference svg;
    svg.fileType = TemplateDigitalFileType::svg;
    TemplateDigitalFileReference cutReady;
    cutReady.fileType = TemplateDigitalFileType::cutReady;
    // The svg reference is listed twice, on both sides of the cut-ready one, so that merging or
    // sorting the file types would change the result.
    content.digitalFiles = {svg, cutReady, svg};
    content.safetyFlags = {TemplateSafetyFlag::sharpBladeWarning, TemplateSafetyFlag::ventilationRequired};
    return content;
}

} // namespace

// The compact record.

TEST(CompactTemplateRecord, TakesTheListsOfTheDocumentAndTheRestFromTheRecord)
{
    // Expected values that listedContent does not set, such as the 90 minutes and the price of 30,
    // come from the defaults of makeDetailedTemplate.
    const auto detailed = makeDetailedTemplate(listedContent());
    const CompactTemplateRecord record = detailed->compactRecord();
    EXPECT_EQ(record.templateId, "KWLX-001-D");
    EXPECT_EQ(record.category, "Home D\u00e9cor");
    EXPECT_EQ(record.skillLevel, "intermediate");
    EXPECT_EQ(record.completionMinutes, 90);
    // This is the record's own cost. Summing the materials as 1 x 8 + 2 x 2 gives 12 as well, but
    // the next test still reads 12 after its document has become unreadable.
    EXPECT_EQ(record.materialCost, Decimal(12));
    EXPECT_EQ(record.suggestedPrice, Decimal(30));
    EXPECT_EQ(record.keywords, QStringList({"welcome sign", "porch decor"}));
    EXPECT_EQ(record.primaryMaterial, "Birch plywood");
    // Tools are given by name in document order, and the foam brush is included although its
    // category is handTools.
    EXPECT_EQ(record.requiredMachine, QStringList({"Cricut Maker", "Foam brush"}));
    EXPECT_EQ(record.personalizationFields, QStringList({"Family name"}));
    EXPECT_EQ(record.finishedWidth, dec("12.5"));
    EXPECT_EQ(record.commercialPotential, "high");
    // "season" anywhere, any case, in order, repeats kept.
    EXPECT_EQ(record.seasonalTags, QStringList({"SEASONAL DECOR", "off-season", "Seasonal", "Seasonal"}));
    // File types are written as display labels, such as "Cut-Ready Format" for cutReady, while the
    // safety flags below keep their identifier-like texts.
    EXPECT_EQ(record.fileTypes, QStringList({"SVG", "Cut-Ready Format", "SVG"}));
    EXPECT_EQ(record.safetyFlags, QStringList({"sharpBladeWarning", "ventilationRequired"}));
}

TEST(CompactTemplateRecord, UnreadableContentAndUnknownTextsStillGiveAllEighteenKeys)
{
    const auto detailed = makeDetailedTemplate(listedContent(), "KWLX-009-D", "KWLX-009", "Odd");
    // Replacing the stored document with text that cannot be parsed takes away all that
    // listedContent supplied. The lists then come out empty and the two sizes as 0, while values
    // held on the record itself, such as the cost and the subcategory, survive.
    detailed->setContentData("not a document");
    // None of these three texts matches a known case. Each falls back instead of failing: the
    // category to "Specialty Crafts", the skill level to "beginner" and the potential to "medium".
    detailed->setCategoryRawValue("Crafts");
    detailed->setSkillLevelRawValue("Expert");
    detailed->setCommercialPotentialRawValue("huge");
    const QString json = Service::exportCompactJSON(*detailed);
    // The whole layout is fixed here: keys in alphabetical order, a space on both sides of the
    // colon, a two-space indent, and no newline after the closing brace. An empty list is written
    // as an opening bracket, an empty line and a closing bracket. Empty values are still written
    // out, so a reader finds the same keys in each export.
    EXPECT_EQ(json, "{\n"
                    "  \"category\" : \"Specialty Crafts\",\n"
                    "  \"commercial_potential\" : \"medium\",\n"
                    "  \"completion_minutes\" : 90,\n"
                    "  \"file_types\" : [\n\n  ],\n"
                    "  \"finished_height\" : 0,\n"
                    "  \"finished_width\" : 0,\n"
                    "  \"keywords\" : [\n\n  ],\n"
                    "  \"material_cost\" : 12,\n"
                    "  \"personalization_fields\" : [\n\n  ],\n"
                    "  \"primary_material\" : \"\",\n"
                    "  \"required_machine\" : [\n\n  ],\n"
                    "  \"safety_flags\" : [\n\n  ],\n"
                    "  \"seasonal_tags\" : [\n\n  ],\n"
                    "  \"skill_level\" : \"beginner\",\n"
                    "  \"subcategory\" : \"Entryway\",\n"
                    "  \"suggested_price\" : 30,\n"
                    "  \"template_id\" : \"KWLX-009-D\",\n"
                    "  \"title\" : \"Odd\"\n"
                    "}");
}

TEST(CompactTemplateRecord, TheExportOfAGeneratedTemplateIsTheFixtureAndReadsBack)
{
    const auto detailed = firstDetailedTemplate();
    const QString json = Service::exportCompactJSON(*detailed);
    // Comparing UTF-8 bytes makes whitespace, escapes and key order count. A deliberate change to
    // the layout therefore needs the fixture file changed along with it.
    EXPECT_EQ(json.toUtf8(), libraryFixture("KWLX-001-compact.json"));
    EXPECT_EQ(Service::importCompactJSON(json), detailed->compactRecord());
}

TEST(CompactTemplateRecord, ASlashIsEscapedAndReadsBackUnchanged)
{
    DetailedCraftTemplateContent content = listedContent();
    // The keyword puts a slash inside a list, and the title puts one beside quotation marks, so
    // escaping is checked for list elements as well as for plain members.
    content.productListing.searchKeywords = {"mr/mrs"};
    const auto detailed = makeDetailedTemplate(content, "KWLX-002-D", "KWLX-002", "Mr/Mrs \"Est.\" Sign");
    const QString json = Service::exportCompactJSON(*detailed);
    // The end of the text can be checked because "title" sorts last among the keys and nothing
    // follows the closing brace.
    EXPECT_TRUE(json.endsWith("\"title\" : \"Mr\\/Mrs \\\"Est.\\\" Sign\"\n}")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"keywords\" : [\n    \"mr\\/mrs\"\n  ],")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"category\" : \"Home D\u00e9cor\""));
    const CompactTemplateRecord back = Service::importCompactJSON(json);
    EXPECT_EQ(back.title, "Mr/Mrs \"Est.\" Sign");
    EXPECT_EQ(back, detailed->compactRecord());
}

// Pasted compact JSON.

namespace {

// The typographic apostrophes are part of the expected message. This text goes with missingValue
// and the next with incorrectFormat. Both are compared through fromUtf8.
const char* const missing = "The data couldn\u2019t be read because it is missing.";
const char* const wrongFormat = "The data couldn\u2019t be read because it isn\u2019t in the correct format.";

// A valid compact record as pasted text, with one key replaced (or, with an empty
// value, removed).
QString pasted(const QString& key = QString(), const QString& value = QString())
{
    // The member pattern further down depends on how this text is written: no space around the
    // colons, no list inside a list and no escaped quotation mark in a string. Keep to that when
    // adding members.
    QString text = QStringLiteral(
        R"({"template_id":"KWLX-001","title":"Sign","category":"Anything","subcategory":"","keywords":[],)"
        R"("skill_level":"","completion_minutes":45,"material_cost":2.5,"suggested_price":20,)"
        R"("primary_material":"","required_machine":["Cricut"],"personalization_fields":[],)"
        R"("finished_width":8,"finished_height":10,"commercial_potential":"","seasonal_tags":[],)"
        R"("file_types":[],"safety_flags":[]})");
    if (key.isEmpty())
        return text;
    // The pattern finds the quoted key, its colon and then one of three value forms: a list up to
    // the first closing bracket, a string up to the next quotation mark, or a bare value up to a
    // comma or brace. For completion_minutes it captures "completion_minutes":45 without the comma
    // behind it.
    const QRegularExpression member(QStringLiteral("\"%1\":(\\[[^\\]]*\\]|\"[^\"]*\"|[^,}]*)").arg(key));
    const QRegularExpressionMatch match = member.match(text);
    // A misspelt key is reported here. EXPECT is needed because the ASSERT macros return without a
    // value and so cannot be used in a function that returns a QString.
    EXPECT_TRUE(match.hasMatch()) << key.toStdString();
    if (value.isEmpty()) {
        // The member and the comma that parts it from its neighbour.
        const bool last = text.at(match.capturedEnd()) == u'}';
        // The last member has no comma behind it, so the one in front must go. Removing
        // safety_flags leaves "file_types":[]} at the end, where a comma left before the brace
        // would make the text invalid JSON and turn a missing key into a format error.
        const qsizetype start = match.capturedStart() - (last ? 1 : 0);
        // The end is exclusive. For a member that is not last it moves one past the match to take
        // in the comma that follows.
        const qsizetype end = match.capturedEnd() + (last ? 0 : 1);
        return text.remove(start, end - start);
    }
    // The value is inserted as raw JSON, so callers bring their own quotation marks: "45" in
    // quotes becomes a string and 45.5 a number. Passing key and value to one arg call fills both
    // places in a single pass, so a percent sign in the key cannot be taken for a placeholder.
    return text.replace(match.capturedStart(), match.capturedLength(), QStringLiteral("\"%1\":%2").arg(key, value));
}

} // namespace

TEST(CompactJsonImport, AcceptsAnyValuesOfTheRightTypesAndIgnoresOtherKeys)
{
    CompactTemplateRecord record = Service::importCompactJSON(pasted());
    // "Anything" is not replaced by a fallback category. Import checks types and presence, not
    // whether a text names a known case.
    EXPECT_EQ(record.category, "Anything");
    EXPECT_EQ(record.materialCost, dec("2.5"));
    EXPECT_EQ(record.requiredMachine, QStringList({"Cricut"}));
    // The base text has a single opening brace, so replace inserts the extra members exactly once,
    // at the front. A null under an unknown key does no harm, and whitespace around the object is
    // accepted.
    record = Service::importCompactJSON(" \n" + pasted().replace("{", R"({"note":null,"extra":[1,{}],)") + "\n ");
    EXPECT_EQ(record.templateId, "KWLX-001");
    // Whether a number is whole is judged by its value and not its spelling: 45.0 is read as 45,
    // while 45.5 is among the refused cases below.
    EXPECT_EQ(Service::importCompactJSON(pasted("completion_minutes", "45.0")).completionMinutes, 45);
}

// One refused text with the error it must raise. The text is a QString and not a char pointer
// because one case holds a lone surrogate, which has no UTF-8 form.
struct RefusedPaste {
    const char* name;
    QString text;
    TemplateLibraryImportError::Kind kind;
    const char* description;
};

// What CTest names the case by.
void PrintTo(const RefusedPaste& c, std::ostream* out)
{
    *out << c.name;
}

// The fixture has no state of its own; it only carries the parameter.
class RefusedPastes : public ::testing::TestWithParam<RefusedPaste> {};

TEST_P(RefusedPastes, AreRefusedWithTheirDescription)
{
    const RefusedPaste& c = GetParam();
    try {
        Service::importCompactJSON(c.text);
        // Reached only when the import returns normally. An exception of another type is not
        // caught below, and googletest reports it as a failure of that case.
        ADD_FAILURE() << "accepted";
    } catch (const TemplateLibraryImportError& error) {
        // Kind and description are checked separately, because callers can tell errors apart by
        // the one and show the other.
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_EQ(error.errorDescription(), QString::fromUtf8(c.description));
    }
}

using Kind = TemplateLibraryImportError::Kind;

// Null counts as missing wherever it stands: as a member, inside a list or as the whole text. A
// value of another type is a format error even if it could be converted, as with "45" for minutes,
// and so is text that is not JSON at all. The surrogate case has its own kind because 0xD800
// without its partner cannot be encoded as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    CompactJsonImport, RefusedPastes,
    ::testing::Values(
        RefusedPaste{"MissingKey", pasted("safety_flags", ""), Kind::missingValue, missing},
        RefusedPaste{"NullValue", pasted("title", "null"), Kind::missingValue, missing},
        RefusedPaste{"NullInAList", pasted("keywords", R"(["a",null])"), Kind::missingValue, missing},
        RefusedPaste{"MinutesAsText", pasted("completion_minutes", R"("45")"), Kind::incorrectFormat, wrongFormat},
        RefusedPaste{"MinutesNotWhole", pasted("completion_minutes", "45.5"), Kind::incorrectFormat, wrongFormat},
        RefusedPaste{"PriceAsText", pasted("suggested_price", R"("20")"), Kind::incorrectFormat, wrongFormat},
        RefusedPaste{"ListAsText", pasted("file_types", R"("SVG")"), Kind::incorrectFormat, wrongFormat},
        RefusedPaste{"NumberInAList", pasted("keywords", "[1]"), Kind::incorrectFormat, wrongFormat},
        // Fields are read in their order: the wrong title comes before the missing flags.
        RefusedPaste{"FirstFaultDecides", pasted("safety_flags", "").replace(R"("Sign")", "7"), Kind::incorrectFormat,
                     wrongFormat},
        RefusedPaste{"TopLevelNull", " null ", Kind::missingValue, missing},
        RefusedPaste{"TopLevelArray", "[" + pasted() + "]", Kind::incorrectFormat, wrongFormat},
        RefusedPaste{"NotJson", "template_id: KWLX-001", Kind::incorrectFormat, wrongFormat},
        RefusedPaste{"Empty", "", Kind::incorrectFormat, wrongFormat},
        RefusedPaste{"LoneSurrogate", pasted("title", QStringLiteral("\"a") + QChar(0xD800) + "\""),
                     Kind::invalidEncoding, "The text could not be encoded as UTF-8."}));

// The master CSV.

TEST(MasterCsv, QuotesEveryFieldAndListsTheMastersInNumberOrder)
{
    std::vector<std::unique_ptr<TemplateMasterRecord>> masters;
    // The masters are added as 1000, 5, 42, so the expected order can come only from sorting in
    // the export.
    masters.push_back(makeMaster(1000, "Kids and Babies", "Cricut", "vinyl", "Big"));
    // This row holds the characters that make CSV quoting necessary: a comma in the machine, and
    // quotation marks and a line break in the title.
    masters.push_back(makeMaster(5, "Home D\u00e9cor", "Laser, CO2", "wood", "Say \"Hi\",\nthen leave"));
    masters.push_back(makeMaster(42, "No such category", "Press", "felt", "Odd"));
    // Status texts are matched by case, so "Approved" is unknown and the row reads "draft". The
    // category "No such category" falls back in the same way, to "Specialty Crafts".
    masters.back()->setStatusRawValue("Approved");
    const QString csv = Service::exportMasterCSV(pointersTo(masters));
    // The header is not quoted, but each field below it is. Quotation marks inside a field are
    // doubled, and the line break stays as it is within its quotes. Numbers are padded to three
    // digits, so 5 gives "005" and 1000 keeps its four. No newline follows the last row.
    EXPECT_EQ(csv, "template_number,template_id,title,category,subcategory,description,machine_or_method,"
                   "primary_material,intended_customer,status\n"
                   "\"005\",\"KWLX-005\",\"Say \"\"Hi\"\",\nthen leave\",\"Home D\u00e9cor\",\"Entryway\","
                   "\"A modern welcome sign.\",\"Laser, CO2\",\"wood\",\"homeowners\",\"approved\"\n"
                   "\"042\",\"KWLX-042\",\"Odd\",\"Specialty Crafts\",\"Entryway\",\"A modern welcome sign.\","
                   "\"Press\",\"felt\",\"homeowners\",\"draft\"\n"
                   "\"1000\",\"KWLX-1000\",\"Big\",\"Kids and Babies\",\"Entryway\",\"A modern welcome sign.\","
                   "\"Cricut\",\"vinyl\",\"homeowners\",\"approved\"");
    // Without masters the header alone is returned, again with no newline at the end.
    EXPECT_EQ(Service::exportMasterCSV({}), "template_number,template_id,title,category,subcategory,description,"
                                            "machine_or_method,primary_material,intended_customer,status");
}

// The project packet.

TEST(ProjectPacket, ListsMaterialsStepsInOrderPricesAndFlags)
{
    DetailedCraftTemplateContent content;
    content.overview = "A welcome sign. Cut and layered.";
    // The numbers exercise the formatting: 1.23456 is rounded to four places as 1.2346, 1234.5
    // gets a thousands separator and two decimals, and 0.333 becomes $0.33. The cost is printed as
    // stored and not multiplied by the quantity, so 2 sheets at 8 still read $8.00.
    content.materials = {material("Birch plywood", "2", "sheets", "8"), material("Vinyl", "0.5", "roll", "1234.5"),
                         material("Paint", "1.23456", "oz", "0.333")};
    // The steps arrive as 3, 1, 2, 1. Sorting must be stable: "Cut" and "Sand" share number 1 and
    // keep the order in which they were given.
    content.productionSteps = {step(3, "Weed", "Remove the waste."), step(1, "Cut", "Cut the board."),
                               step(2, "Paint", "Two coats."), step(1, "Sand", "Smooth edges.")};
    // Cost and profit are read from the document and not worked out from the record. The record's
    // cost is 12, yet the packet shows $14.25, and the profit stays $20.75 although 36.50 - 14.25
    // would be 22.25.
    content.pricing.totalProductionCost = dec("14.25");
    content.pricing.estimatedGrossProfit = dec("20.75");
    content.safetyFlags = {TemplateSafetyFlag::sharpBladeWarning, TemplateSafetyFlag::ventilationRequired};
    const auto detailed = makeDetailedTemplate(content, "KWLX-001-D", "KWLX-001", "Welcome Sign", Decimal(12), Decimal(35));
    detailed->setSuggestedRetailPrice(dec("36.5")); // the record's own price, not the document's
    EXPECT_EQ(Service::projectPacketText(*detailed), "Welcome Sign\n"
                                                     "Template ID: KWLX-001-D\n"
                                                     "\n"
                                                     "Overview\n"
                                                     "A welcome sign. Cut and layered.\n"
                                                     "\n"
                                                     "Materials\n"
                                                     "- Birch plywood: 2 sheets, est. $8.00\n"
                                                     "- Vinyl: 0.5 roll, est. $1,234.50\n"
                                                     "- Paint: 1.2346 oz, est. $0.33\n"
                                                     "\n"
                                                     "Production Instructions\n"
                                                     "1. Cut: Cut the board.\n"
                                                     "1. Sand: Smooth edges.\n"
                                                     "2. Paint: Two coats.\n"
                                                     "3. Weed: Remove the waste.\n"
                                                     "\n"
                                                     "Pricing\n"
                                                     "Suggested price: $36.50\n"
                                                     "Estimated cost: $14.25\n"
                                                     "Estimated gross profit: $20.75\n"
                                                     "\n"
                                                     "Safety\n"
                                                     "sharpBladeWarning, ventilationRequired");
}

TEST(ProjectPacket, EmptyListsLeaveOneEmptyLineAndAnUnreadableDocumentReadsAsEmpty)
{
    const auto detailed = makeDetailedTemplate(listedContent(), "KWLX-003-D", "KWLX-003", "Tag");
    // This replaces the filled document, so none of the materials, tools or flags from
    // listedContent may appear. Title, id and the price of $30.00 remain because the record holds
    // them.
    detailed->setContentData("{}");
    // An empty section keeps its heading and an empty body line, followed by the empty line that
    // parts it from the next. "Overview" is thus followed by three newlines in a row. The last
    // section has no separator after it, so the text ends with the newline behind "Safety".
    EXPECT_EQ(Service::projectPacketText(*detailed), "Tag\n"
                                                     "Template ID: KWLX-003-D\n"
                                                     "\n"
                                                     "Overview\n"
                                                     "\n"
                                                     "\n"
                                                     "Materials\n"
                                                     "\n"
                                                     "\n"
                                                     "Production Instructions\n"
                                                     "\n"
                                                     "\n"
                                                     "Pricing\n"
                                                     "Suggested price: $30.00\n"
                                                     "Estimated cost: $0.00\n"
                                                     "Estimated gross profit: $0.00\n"
                                                     "\n"
                                                     "Safety\n");
}
