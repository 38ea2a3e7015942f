// The template library page's orders and its choice of a master's detailed template.

#include "services/templatelibrary/TemplateLibraryListing.h"

#include "support/TemplateLibraryFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Listing = std::vector<std::int64_t>;

// One sort order with its setup and outcome. The test creates the five masters, lets arrange
// change them or add detailed templates, and only then builds the index and sorts. Positions in
// arrange count from 0, so m[1] is master 2.
struct SortCase {
    const char* name;
    TemplateLibrarySortOption option;
    // Sets up masters 1 to 5 (in that order) and their detailed templates.
    std::function<void(std::vector<std::unique_ptr<TemplateMasterRecord>>&,
                       std::vector<std::unique_ptr<CraftTemplate>>&)>
        arrange;
    // Template numbers in the order expected after sorting, not positions in the vector.
    Listing expected;
};

// What CTest names the case by.
void PrintTo(const SortCase& c, std::ostream* out)
{
    *out << c.name;
}

// Links a detailed template to its master by the master's template id and leaves the document
// empty, so cost and price come from the record alone. Both texts must parse, since the results
// are dereferenced unchecked.
std::unique_ptr<CraftTemplate> detailFor(const TemplateMasterRecord& master, const char* materialCost = "10",
                                         const char* price = "30")
{
    return makeDetailedTemplate(DetailedCraftTemplateContent::empty(), master.templateId() + "-D", master.templateId(),
                                master.title(), *Decimal::fromCanonicalText(materialCost),
                                *Decimal::fromCanonicalText(price));
}

class TemplateLibrarySortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(TemplateLibrarySortTest, SortsStablyWithTheDefaultsOfMastersWithoutDetail)
{
    const SortCase& sortCase = GetParam();
    std::vector<std::unique_ptr<TemplateMasterRecord>> masters;
    // Masters start in number order, so a stable sort leaves ties in that order unless arrange has
    // moved them.
    for (std::int64_t number = 1; number <= 5; ++number)
        masters.push_back(makeMaster(number, "Home D\u00e9cor", "Cricut"));
    std::vector<std::unique_ptr<CraftTemplate>> details;
    sortCase.arrange(masters, details);

    // Only this list of pointers is reordered. The two vectors own the objects and must outlive
    // the list and the index.
    QList<TemplateMasterRecord*> listed = pointersTo(masters);
    // Built after arrange has run, since the details do not exist before that.
    const TemplateLibraryListing::DetailIndex index(pointersTo(details));
    TemplateLibraryListing::sortMasters(listed, sortCase.option, index);
    Listing numbers;
    for (const TemplateMasterRecord* master : listed)
        numbers.push_back(master->templateNumber());
    EXPECT_EQ(numbers, sortCase.expected);
}

// In the last case masters 1 and 4 change places first, so the input is 4, 2, 3, 1, 5 and the sort
// has work to do.
INSTANTIATE_TEST_SUITE_P(
    Orders, TemplateLibrarySortTest,
    ::testing::Values(
        SortCase{"LowestCostTiesNineNinesWithMastersWithoutDetail", TemplateLibrarySortOption::lowestMaterialCost,
                 [](auto& m, auto& d) {
                     // A master without detail sorts as if its cost were 999999999. Costs of 1.5
                     // and 5 put masters 5 and 2 in front; master 4 really costs 999999999 and
                     // ties with 1 and 3, so the three stay in number order.
                     d.push_back(detailFor(*m[1], "5"));
                     d.push_back(detailFor(*m[3], "999999999"));
                     d.push_back(detailFor(*m[4], "1.5"));
                 },
                 {5, 2, 1, 3, 4}},
        SortCase{"HighestProfitPutsALossAfterMastersWithoutDetail", TemplateLibrarySortOption::highestProfit,
                 [](auto& m, auto& d) {
                     // Profit is price less cost: 10 for master 2 and -5 for master 3. Masters
                     // without detail count as 0 and so land between the two.
                     d.push_back(detailFor(*m[1], "10", "20"));
                     d.push_back(detailFor(*m[2], "25", "20"));
                 },
                 {2, 1, 4, 5, 3}},
        SortCase{"ShortestTimePutsMastersWithoutDetailLast", TemplateLibrarySortOption::shortestCompletion,
                 [](auto& m, auto& d) {
                     // Master 5 takes 10 minutes and master 3 takes 30. The others have no time
                     // and follow in number order.
                     d.push_back(detailFor(*m[2]));
                     d.back()->setEstimatedCompletionMinutes(30);
                     d.push_back(detailFor(*m[4]));
                     d.back()->setEstimatedCompletionMinutes(10);
                 },
                 {5, 3, 1, 2, 4}},
        SortCase{"PotentialReadsAnUnknownTextAsMedium", TemplateLibrarySortOption::commercialPotential,
                 [](auto& m, auto& d) {
                     // "viral" is not a known text and ranks with medium, so master 3 ties with
                     // master 4 and stays ahead of it. Master 5 has no detail and comes after even
                     // the low one.
                     d.push_back(detailFor(*m[0]));
                     d.back()->setCommercialPotentialRawValue("low");
                     d.push_back(detailFor(*m[1]));
                     d.back()->setCommercialPotentialRawValue("high");
                     d.push_back(detailFor(*m[2]));
                     d.back()->setCommercialPotentialRawValue("viral");
                     d.push_back(detailFor(*m[3]));
                     d.back()->setCommercialPotentialRawValue("medium");
                 },
                 {2, 3, 4, 1, 5}},
        SortCase{"NewestKeepsEqualStampsInNumberOrder", TemplateLibrarySortOption::newest,
                 [](auto& m, auto&) {
                     const QDateTime t = libraryClockTime();
                     // Masters 2 and 3 share the latest stamp, and 1 and 5 share the middle one.
                     // Each pair keeps its number order although the sort runs from new to old.
                     const QDateTime stamps[] = {t, t.addSecs(60), t.addSecs(60), t.addSecs(-60), t};
                     for (std::size_t i = 0; i < m.size(); ++i)
                         m[i]->setUpdatedAt(stamps[i]);
                 },
                 {2, 3, 1, 5, 4}},
        SortCase{"AlphabeticalIgnoresCaseAndKeepsTiesInNumberOrder", TemplateLibrarySortOption::alphabetical,
                 [](auto& m, auto&) {
                     // Comparing by case would put "Beta" ahead of "alpha". Ignoring case makes 2
                     // tie with 3 and 1 with 4, and each pair keeps its order.
                     const char* titles[] = {"beta", "Alpha", "alpha", "Beta", "gamma"};
                     for (std::size_t i = 0; i < m.size(); ++i)
                         m[i]->setTitle(QString::fromUtf8(titles[i]));
                 },
                 {2, 3, 1, 4, 5}},
        SortCase{"TemplateNumber", TemplateLibrarySortOption::templateNumber,
                 [](auto& m, auto&) { std::swap(m[0], m[3]); }, {1, 2, 3, 4, 5}}));

TEST(TemplateLibraryListingTest, DetailedTemplateIsTheMasterTemplateOfTheHighestVersion)
{
    const auto master = makeMaster(1, "Home D\u00e9cor", "Cricut");
    auto first = detailFor(*master);
    first->setTemplateNumber(1);
    auto second = detailFor(*master);
    second->setTemplateId("KWLX-001-D2");
    second->setTemplateNumber(2);
    auto copy = detailFor(*master);
    copy->setTemplateId("KWLX-001-USER");
    // The copy belongs to the same master and has the highest version, 9, so only its not being a
    // master template can keep it from being chosen.
    copy->setIsMasterTemplate(false);
    copy->setVersion(9);
    const QList<CraftTemplate*> templates{first.get(), second.get(), copy.get()};
    const TemplateLibraryListing::DetailIndex index(templates);

    // Two of version 1: the one given first (the lower template number).
    EXPECT_EQ(index.detailedTemplate(*master), first.get());
    // Versions 1 and 2: version 2; the user copy's higher version never counts.
    second->setVersion(2);
    // A new index is built after the version change, so the check does not depend on whether an
    // existing index notices later edits.
    EXPECT_EQ(TemplateLibraryListing::DetailIndex(templates).detailedTemplate(*master), second.get());
    // Only a copy: none.
    EXPECT_EQ(TemplateLibraryListing::DetailIndex({copy.get()}).detailedTemplate(*master), nullptr);
}

TEST(TemplateLibraryListingTest, EnumerationsReadTheirLabelsExactly)
{
    EXPECT_EQ(fromRawValue<TemplateLibrarySortOption>("Shortest Time"), TemplateLibrarySortOption::shortestCompletion);
    // Labels are matched by case. An unmatched text gives nullopt here, with no fallback option.
    EXPECT_EQ(fromRawValue<TemplateLibrarySortOption>("shortest time"), std::nullopt);
    // A new sort option changes this count and also needs its own case in the Orders suite, which
    // has one for each of the seven.
    EXPECT_EQ(allCases<TemplateLibrarySortOption>().size(), 7u);
    EXPECT_EQ(rawValue(TemplateLibraryDisplayMode::list), "List");
    EXPECT_EQ(fromRawValue<TemplateLibraryDisplayMode>("Grid"), TemplateLibraryDisplayMode::grid);
    // Having no potential ranks as 0, below the known levels, which is why a master without detail
    // ends up last in that order.
    EXPECT_EQ(TemplateLibraryListing::potentialRank(std::nullopt), 0);
    EXPECT_EQ(TemplateLibraryListing::potentialRank(CommercialSellingPotential::high), 3);
}

} // namespace
