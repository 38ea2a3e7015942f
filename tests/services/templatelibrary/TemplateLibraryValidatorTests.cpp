// The library's two quality checks: the master list as a whole and one detailed
// template, with their messages in check order.

#include "services/templatelibrary/TemplateLibraryValidator.h"
#include "support/TemplateLibraryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Parses a decimal literal for the cases below. The result is dereferenced without a check, so the
// text must be one that `fromCanonicalText` accepts; pass only literals such as "15.01" or
// "-0.01".
Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

} // namespace

// The master list.

TEST(MasterListValidation, AnEmptyListFailsEveryCountCheck)
{
    // No check stops the ones after it: an empty list yields thirteen messages, one for the total,
    // one for the numbering, ten for the categories and one for missing categories. The message
    // about unique IDs does not appear, since an empty list holds no repeat. The ten category
    // quotas add up to the required total of 500, so a change to one quota needs a matching change
    // elsewhere.
    const TemplateValidationReport report = TemplateLibraryValidator::validateMasterList({});
    EXPECT_FALSE(report.isValid());
    EXPECT_EQ(report.errors, QStringList({"Expected exactly 500 master templates; found 0.",
                                          "Template numbers must run continuously from 001 through 500.",
                                          "Home D\u00e9cor requires 70 templates; found 0.",
                                          "Holidays and Seasonal requires 90 templates; found 0.",
                                          "Weddings and Events requires 55 templates; found 0.",
                                          "Personalized Gifts requires 60 templates; found 0.",
                                          "Apparel and Wearables requires 60 templates; found 0.",
                                          "Kids and Babies requires 45 templates; found 0.",
                                          "Small Business Products requires 45 templates; found 0.",
                                          "Parties and Celebrations requires 40 templates; found 0.",
                                          "Organization and Labels requires 25 templates; found 0.",
                                          "Specialty Crafts requires 10 templates; found 0.",
                                          "One or more required categories are missing."}))
        << report.errors.join('|').toStdString();
    EXPECT_TRUE(report.warnings.isEmpty());
}

// One way to alter the seeded list. `change` edits the records in place, and `errors` is the
// complete expected list in check order; an empty list means that the altered library still
// passes.
struct MasterListCase {
    const char* name;
    std::function<void(std::vector<std::unique_ptr<TemplateMasterRecord>>&)> change;
    QStringList errors;
};

// What CTest names the case by.
void PrintTo(const MasterListCase& c, std::ostream* out)
{
    *out << c.name;
}

// Carries no state of its own. Each case generates its own records in the test body, so one case's
// change cannot reach another.
class MasterLists : public ::testing::TestWithParam<MasterListCase> {};

TEST_P(MasterLists, ReportTheirFaults)
{
    // The vector owns the records for the whole test, while the validator works on what
    // `pointersTo` makes from it. It must therefore stay alive and unmoved until the report is
    // back.
    auto masters = fixedSeeder().generateMasterRecords();
    GetParam().change(masters);
    const TemplateValidationReport report = TemplateLibraryValidator::validateMasterList(pointersTo(masters));
    EXPECT_EQ(report.errors, GetParam().errors);
    // The same warning is expected in every case, because the changes touch only order, number,
    // identifier or category and never the review notes. A seed change that adds or removes such a
    // note must update the 19 here.
    EXPECT_EQ(report.warnings, QStringList({"19 master concepts include similarity review notes."}));
}

// The indexes rely on the seeder returning records in number order. Giving m[1] number 1 leaves
// two 1s and no 2, and giving m[499] number 501 leaves no 500; the total stays 500 both times, so
// only the numbering message appears. Number and identifier are checked separately, so repeating
// one does not report the other. In the last case the text without the accent is unknown: Home
// Décor drops from 70 to 69 and Specialty Crafts rises from 10 to 11, again with the total
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    MasterListValidation, MasterLists,
    ::testing::Values(
        MasterListCase{"TheSeededLibraryPasses", [](auto&) {}, {}},
        MasterListCase{"OrderDoesNotMatter", [](auto& m) { std::swap(m[3], m[400]); }, {}},
        MasterListCase{"ARepeatedNumber",
                       [](auto& m) { m[1]->setTemplateNumber(1); },
                       {"Template numbers must run continuously from 001 through 500."}},
        MasterListCase{"ANumberBeyond500",
                       [](auto& m) { m[499]->setTemplateNumber(501); },
                       {"Template numbers must run continuously from 001 through 500."}},
        MasterListCase{"ARepeatedIdentifier",
                       [](auto& m) { m[1]->setTemplateId("KWLX-001"); },
                       {"Template IDs must be unique."}},
        // An unknown text counts as Specialty Crafts and is an eleventh category text.
        MasterListCase{"AnUnknownCategoryText",
                       [](auto& m) { m[0]->setCategoryRawValue("Home Decor"); },
                       {"Home D\u00e9cor requires 70 templates; found 69.",
                        "Specialty Crafts requires 10 templates; found 11.",
                        "One or more required categories are missing."}}));

// One detailed template.

TEST(DetailedTemplateValidation, AGeneratedTemplatePasses)
{
    // The temporary holding the template lives until this full statement ends, so the reference
    // stays valid during validation. This test is also the baseline for the cases below: since the
    // untouched template passes, their messages come from their own change.
    const TemplateValidationReport report = TemplateLibraryValidator::validateDetailedTemplate(*firstDetailedTemplate());
    EXPECT_TRUE(report.isValid()) << report.errors.join(' ').toStdString();
    EXPECT_TRUE(report.warnings.isEmpty());
}

// One edit to a valid detailed template and everything it should report. `change` receives both
// objects because identity, title and costs sit on the template, while the text, lists, colours
// and pricing sit in its content.
struct TemplateCase {
    const char* name;
    std::function<void(CraftTemplate&, DetailedCraftTemplateContent&)> change;
    QStringList errors;
    // Last and defaulted, so a case that expects no warning can leave it out.
    QStringList warnings = {};
};

// What CTest names the case by.
void PrintTo(const TemplateCase& c, std::ostream* out)
{
    *out << c.name;
}

// Only ties the cases to the test body, which builds a fresh template for each of them.
class DetailedTemplates : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(DetailedTemplates, ReportTheirFaults)
{
    const auto detailed = firstDetailedTemplate();
    // This is a copy, so editing it does not alter the template until it is set back.
    DetailedCraftTemplateContent content = detailed->content();
    GetParam().change(*detailed, content);
    // Must run after the change and before validation. Without it the validator would see the
    // generated content, and every case that edits only `content` would be tested against an
    // unchanged template.
    detailed->setContent(content);
    const TemplateValidationReport report = TemplateLibraryValidator::validateDetailedTemplate(*detailed);
    EXPECT_EQ(report.errors, GetParam().errors);
    EXPECT_EQ(report.warnings, GetParam().warnings);
    // Validity depends on errors alone: the case with a machine setting that needs no scrap test
    // gives a warning and is still valid.
    EXPECT_EQ(report.isValid(), GetParam().errors.isEmpty());
}

const char* const profitMismatch = "Gross profit does not match suggested price minus total production cost.";

// Sets the three amounts that the profit check compares, so a case does not depend on the
// generated prices. With 40 and 25 the expected profit is 15: 15.01 is off by 0.01 and passes,
// 14.98 is off by 0.02 and fails. With a price of 0 the check is skipped, although 0 minus 25 is
// far from 3.
void price(DetailedCraftTemplateContent& c, const char* retail, const char* cost, const char* profit)
{
    c.pricing.suggestedRetailPrice = dec(retail);
    c.pricing.totalProductionCost = dec(cost);
    c.pricing.estimatedGrossProfit = dec(profit);
}

// Sentences need text as well as full stops: "Fits any door" counts as too few, and so does "...".
// A material cost below zero or a suggested price of zero gives the same single message.
// Placeholder text is found in the title as well as the overview, and even inside a longer word
// such as "refillers". The claim check ignores a preceding "Not", and that case replaces the fifth
// bullet instead of adding one, so the bullet count stays right.
INSTANTIATE_TEST_SUITE_P(
    DetailedTemplateValidation, DetailedTemplates,
    ::testing::Values(
        TemplateCase{"BlankIdentityAndTitle",
                     [](CraftTemplate& t, auto&) {
                         // Spaces, tabs and line breaks alone count as blank, and both messages
                         // appear because a missing ID does not end the checks.
                         t.setTemplateId(" \n\t");
                         t.setTitle("  ");
                     },
                     {"Template ID is required.", "Title is required."}},
        TemplateCase{"TwoSentences", [](auto&, auto& c) { c.overview = "Fits any door. Personalised."; }, {}},
        TemplateCase{"OneSentence",
                     [](auto&, auto& c) { c.overview = "Fits any door"; },
                     {"Overview must contain at least two sentences."}},
        TemplateCase{"OnlyFullStops",
                     [](auto&, auto& c) { c.overview = "..."; },
                     {"Overview must contain at least two sentences."}},
        TemplateCase{"NegativeCost",
                     [](CraftTemplate& t, auto&) { t.setEstimatedMaterialCost(dec("-0.01")); },
                     {"Material cost and suggested price must be valid."}},
        TemplateCase{"ZeroPrice",
                     [](CraftTemplate& t, auto&) { t.setSuggestedRetailPrice(Decimal(0)); },
                     {"Material cost and suggested price must be valid."}},
        TemplateCase{"ProfitWithinACent", [](auto&, auto& c) { price(c, "40", "25", "15.01"); }, {}},
        TemplateCase{"ProfitOffByTwoCents", [](auto&, auto& c) { price(c, "40", "25", "14.98"); }, {profitMismatch}},
        TemplateCase{"NoPriceNoProfitCheck", [](auto&, auto& c) { price(c, "0", "25", "3"); }, {}},
        TemplateCase{"LowerCaseHex", [](auto&, auto& c) { c.colorPalette.textColor.hex = "#abc123"; }, {}},
        TemplateCase{"BadHex",
                     [](auto&, auto& c) { c.colorPalette.accentColor.hex = "#ABCDEG"; },
                     {"Color palette contains invalid HEX values."}},
        TemplateCase{"UncheckedColours",
                     [](auto&, auto& c) {
                         // Neither value is a valid HEX code, yet no error is expected: these two
                         // colours may hold free text or nothing, unlike the text and accent
                         // colours.
                         c.colorPalette.backgroundColor.hex = "white";
                         c.colorPalette.seasonalAlternative.hex = "";
                     },
                     {}},
        TemplateCase{"ShortLists",
                     [](auto&, auto& c) {
                         // Each of the nine edits breaks one list rule and gives one message, in
                         // check order whatever the order of the edits. The "exactly" rules are
                         // broken in both directions, with a sixth variation and an eleventh
                         // keyword but only four bullets and nine tags.
                         c.troubleshooting.removeLast();
                         c.variations.append(TemplateProductVariation{});
                         c.productListing.featureBullets.removeLast();
                         c.productListing.searchKeywords.append("more");
                         c.productListing.marketplaceTags.removeLast();
                         c.socialMedia.hashtags = {"#a", "#b", "#c", "#d"};
                         c.safetyFlags.clear();
                         // Keeping the first four steps and the first seven checks drops required
                         // entries without emptying either list.
                         c.productionSteps = c.productionSteps.mid(0, 4);
                         c.qualityChecklist = c.qualityChecklist.mid(0, 7);
                     },
                     {"At least five troubleshooting records are required.",
                      "Exactly five meaningful product variations are required.",
                      "Exactly five feature bullets are required.", "Exactly ten search keywords are required.",
                      "Exactly ten marketplace tags are required.", "At least five social hashtags are required.",
                      "At least one safety flag is required.", "Production instructions must include required steps.",
                      "Quality checklist is missing required checks."}},
        TemplateCase{"PlaceholderInsideAWord",
                     [](auto&, auto& c) { c.overview += " Comes with refillers."; },
                     {"Template contains obvious placeholder text."}},
        TemplateCase{"PlaceholderInTheTitle",
                     [](CraftTemplate& t, auto&) { t.setTitle("TODO sign"); },
                     {"Template contains obvious placeholder text."}},
        TemplateCase{"ANegatedClaimStillCounts",
                     [](auto&, auto& c) { c.productListing.featureBullets[4] = "Not Dishwasher-Safe."; },
                     {"Unsupported safety or durability claim found."}},
        TemplateCase{"ASettingWithoutScrapTest",
                     [](auto&, auto& c) { c.machineSettings.back().testCutRequired = false; },
                     {},
                     {"One or more machine settings do not require a scrap test."}},
        TemplateCase{"NoSettingsNoWarning", [](auto&, auto& c) { c.machineSettings.clear(); }, {}}));

TEST(DetailedTemplateValidation, AnUnreadableDocumentIsCheckedAsTheEmptyDocument)
{
    const auto detailed = firstDetailedTemplate();
    // The overview here would pass with its two sentences, yet its error is expected below. That
    // shows the fallback is a wholly empty document, not the fields that could be read.
    detailed->setContentData("{\"overview\":\"Cut. Weed.\"}");
    const TemplateValidationReport report = TemplateLibraryValidator::validateDetailedTemplate(*detailed);
    // The ID and title messages are absent because those values are stored on the template,
    // outside the document.
    EXPECT_EQ(report.errors,
              QStringList({"Overview must contain at least two sentences.",
                           "At least five troubleshooting records are required.",
                           "Exactly five meaningful product variations are required.",
                           "Exactly five feature bullets are required.", "Exactly ten search keywords are required.",
                           "Exactly ten marketplace tags are required.", "At least five social hashtags are required.",
                           "At least one safety flag is required.",
                           "Production instructions must include required steps.",
                           "Quality checklist is missing required checks."}));
    EXPECT_TRUE(report.warnings.isEmpty());
}

TEST(DetailedTemplateValidation, HexCodesAreAHashAndSixHexDigits)
{
    for (const char* good : {"#ABCDEF", "#abc123", "#000000"})
        EXPECT_TRUE(TemplateLibraryValidator::validHex(good)) << good;
    // The whole string must match. The entry with a trailing line break matters if the check is a
    // regular expression, where a closing `$` would also match just before a final line break.
    for (const char* bad : {"ABCDEF", "#ABCDEG", "#ABCDEF0", "#ABCDE", "#ABCDEF\n", " #ABCDEF", ""})
        EXPECT_FALSE(TemplateLibraryValidator::validHex(bad)) << bad;
}
