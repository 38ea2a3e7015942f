// The library made from fixed rules: the 500 masters, the pricing of a template, the
// detailed template of a master, and the installation into a store.

#include "services/templatelibrary/TemplatePricingService.h"
#include "support/StoreFixture.h"
#include "support/TemplateLibraryFixture.h"

#include "store/EntityInfo.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// Builds a Decimal from text so that figures such as 1.35 never pass through a binary double. The
// parse result is dereferenced without a test, so the argument must be a text the parser accepts.
Decimal dec(const char* text)
{
    return *Decimal::fromCanonicalText(text);
}

// Counts from 1 like the template numbers: number 1 is element 0. It relies on the list being in
// number order without gaps. A number outside the list, 0 included, makes at() throw
// std::out_of_range.
const TemplateMasterRecord& masterNumbered(const std::vector<std::unique_ptr<TemplateMasterRecord>>& masters, int n)
{
    return *masters.at(std::size_t(n - 1));
}

// Every stored field of two records, as the store would write them, except those named.
void expectSameFields(const StoreObject& a, const StoreObject& b, const QStringList& except = {})
{
    // The fields are taken from the first record and applied to both, so the two must be of the
    // same entity.
    for (const auto& field : a.entityInfo().fields()) {
        // Fields of other kinds than attributes are passed over without being compared.
        if (field->kind() == FieldInfo::Kind::attribute && !except.contains(field->name())) {
            EXPECT_EQ(field->storedBytes(a), field->storedBytes(b)) << field->name().toStdString();
        }
    }
}

} // namespace

// The 500 masters.

TEST(MasterConceptGenerator, NumbersFiveHundredMastersAcrossTheCategories)
{
    const auto masters = fixedSeeder().generateMasterRecords();
    ASSERT_EQ(masters.size(), 500u);
    // Sets drop duplicates, so a size of 500 further down proves that no identifier or id was
    // given twice.
    QSet<QString> identifiers;
    QSet<QUuid> ids;
    QHash<QString, int> perCategory;
    QStringList warned;
    for (std::size_t i = 0; i < masters.size(); ++i) {
        const TemplateMasterRecord& master = *masters[i];
        EXPECT_EQ(master.templateNumber(), std::int64_t(i + 1));
        EXPECT_EQ(master.status(), CraftTemplateStatus::approved);
        identifiers.insert(master.templateId());
        ids.insert(master.id());
        ++perCategory[master.categoryRawValue()];
        if (!master.similarityWarning().isEmpty())
            warned << master.displayNumber();
    }
    EXPECT_EQ(identifiers.size(), 500);
    EXPECT_EQ(ids.size(), 500);
    // value() gives 0 for a category that never occurred, so a category left out altogether is
    // reported too unless it requires none.
    for (CraftTemplateCategory category : allCases<CraftTemplateCategory>())
        EXPECT_EQ(perCategory.value(rawValue(category)), requiredTemplateCount(category)) << rawValue(category).toStdString();
    // The warning falls on the first master of each category and on each 37th after it. The second
    // category starts at 71, giving 71, 108 and 145; 182 would lie beyond its last number, 160.
    EXPECT_EQ(warned, QStringList({"001", "038", "071", "108", "145", "161", "198", "216", "253", "276", "313", "336",
                                   "373", "381", "418", "426", "463", "466", "491"}));
    EXPECT_EQ(masters.front()->templateId(), "KWLX-001");
    EXPECT_EQ(masters.back()->templateId(), "KWLX-500");
    // 216 is the first number of its category, so this catches a category boundary that is off by
    // one.
    EXPECT_EQ(masterNumbered(masters, 216).categoryRawValue(), "Personalized Gifts");
}

TEST(MasterConceptGenerator, BuildsTheTextsFromTheWordTables)
{
    const auto masters = fixedSeeder().generateMasterRecords();
    const TemplateMasterRecord& first = masterNumbered(masters, 1);
    EXPECT_EQ(first.title(), "Modern Entryway Welcome Sign");
    // The sentence is put together from lower-cased title parts, the material, the customer and
    // the occasion, so a changed word table shows up here as well as in the title.
    EXPECT_EQ(first.oneSentenceDescription(), "A modern welcome sign made with painted wood blank for homeowners, "
                                              "built for housewarming personalization and small-batch selling.");
    EXPECT_EQ(first.similarityWarning(), "Review against nearby entryway concepts for wording-only overlap.");
    EXPECT_EQ(first.recommendedMachineOrMethod(), "Cricut adhesive vinyl");
    EXPECT_EQ(first.createdBy(), "system");
    EXPECT_EQ(first.source(), "seed");
    EXPECT_EQ(first.version(), 1);
    EXPECT_FALSE(first.lastViewedAt());
    // With the fixed seeder the time comes from the fixture's clock, which is why it can be
    // compared exactly.
    EXPECT_EQ(first.lastValidatedAt(), libraryClockTime());

    // From number 1 to 2 the style, material, customer and occasion stay while the area and the
    // product move on. The warning is an empty text, not a missing value.
    const TemplateMasterRecord& second = masterNumbered(masters, 2);
    EXPECT_EQ(second.title(), "Modern Wall Art Layered Plaque");
    EXPECT_EQ(second.oneSentenceDescription(), "A modern layered plaque made with painted wood blank for homeowners, "
                                               "built for housewarming personalization and small-batch selling.");
    EXPECT_EQ(second.similarityWarning(), "");

    // Lower-casing reaches proper nouns.
    const TemplateMasterRecord& holidays = masterNumbered(masters, 71);
    EXPECT_EQ(holidays.title(), "Festive Christmas Ornament Set");
    EXPECT_EQ(holidays.oneSentenceDescription(), "A festive ornament set made with cardstock for holiday hosts, built "
                                                 "for christmas personalization and small-batch selling.");
    EXPECT_EQ(holidays.similarityWarning(), "Review against nearby christmas concepts for wording-only overlap.");
    EXPECT_EQ(masterNumbered(masters, 276).similarityWarning(),
              "Review against nearby t-shirts concepts for wording-only overlap.");
    EXPECT_TRUE(masterNumbered(masters, 276).oneSentenceDescription().startsWith("A bold htv shirt made with"));

    // Titles come round again after 42 positions; repeated words stay; always "A ".
    const TemplateMasterRecord& repeat = masterNumbered(masters, 43);
    // Number 43 is 42 places after number 1 in the same category. Title and style repeat, but
    // method, customer and occasion have moved on, so two masters with one title can still be
    // different projects.
    EXPECT_EQ(repeat.title(), first.title());
    EXPECT_EQ(repeat.recommendedMachineOrMethod(), "woodworking stencil");
    EXPECT_EQ(repeat.intendedCustomer(), "family gift buyers");
    EXPECT_TRUE(repeat.oneSentenceDescription().contains("built for family gifting personalization"));
    EXPECT_EQ(masterNumbered(masters, 76).title(), "Whimsical Patriotic Layered Garland");
    // These two are 84 places apart, two full rounds of titles, and here the remaining words of
    // the sentence agree again too.
    EXPECT_EQ(masterNumbered(masters, 76).oneSentenceDescription(), masterNumbered(masters, 160).oneSentenceDescription());
    // The area "Welcome" meets the product "Welcome Sign"; the doubled word is expected output.
    EXPECT_EQ(masterNumbered(masters, 161).title(), "Elegant Welcome Welcome Sign");
    EXPECT_TRUE(masterNumbered(masters, 491).oneSentenceDescription().startsWith("A artisan resin tag"));
    const TemplateMasterRecord& last = masterNumbered(masters, 500);
    EXPECT_EQ(last.title(), "Elegant Fabric Etched Glass");
    EXPECT_EQ(last.recommendedMachineOrMethod(), "glass etching");
    EXPECT_EQ(last.primaryMaterial(), "leather");
    EXPECT_EQ(last.intendedCustomer(), "makers");

    // One table collects the categories each title appears in, the other counts its uses; both are
    // needed because a title may repeat within a category but not across two.
    QHash<QString, QSet<QString>> categoriesOfTitle;
    QHash<QString, int> timesOfTitle;
    for (const auto& master : masters) {
        categoriesOfTitle[master->title()].insert(master->categoryRawValue());
        ++timesOfTitle[master->title()];
    }
    // The iterators of a QHash yield its values, so the lambda sees the counts. The 125 follows
    // from the 42-title cycle: categories of 70, 90, 55, 60, 60, 45 and 45 masters repeat 28, 42,
    // 13, 18, 18, 3 and 3 titles. The categories of 40, 25 and 10 end before a title returns.
    EXPECT_EQ(std::count_if(timesOfTitle.cbegin(), timesOfTitle.cend(), [](int times) { return times > 1; }), 125);
    for (const QSet<QString>& categories : categoriesOfTitle)
        EXPECT_EQ(categories.size(), 1) << "no title in two categories";
}

TEST(MasterConceptGenerator, TwoRunsDifferOnlyInIdentifiersAndTimes)
{
    // These seeders use their default sources for ids and times, unlike the fixed ones elsewhere
    // in these tests.
    const auto first = TemplateLibrarySeeder().generateMasterRecords();
    const auto second = TemplateLibrarySeeder().generateMasterRecords();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NE(first[i]->id(), second[i]->id());
        // The times are left out of the comparison rather than required to differ, because two
        // quick runs may well fall on the same moment.
        expectSameFields(*first[i], *second[i], {"id", "createdAt", "updatedAt", "lastValidatedAt"});
    }
}

TEST(MasterConceptGenerator, FixedSourcesGiveTheSameBytesEveryTime)
{
    // Each call makes a new seeder, so both runs start from the same state; here ids and times
    // have to agree as well.
    const auto first = fixedSeeder().generateMasterRecords();
    const auto second = fixedSeeder().generateMasterRecords();
    for (std::size_t i = 0; i < first.size(); ++i)
        expectSameFields(*first[i], *second[i]);
    // The generator takes plain pointers. The records still belong to the first vector, which has
    // to outlive both sample runs.
    QList<TemplateMasterRecord*> masters;
    for (const auto& master : first)
        masters.append(master.get());
    const auto samples = fixedSeeder(9000).generateSampleDetailedTemplates(masters);
    const auto again = fixedSeeder(9000).generateSampleDetailedTemplates(masters);
    // One sample is made for each of the ten categories.
    ASSERT_EQ(samples.size(), 10u);
    for (std::size_t i = 0; i < samples.size(); ++i)
        expectSameFields(*samples[i], *again[i]);
}

// Pricing.

namespace {

// The fields from material to price, without the expected results, are inputs; the others are
// expected results. All are texts, so each digit can be stated exactly. The first field merely
// labels the case.
struct PricingCase {
    const char* what;
    const char* material;
    const char* minutes;
    const char* price;
    const char* total;
    const char* profit;
    const char* margin;
    const char* wholesale;
    const char* premium;
    const char* minimum;
};

// GoogleTest finds this function through the argument's namespace and uses it to show the
// parameter; without it a failure would print the raw bytes of the struct.
void PrintTo(const PricingCase& c, std::ostream* out)
{
    *out << c.what;
}

class TemplatePricing : public ::testing::TestWithParam<PricingCase> { };

} // namespace

// Expected figures worked out with 34-digit decimal arithmetic, ties away from zero.
TEST_P(TemplatePricing, KeepsEveryDigitOfTheArithmetic)
{
    const PricingCase& c = GetParam();
    // Labour is minutes times the hourly value over 60. For template 1 that is 45 x 28 / 60 = 21,
    // and 10 + 3 + 21 + 2 + 1.35 + 2.5 + 4 = 43.85. The profit is 45 - 43.85 = 1.15.
    const TemplatePricingRecord r = TemplatePricingService::calculate(
        dec(c.material), 3, dec(c.minutes), 28, 2, dec("1.35"), dec("2.5"), 4, dec(c.price));
    EXPECT_EQ(r.materialCost, dec(c.material));
    EXPECT_EQ(r.laborMinutes, dec(c.minutes));
    EXPECT_EQ(r.hourlyLaborValue, Decimal(28));
    EXPECT_EQ(r.paymentProcessingFees, dec("1.35"));
    // From here on the texts are compared, so the number of digits counts as well as the value. An
    // extra rounding step or a trailing zero would fail.
    EXPECT_EQ(r.totalProductionCost.toString(), c.total);
    EXPECT_EQ(r.estimatedGrossProfit.toString(), c.profit);
    EXPECT_EQ(r.estimatedGrossMargin.toString(), c.margin);
    // The expected figures fit 1.45 times the total for wholesale, 1.25 times the price for the
    // premium and 1.25 times the total for the minimum: 43.85 gives 63.5825 and 54.8125, and a
    // price of 45 gives 56.25.
    EXPECT_EQ(r.wholesalePrice.toString(), c.wholesale);
    EXPECT_EQ(r.premiumPersonalizedPrice.toString(), c.premium);
    EXPECT_EQ(r.minimumSellingPrice.toString(), c.minimum);
    // Holds even when the total has 34 digits: the subtraction that gives the profit must not lose
    // any of them.
    EXPECT_TRUE((r.suggestedRetailPrice - r.totalProductionCost - r.estimatedGrossProfit).isZero());
}

// The last digits depend on where the arithmetic rounds: the total of template 8 ends in 2, not 3.
// Rewriting the formula in an order that is equal on paper can therefore fail here. Price 0 has
// the margin 0 because there is nothing to divide by, while the loss of 43.85 is still reported.
INSTANTIATE_TEST_SUITE_P(
    TemplateLibrary, TemplatePricing,
    ::testing::Values(PricingCase{"template 1", "10", "45", "45", "43.85", "1.15", "2.555555555555555555555555555555556",
                                  "63.5825", "56.25", "54.8125"},
                      PricingCase{"template 8 below cost", "24", "65", "38", "67.18333333333333333333333333333332",
                                  "-29.18333333333333333333333333333332", "-76.79824561403508771929824561403505",
                                  "97.41583333333333333333333333333331", "47.5", "83.97916666666666666666666666666665"},
                      PricingCase{"35 minutes", "10", "35", "45", "39.18333333333333333333333333333333",
                                  "5.81666666666666666666666666666667", "12.92592592592592592592592592592593",
                                  "56.81583333333333333333333333333333", "56.25", "48.97916666666666666666666666666666"},
                      PricingCase{"price 0", "10", "45", "0", "43.85", "-43.85", "0", "63.5825", "0", "54.8125"},
                      PricingCase{"more than two places", "10.005", "45", "45", "43.855", "1.145",
                                  "2.544444444444444444444444444444444", "63.58975", "56.25", "54.81875"}));

TEST(TemplatePricing, ANegativePriceIsDividedByAndAZeroRateCostsNoLabour)
{
    // 600 minutes at an hourly value of 0 add nothing, so the total stays at the 10 of material.
    // Unlike a price of 0, a negative price goes through the division, and two negative numbers
    // give a positive margin.
    const TemplatePricingRecord r = TemplatePricingService::calculate(10, 0, 600, 0, 0, 0, 0, 0, -20);
    EXPECT_EQ(r.totalProductionCost, Decimal(10));
    EXPECT_EQ(r.estimatedGrossMargin, Decimal(150)); // -30 / -20 x 100
}

// The detailed template of a master.

TEST(DetailedTemplateGenerator, MakesTheWorkedExampleOfTheFirstMaster)
{
    const auto masters = fixedSeeder().generateMasterRecords();
    const auto record = fixedSeeder(1000).generateDetailedTemplate(*masters.front());
    // The library's own template carries the same identifier as its master; a copy gets one of its
    // own.
    EXPECT_EQ(record->templateId(), "KWLX-001");
    EXPECT_EQ(record->masterTemplateId(), "KWLX-001");
    EXPECT_EQ(record->projectType(), "Entryway");
    EXPECT_EQ(record->primaryOccasion(), "housewarming");
    EXPECT_EQ(record->skillLevelRawValue(), "confidentBeginner");
    EXPECT_EQ(record->estimatedCompletionMinutes(), 45);
    EXPECT_EQ(record->estimatedMaterialCost(), Decimal(10));
    EXPECT_EQ(record->suggestedRetailPrice(), Decimal(45));
    // On the record the profit is the price less the material alone, 45 - 10 = 35. It is a
    // different figure from the profit in the document's pricing.
    EXPECT_EQ(record->estimatedGrossProfit(), Decimal(35));
    EXPECT_EQ(record->commercialPotentialRawValue(), "medium");
    EXPECT_EQ(record->statusRawValue(), "approved");
    EXPECT_TRUE(record->isMasterTemplate());
    EXPECT_FALSE(record->isUserOwnedCopy());
    EXPECT_EQ(record->lastValidatedAt(), libraryClockTime());

    const std::optional<DetailedCraftTemplateContent> content = record->readContent();
    // Stops the test here if the document cannot be read, since the lines below dereference the
    // optional.
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->overview.startsWith(masters.front()->oneSentenceDescription()
                                             + " The finished item is designed for a customer who wants personal details"));
    // The pricing in the document also counts labour, fees and overhead, which leaves 1.15 of the
    // 35 on the record.
    EXPECT_EQ(content->pricing.estimatedGrossProfit, dec("1.15"));
    EXPECT_EQ(content->finishedDesign.recommendedColors, QStringList({"Sage", "Warm White", "Charcoal"}));
    // The default is the first two of the recommended colours, while the mockup prompt lists all
    // three.
    EXPECT_EQ(content->personalizationFields[2].defaultValue, "Sage, Warm White");
    EXPECT_EQ(content->mockupPrompt.colors, "Sage, Warm White, Charcoal");
    EXPECT_EQ(content->designComponents[0].recommendedColor, "#111111");
    EXPECT_EQ(content->designComponents[1].recommendedColor, "#7D927D");
    // The stock codes contain the three-digit display number, so number 1 becomes 001.
    EXPECT_EQ(content->materials[0].inventorySku, "LIB-001-MAT");
    EXPECT_EQ(content->materials[1].inventorySku, "LIB-001-TAPE");
    EXPECT_EQ(content->materials[0].estimatedCost, Decimal(10));
    EXPECT_EQ(content->tools[0].toolName, "Cricut adhesive vinyl");
    // The machine's own flags come first, followed by four that each template gets. For a Cricut
    // both parts contain the blade warning, and the list keeps the duplicate.
    EXPECT_EQ(content->safetyFlags,
              QList<TemplateSafetyFlag>({TemplateSafetyFlag::sharpBladeWarning, TemplateSafetyFlag::sharpBladeWarning,
                                         TemplateSafetyFlag::outdoorUseNotVerified,
                                         TemplateSafetyFlag::dishwasherSafetyNotVerified,
                                         TemplateSafetyFlag::microwaveSafetyNotVerified}));
    EXPECT_EQ(content->productListing.productListingTitle, "Personalized Modern Entryway Welcome Sign");
    EXPECT_EQ(content->productListing.shortDescription, "A customizable entryway project made for homeowners.");
    // The title is lower-cased inside running text but keeps its capitals in the listing title.
    EXPECT_TRUE(content->productListing.fullDescription.startsWith(
        "This original modern entryway welcome sign is designed for personalization"));
    EXPECT_EQ(content->socialMedia.instagramCaption,
              "A fresh custom entryway project, proofed carefully and made with clean details.");
    EXPECT_EQ(content->mockupPrompt.craftType, "Modern Entryway Welcome Sign");
    int minutes = 0;
    for (const TemplateProductionStep& step : content->productionSteps)
        minutes += int(step.estimatedMinutes);
    // The steps add up to 60 minutes although the record says 45. The completion time, which the
    // pricing uses, is not the sum of the steps.
    EXPECT_EQ(minutes, 60);
    EXPECT_EQ(content->qualityChecklist.size(), 10);
    // The list is indexed from 0, so this is the eighth of the ten checks.
    EXPECT_FALSE(content->qualityChecklist[7].isRequired);
    EXPECT_EQ(content->qualityChecklist[7].title, "No visible glue");
}

namespace {

// A template number with what has to be derived from it. The costs are whole amounts, so plain int
// is enough.
struct NumberCase {
    std::int64_t number;
    CraftSkillLevel skill;
    CommercialSellingPotential potential;
    int materialCost;
    int minutes;
    int price;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << "template " << c.number;
}

class DerivedFromTheNumber : public ::testing::TestWithParam<NumberCase> { };

} // namespace

TEST_P(DerivedFromTheNumber, SkillPotentialAndPricingInputs)
{
    const NumberCase& c = GetParam();
    // The master is a temporary that is gone after this statement, so the record must hold all it
    // needs itself. The category is the same in all cases, which leaves the number as the varying
    // input.
    const auto record = TemplateLibrarySeeder().generateDetailedTemplate(*makeMaster(c.number, "Kids and Babies", ""));
    EXPECT_EQ(record->skillLevel(), c.skill);
    EXPECT_EQ(record->commercialPotential(), c.potential);
    EXPECT_EQ(record->estimatedMaterialCost(), Decimal(c.materialCost));
    EXPECT_EQ(record->estimatedCompletionMinutes(), c.minutes);
    EXPECT_EQ(record->suggestedRetailPrice(), Decimal(c.price));
    // The inputs are stored twice, on the record and in the document's pricing, and the two places
    // must agree.
    const TemplatePricingRecord pricing = record->content().pricing;
    EXPECT_EQ(pricing.materialCost, Decimal(c.materialCost));
    EXPECT_EQ(pricing.laborMinutes, Decimal(c.minutes));
    EXPECT_EQ(pricing.suggestedRetailPrice, Decimal(c.price));
    // Platform fees and overhead are the same for all numbers tested.
    EXPECT_EQ(pricing.platformFees, Decimal(2));
    EXPECT_EQ(pricing.overheadAllocation, Decimal(4));
}

// The minutes fit 35 + 10 x (n % 5) and the prices 38 + 7 x (n % 8): number 8 gives 35 + 30 = 65
// and 38 + 0 = 38. 361 lands on the same figures as 1. In C++ the remainder of a negative number
// is negative, so -3 gives 35 - 30 = 5 and 38 - 21 = 17.
INSTANTIATE_TEST_SUITE_P(
    TemplateLibrary, DerivedFromTheNumber,
    ::testing::Values(
        NumberCase{1, CraftSkillLevel::confidentBeginner, CommercialSellingPotential::medium, 10, 45, 45},
        NumberCase{3, CraftSkillLevel::advanced, CommercialSellingPotential::high, 14, 65, 59},
        NumberCase{4, CraftSkillLevel::beginner, CommercialSellingPotential::medium, 16, 75, 66},
        NumberCase{8, CraftSkillLevel::beginner, CommercialSellingPotential::medium, 24, 65, 38},
        NumberCase{361, CraftSkillLevel::confidentBeginner, CommercialSellingPotential::medium, 10, 45, 45},
        NumberCase{-3, CraftSkillLevel::advanced, CommercialSellingPotential::high, 2, 5, 17}));

namespace {

// The method text and what has to follow from it. The order within the flags and the settings
// matters, as both are compared as lists.
struct MethodCase {
    const char* method;
    CraftEquipmentCategory machine;
    ProductionAction action;
    QList<TemplateSafetyFlag> machineFlags;
    QStringList filledSettings; // beyond the four cut settings every kind gets
};

// The quotes make the case with the empty method visible in the output.
void PrintTo(const MethodCase& c, std::ostream* out)
{
    *out << '"' << c.method << '"';
}

class MachineOfAMethod : public ::testing::TestWithParam<MethodCase> { };

// Names the optional settings that are not empty, in the order of the table below and not in the
// order of the struct. The expected lists of the cases have to keep to this order.
QStringList filledOptionalSettings(const TemplateMachineSettings& s)
{
    QStringList filled;
    const std::vector<std::pair<const char*, QString>> optional{
        {"blade", s.bladeType},           {"engravingPower", s.engravingPower},
        {"engravingSpeed", s.engravingSpeed}, {"laserPasses", s.laserPasses},
        {"temperature", s.sublimationTemperature}, {"pressingTime", s.pressingTime},
        {"pressure", s.pressureLevel},    {"printer", s.printerSettings}};
    for (const auto& [name, value] : optional) {
        if (!value.isEmpty())
            filled << name;
    }
    return filled;
}

} // namespace

TEST_P(MachineOfAMethod, DecidesTheToolActionFlagsAndSettings)
{
    const MethodCase& c = GetParam();
    // Number, category and material stay the same throughout, so differences between the cases
    // come from the method text.
    const auto record
        = TemplateLibrarySeeder().generateDetailedTemplate(*makeMaster(5, "Home D\u00e9cor", c.method, "leather"));
    const DetailedCraftTemplateContent content = record->content();
    // The tool is named with the method text as given, even when it is empty and the machine had
    // to be chosen by default.
    EXPECT_EQ(content.tools[0].toolName, c.method);
    EXPECT_EQ(content.tools[0].toolCategory, c.machine);
    EXPECT_EQ(content.tools[0].safetyEquipmentRequired, c.machineFlags);
    EXPECT_EQ(content.designComponents[0].productionAction, c.action);
    EXPECT_EQ(content.designComponents[1].productionAction, c.action);
    EXPECT_EQ(content.safetyFlags.mid(0, c.machineFlags.size()), c.machineFlags);
    // The four extra flags are those given to each template whatever its machine.
    EXPECT_EQ(content.safetyFlags.size(), c.machineFlags.size() + 4);
    ASSERT_EQ(content.machineSettings.size(), 1);
    const TemplateMachineSettings& settings = content.machineSettings[0];
    EXPECT_EQ(settings.machineType, c.machine);
    EXPECT_EQ(settings.materialType, "leather");
    EXPECT_EQ(filledOptionalSettings(settings), c.filledSettings);
    EXPECT_FALSE(settings.cutPressure.isEmpty());
    EXPECT_FALSE(settings.passes.isEmpty());
    EXPECT_TRUE(settings.testCutRequired);
    // Among these cases the laser is the one machine with a warning on the fourth step; the others
    // must have an empty text there.
    const bool laser = c.machine == CraftEquipmentCategory::laserCutter;
    EXPECT_EQ(content.productionSteps[3].safetyWarning,
              laser ? "Use ventilation and laser-safe workflow." : "");
    // The step lists the machine's name, not the method text, so "label making" appears here as
    // the vinyl cutter.
    EXPECT_EQ(content.productionSteps[2].toolsUsed, QStringList{rawValue(c.machine)});
}

// Several texts would fit two machines and show which word wins: "Laser printer" is a laser
// cutter, "heat-transfer vinyl" a heat press, and "Cricut adhesive vinyl" a Cricut rather than a
// vinyl cutter. Changing the order of the tests in the generator would move them. An empty text
// falls back to the Cricut.
INSTANTIATE_TEST_SUITE_P(
    TemplateLibrary, MachineOfAMethod,
    ::testing::Values(
        MethodCase{"Laser printer", CraftEquipmentCategory::laserCutter, ProductionAction::engrave,
                   {TemplateSafetyFlag::laserSafetyRequired, TemplateSafetyFlag::ventilationRequired,
                    TemplateSafetyFlag::protectiveEyewearRequired},
                   {"engravingPower", "engravingSpeed", "laserPasses"}},
        MethodCase{"sublimation", CraftEquipmentCategory::sublimationPrinter, ProductionAction::print,
                   {TemplateSafetyFlag::heatProtectionRequired, TemplateSafetyFlag::ventilationRequired},
                   {"temperature", "pressingTime", "pressure", "printer"}},
        MethodCase{"heat-transfer vinyl", CraftEquipmentCategory::heatPress, ProductionAction::cut,
                   {TemplateSafetyFlag::heatProtectionRequired, TemplateSafetyFlag::ventilationRequired},
                   {"pressingTime", "pressure"}},
        MethodCase{"embroidery", CraftEquipmentCategory::embroideryMachine, ProductionAction::embroider,
                   {TemplateSafetyFlag::sharpBladeWarning, TemplateSafetyFlag::electricalEquipment}, {}},
        MethodCase{"sewing", CraftEquipmentCategory::sewingMachine, ProductionAction::sew,
                   {TemplateSafetyFlag::sharpBladeWarning, TemplateSafetyFlag::electricalEquipment}, {}},
        MethodCase{"print-then-cut", CraftEquipmentCategory::standardPrinter, ProductionAction::print,
                   {TemplateSafetyFlag::sharpBladeWarning}, {"printer"}},
        MethodCase{"woodworking stencil", CraftEquipmentCategory::woodworkingTools, ProductionAction::paint,
                   {TemplateSafetyFlag::sharpBladeWarning}, {}},
        MethodCase{"label making", CraftEquipmentCategory::vinylCutter, ProductionAction::cut,
                   {TemplateSafetyFlag::sharpBladeWarning}, {}},
        MethodCase{"Cricut adhesive vinyl", CraftEquipmentCategory::cricut, ProductionAction::cut,
                   {TemplateSafetyFlag::sharpBladeWarning}, {"blade"}},
        MethodCase{"", CraftEquipmentCategory::cricut, ProductionAction::cut, {TemplateSafetyFlag::sharpBladeWarning},
                   {"blade"}}));

TEST(DetailedTemplateGenerator, AnUnknownCategoryIsMadeAsSpecialtyCrafts)
{
    const auto record = TemplateLibrarySeeder().generateDetailedTemplate(*makeMaster(12, "Garden", "resin crafts"));
    // The unknown text is replaced, not carried over, so the detailed template has a valid
    // category even though its master has none.
    EXPECT_EQ(record->categoryRawValue(), "Specialty Crafts");
    EXPECT_EQ(record->primaryOccasion(), "premium gifting");
    const DetailedCraftTemplateContent content = record->content();
    EXPECT_EQ(content.colorPalette.primaryColor.name, "Navy");
    EXPECT_EQ(content.colorPalette.textColor.hex, "#10213D");
    EXPECT_EQ(content.colorPalette.blackAndWhiteVersion.size(), 2);

    // Despite its name, this variable holds a template of Parties and Celebrations, whose first
    // occasion is "birthday".
    const auto holidays
        = TemplateLibrarySeeder().generateDetailedTemplate(*makeMaster(100, "Parties and Celebrations", ""));
    EXPECT_EQ(holidays->content().colorPalette.seasonalAlternative.hex, "#C89B3C");
    EXPECT_EQ(holidays->primaryOccasion(), "birthday");
}

TEST(DetailedTemplateGenerator, EmptyMasterTextsLeaveTheirPlacesEmpty)
{
    auto master = makeMaster(1, "Home D\u00e9cor", "", "");
    master->setOneSentenceDescription("");
    master->setIntendedCustomer("");
    const DetailedCraftTemplateContent content = TemplateLibrarySeeder().generateDetailedTemplate(*master)->content();
    // The sentence is joined with a blank in front, and that blank stays when the description is
    // empty.
    EXPECT_TRUE(content.overview.startsWith(" The finished item"));
    EXPECT_EQ(content.productionSteps[2].materialsUsed, QStringList{"scrap "});
    // An empty material still takes up an entry, giving a list with one empty text, whereas the
    // seventh step has no entries at all.
    EXPECT_EQ(content.productionSteps[0].materialsUsed, QStringList{""});
    EXPECT_TRUE(content.productionSteps[6].materialsUsed.isEmpty());
    EXPECT_EQ(content.productListing.shortDescription, "A customizable entryway project made for .");
}

TEST(DetailedTemplateGenerator, TheWholeLibraryPricesAsExpected)
{
    const auto masters = fixedSeeder().generateMasterRecords();
    const TemplateLibrarySeeder seeder = fixedSeeder(1000);
    // The list is indexed by the numeric value of the category, so its order must follow the
    // enumeration.
    const QStringList firstOccasions{"housewarming", "Christmas",     "wedding",  "thank you",  "team event",
                                     "baby shower",  "market launch", "birthday", "home reset", "premium gifting"};
    int belowCost = 0;
    for (const auto& master : masters) {
        const auto record = seeder.generateDetailedTemplate(*master);
        const std::optional<DetailedCraftTemplateContent> content = record->readContent();
        ASSERT_TRUE(content) << master->templateId().toStdString();
        // This counts losses by the document's full costing, of which there are 177. The profit on
        // the record, which leaves out labour and fees, must be positive for all 500.
        if (content->pricing.estimatedGrossProfit.isNegative())
            ++belowCost;
        EXPECT_GT(record->estimatedGrossProfit(), Decimal(0));
        // The occasion of a template depends on its category alone, although the masters of a
        // category have varying occasions in their sentences.
        EXPECT_EQ(record->primaryOccasion(), firstOccasions.at(int(master->category())));
    }
    EXPECT_EQ(belowCost, 177);
}

// Installation.

namespace {

// What the store holds before the installation. The defaults describe an empty store, so a case
// can be written as {}.
struct Existing {
    int categories = 0;         // category rows already there
    bool masters = false;       // all 500 masters already there
    bool masterTemplate = false; // a detailed template marked as a master template
    bool userCopy = false;      // a detailed template that is the owner's copy
};

// A starting state and the number of rows of each kind that the installation has to add to it.
struct InstallCase {
    const char* what;
    Existing existing;
    int insertedCategories;
    int insertedMasters;
    int insertedSamples;
};

void PrintTo(const InstallCase& c, std::ostream* out)
{
    *out << c.what;
}

class LibraryStore : public StoreFixture {
protected:
    void install()
    {
        // The seeder is told what exists through these three lists, fetched at the time of the
        // call, so a second install sees the rows the first one added.
        fixedSeeder().seedIfNeeded(*store, store->fetch<TemplateCategoryRecord>(),
                                   store->fetch<TemplateMasterRecord>(), store->fetch<CraftTemplate>());
    }
};

// Adds the parameter to the fixture. LibraryStore stays free of it so that TEST_F can use it
// directly.
class LibraryInstallation : public LibraryStore, public ::testing::WithParamInterface<InstallCase> {
protected:
    void prepare(const Existing& existing)
    {
        const auto categories = allCases<CraftTemplateCategory>();
        for (int i = 0; i < existing.categories; ++i) {
            // Takes the first categories of the enumeration and numbers them from 1.
            store->insert(std::make_unique<TemplateCategoryRecord>(QUuid::createUuid(), categories[std::size_t(i)],
                                                                   i + 1, libraryClockTime(), libraryClockTime()));
        }
        // Made even when the case stores no masters, because the detailed templates below are
        // derived from them. Those must be made before the last block, which moves the masters out
        // and leaves null pointers.
        auto masters = TemplateLibrarySeeder().generateMasterRecords();
        if (existing.masterTemplate)
            store->insert(TemplateLibrarySeeder().generateDetailedTemplate(*masters[20]));
        if (existing.userCopy) {
            auto copy = TemplateLibrarySeeder().generateDetailedTemplate(*masters[30]);
            // Element 30 is number 31, hence the 031. The flags are both reversed, so the record
            // counts as the owner's copy and not as a library template.
            copy->setTemplateId("KWLX-031-COPY");
            copy->setIsMasterTemplate(false);
            copy->setIsUserOwnedCopy(true);
            store->insert(std::move(copy));
        }
        if (existing.masters) {
            for (auto& master : masters)
                store->insert(std::move(master));
        }
        // Saving leaves no pending change, so what hasChanges reports later comes from the
        // installation.
        ASSERT_TRUE(store->save());
    }
};

} // namespace

TEST_P(LibraryInstallation, InsertsWhatIsMissingAndNothingTheSecondTime)
{
    const InstallCase& c = GetParam();
    prepare(c.existing);
    // Counting before and after gives the rows added, whatever the case had put in.
    const qsizetype categoriesBefore = store->count<TemplateCategoryRecord>();
    const qsizetype mastersBefore = store->count<TemplateMasterRecord>();
    const qsizetype templatesBefore = store->count<CraftTemplate>();

    install();
    EXPECT_EQ(store->count<TemplateCategoryRecord>() - categoriesBefore, c.insertedCategories);
    EXPECT_EQ(store->count<TemplateMasterRecord>() - mastersBefore, c.insertedMasters);
    EXPECT_EQ(store->count<CraftTemplate>() - templatesBefore, c.insertedSamples);
    // The installation leaves its rows as unsaved changes; saving is up to the caller. If nothing
    // was missing there must be no change at all.
    EXPECT_EQ(store->hasChanges(), c.insertedCategories + c.insertedMasters + c.insertedSamples > 0) << "never saves";

    reopen();
    const qsizetype rows = store->count<TemplateCategoryRecord>() + store->count<TemplateMasterRecord>()
        + store->count<CraftTemplate>();
    // The second run meets a complete library and may neither add a row nor touch an existing one.
    install();
    EXPECT_FALSE(store->hasChanges());
    EXPECT_EQ(store->count<TemplateCategoryRecord>() + store->count<TemplateMasterRecord>()
                  + store->count<CraftTemplate>(),
              rows);
}

// Each kind is decided as a whole: with three categories present the other seven are not added.
// One master template is enough to prevent the samples, even when all 500 masters still have to be
// made. The owner's copies do not count for this, so the last case still gets its ten samples.
INSTANTIATE_TEST_SUITE_P(
    TemplateLibrary, LibraryInstallation,
    ::testing::Values(InstallCase{"an empty store", {}, 10, 500, 10},
                      InstallCase{"categories only", {10, false, false, false}, 0, 500, 10},
                      InstallCase{"categories and masters", {10, true, false, false}, 0, 0, 10},
                      InstallCase{"a complete library", {10, true, true, false}, 0, 0, 0},
                      InstallCase{"masters without categories", {0, true, false, false}, 10, 0, 10},
                      InstallCase{"a master template without masters", {0, false, true, false}, 10, 500, 0},
                      InstallCase{"some categories and the owner's copies", {3, true, false, true}, 0, 0, 10}));

TEST_F(LibraryStore, SamplesComeFromTheFirstMasterOfEachCategoryInListOrder)
{
    install();
    QStringList samples;
    for (const CraftTemplate* sample : store->fetch<CraftTemplate>())
        samples << sample->templateId();
    // These are the numbers at which the categories begin; 71 - 1 = 70, for example, is the size
    // of the first.
    EXPECT_EQ(samples, QStringList({"KWLX-001", "KWLX-071", "KWLX-161", "KWLX-216", "KWLX-276", "KWLX-336",
                                    "KWLX-381", "KWLX-426", "KWLX-466", "KWLX-491"}));
    const QList<TemplateCategoryRecord*> categories = store->fetch<TemplateCategoryRecord>();
    ASSERT_EQ(categories.size(), 10);
    EXPECT_EQ(categories.front()->displayOrder(), 1);
    EXPECT_EQ(categories.back()->name(), "Specialty Crafts");
    EXPECT_EQ(categories.back()->displayOrder(), 10);
}

// The misfiled master has the higher number but comes first in the first list and second in the
// other, which separates list position from number.
TEST(LibrarySamples, AMissingCategoryGetsNoneAndAMisfiledMasterCountsAsSpecialtyCrafts)
{
    auto misfiled = makeMaster(600, "Garden", "");
    auto specialty = makeMaster(491, "Specialty Crafts", "");
    auto home = makeMaster(2, "Home D\u00e9cor", "");
    const TemplateLibrarySeeder seeder;

    auto samples = seeder.generateSampleDetailedTemplates({home.get(), misfiled.get(), specialty.get()});
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0]->templateId(), "KWLX-002");
    // Number 600 stands before 491, and its unknown category counts as Specialty Crafts, so it
    // takes that category's single place. The eight categories without a master are skipped.
    EXPECT_EQ(samples[1]->templateId(), "KWLX-600");
    EXPECT_EQ(samples[1]->categoryRawValue(), "Specialty Crafts");

    samples = seeder.generateSampleDetailedTemplates({specialty.get(), misfiled.get()});
    // Both masters fall into the same category, so there is one sample, and this time 491 is the
    // first in the list.
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0]->templateId(), "KWLX-491");
}
