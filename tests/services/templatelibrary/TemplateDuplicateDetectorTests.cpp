// How alike two master concepts read: the word sets, the score and its rules, the
// grades and the flag made for a close pair.

#include "services/templatelibrary/TemplateDuplicateDetector.h"
#include "support/TemplateLibraryFixture.h"

#include <gtest/gtest.h>

namespace {

// `count` distinct words of letters only, each starting with `stem`.
QString words(const QString& stem, int count)
{
    // The word is the stem plus one letter, so words("left", 3) gives "lefta leftb leftc". A count
    // above 26 would run past 'z' into characters that are not letters, and the words would no
    // longer be distinct to the detector.
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(stem + QChar(u'a' + i));
    return list.join(' ');
}

// A master whose concept text is the title alone (the other four texts empty).
std::unique_ptr<TemplateMasterRecord> masterTitled(const QString& templateId, const QString& title,
                                              const QString& subcategory = "Wall Art", const QString& material = "")
{
    // Method and material are empty as well. Two masters made with the defaults therefore agree in
    // subcategory and material, and an empty material counts as equal to an empty one, so the pair
    // rule applies unless a test passes another subcategory.
    auto master = makeMaster(1, "Home D\u00e9cor", "", material, title);
    master->setTemplateId(templateId);
    master->setOneSentenceDescription("");
    master->setIntendedCustomer("");
    master->setSubcategory(subcategory);
    return master;
}

TemplateDuplicateDetector fixedDetector()
{
    return TemplateDuplicateDetector([] { return libraryClockTime(); }, countingUuids());
}

} // namespace

TEST(TemplateDuplicateDetector, WordsAreLongEnoughNonStopWordsCutAtEveryOtherCharacter)
{
    // "12" is too short; "for", "the" and "made" are long enough and go as stop words.
    EXPECT_EQ(TemplateDuplicateDetector::tokens("Hand-made, 12-inch SIGNS for the porch"),
              QSet<QString>({"hand", "inch", "signs", "porch"}));
    // Three user-perceived characters, however they are written.
    EXPECT_EQ(TemplateDuplicateDetector::tokens(QString::fromUtf8("e\u0301e\u0301 caf\u00e9 \u00c9t\u00c9")),
              QSet<QString>({QString::fromUtf8("caf\u00e9"), QString::fromUtf8("\u00e9t\u00e9")}));
    // Repeats fold together once lowered, but a plural stays a word of its own. The score tests
    // below rely on that when "Sign" becomes "Signs".
    EXPECT_EQ(TemplateDuplicateDetector::tokens("sign SIGN Sign signs"), QSet<QString>({"sign", "signs"}));
}

struct ScoreCase {
    const char* name;
    QString firstTitle;
    QString secondTitle;
    // The first master always keeps "Wall Art", so this value alone decides whether the pair rule
    // adds its 18 points.
    QString secondSubcategory;
    int score;
    const char* grade; // of a flag; none when there is no flag
};

// What CTest names the case by.
void PrintTo(const ScoreCase& c, std::ostream* out)
{
    *out << c.name;
}

class SimilarityScores : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(SimilarityScores, ScoreAndFlag)
{
    const ScoreCase& c = GetParam();
    const auto first = masterTitled("KWLX-001", c.firstTitle);
    const auto second = masterTitled("KWLX-002", c.secondTitle, c.secondSubcategory);
    EXPECT_EQ(TemplateDuplicateDetector::similarityScore(*first, *second), c.score);
    const auto flag = fixedDetector().compare(*first, *second);
    // A case without a grade expects compare() to give nothing, so it ends here before the flag is
    // read.
    if (!c.grade) {
        EXPECT_FALSE(flag);
        return;
    }
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->similarityScore(), c.score);
    EXPECT_EQ(flag->reviewLevel(), c.grade);
}

// The score is the shared words as a percentage of all distinct words in both masters, plus 18 for
// the same subcategory and material, and a flag needs 60. So 7 of 17 gives 41 + 18 = 59 and no
// flag, and 9 of 10 gives 90 + 18 = 108, cut to 100. "Go Up" has no word of three characters, and
// having no words settles the score at 0 before the title or pair rule can raise it.
INSTANTIATE_TEST_SUITE_P(
    TemplateDuplicateDetector, SimilarityScores,
    ::testing::Values(
        // 1 shared word of 8 is 12.5 %, rounded half away from zero.
        ScoreCase{"OneOfEightRoundsUp", words("shared", 1) + " " + words("left", 3),
                  words("shared", 1) + " " + words("right", 4), "Signs", 13, nullptr},
        // 5 of 12 is 42 %; the same subcategory and material add 18.
        ScoreCase{"PairRuleReachesTheFlag", words("shared", 5) + " " + words("left", 3),
                  words("shared", 5) + " " + words("right", 4), "Wall Art", 60, "Review recommended"},
        // 7 of 17 is 41 %.
        ScoreCase{"PairRuleStopsShort", words("shared", 7) + " " + words("left", 5),
                  words("shared", 7) + " " + words("right", 5), "Wall Art", 59, nullptr},
        ScoreCase{"PairRuleIsCappedAtOneHundred", words("shared", 9) + " " + words("left", 1), words("shared", 9),
                  "Wall Art", 100, "Probable duplicate"},
        ScoreCase{"SubcategoriesCompareWithLetterCase", words("shared", 5) + " " + words("left", 3),
                  words("shared", 5) + " " + words("right", 4), "wall art", 42, nullptr},
        ScoreCase{"NoWordsScoreNothingEvenWithEqualTitles", "Go Up", "go up", "Wall Art", 0, nullptr}));

TEST(TemplateDuplicateDetector, TitlesEqualButForLetterCaseScoreAtLeast95WithoutThePairRule)
{
    const auto first = masterTitled("KWLX-001", "Farmhouse Welcome Sign");
    const auto second = masterTitled("KWLX-002", "farmhouse welcome sign");
    // The descriptions share no word, which keeps the overlap low enough for the title rule alone
    // to explain the 95.
    first->setOneSentenceDescription(words("left", 3));
    second->setOneSentenceDescription(words("right", 3));
    // 3 shared words of 9 with the same subcategory and material: 33, lifted to 95 and no further.
    EXPECT_EQ(TemplateDuplicateDetector::similarityScore(*first, *second), 95);
    const auto flag = fixedDetector().compare(*first, *second);
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->reviewLevel(), "Probable duplicate");

    // One added letter ends the title match. "sign" and "signs" now differ, leaving two shared
    // words among ten: 20, plus 18 from the pair rule.
    second->setTitle("Farmhouse Welcome Signs");
    EXPECT_EQ(TemplateDuplicateDetector::similarityScore(*first, *second), 18 + 20) << "2 of 10 words, pair rule";
}

TEST(TemplateDuplicateDetector, TheSameMasterIsNeverFlagged)
{
    const auto master = masterTitled("KWLX-001", "Farmhouse Welcome Sign");
    const auto twin = masterTitled("KWLX-001", "Farmhouse Welcome Sign");
    // The score does not look at the identifiers; the check for the same master sits in compare().
    EXPECT_EQ(TemplateDuplicateDetector::similarityScore(*master, *twin), 100);
    EXPECT_FALSE(fixedDetector().compare(*master, *twin));
}

TEST(TemplateDuplicateDetector, AFlagNamesTheFirstMasterFirstAndStartsUnresolved)
{
    const auto lower = masterTitled("KWLX-007", "Farmhouse Welcome Sign");
    const auto higher = masterTitled("KWLX-008", "Farmhouse welcome sign", "Other");
    // The subcategories differ, so the pair rule is out; the three equal words are enough for a
    // flag. The first argument's identifier goes into templateId.
    const auto flag = fixedDetector().compare(*lower, *higher);
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->id(), QUuid("00000001-0000-4000-8000-000000000000"));
    EXPECT_EQ(flag->templateId(), "KWLX-007");
    EXPECT_EQ(flag->comparedTemplateId(), "KWLX-008");
    EXPECT_EQ(flag->reason(), "Similar title, description, material, method, or customer profile.");
    EXPECT_FALSE(flag->isResolved());
    EXPECT_EQ(flag->createdAt(), libraryClockTime());
    EXPECT_FALSE(flag->isInserted());
}

TEST(TemplateDuplicateDetector, GradesTheScore)
{
    // Each grade starts at its lower bound: 60, 75 and 90. A score outside the scale falls through
    // to the top grade at either end, so the low grade has to begin at 0 and not merely lie below
    // 60.
    const std::pair<int, const char*> grades[] = {
        {0, "Low similarity"},      {59, "Low similarity"},      {60, "Review recommended"},
        {74, "Review recommended"}, {75, "High duplicate risk"}, {89, "High duplicate risk"},
        {90, "Probable duplicate"}, {150, "Probable duplicate"}, {-1, "Probable duplicate"},
    };
    for (const auto& [score, grade] : grades)
        EXPECT_EQ(TemplateDuplicateDetector::reviewLevel(score), grade) << score;
}
