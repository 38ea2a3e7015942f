// The three-way merge of an editor's working copy with its record's changes elsewhere:
// what is taken in, what stays the owner's, and what waits for the owner's choice.

#include "core/DraftMerge.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct Pair {
    QString status;
    QString payment;
};

std::vector<DraftField<Pair>> pairFields()
{
    return {memberField(&Pair::status), memberField(&Pair::payment)};
}

// One field: what the owner started from, what they hold now, and what the record holds
// now; then what the working copy holds after taking it in and whether it is a conflict.
struct MergeCase {
    const char* name;
    const char* base;
    const char* mine;
    const char* stored;
    const char* merged;
    bool conflict;
};

std::ostream& operator<<(std::ostream& out, const MergeCase& c)
{
    return out << c.name;
}

class DraftMergeCases : public ::testing::TestWithParam<MergeCase> {};

} // namespace

TEST_P(DraftMergeCases, OneFieldTakenInKeptOrAsked)
{
    const MergeCase& c = GetParam();
    DraftMerge<Pair> merge(pairFields(), Pair{c.base, "Unpaid"});
    Pair mine{c.mine, "Unpaid"};
    const auto outcome = merge.takeIn(mine, Pair{c.stored, "Unpaid"});
    EXPECT_EQ(mine.status, c.merged);
    EXPECT_EQ(merge.hasConflicts(), c.conflict);
    EXPECT_EQ(outcome.conflicts.size(), c.conflict ? 1 : 0);
    EXPECT_EQ(outcome.taken.size(), std::string(c.name) == "changed elsewhere only" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DraftMergeCases,
    ::testing::Values(MergeCase{"unchanged", "New", "New", "New", "New", false},
                      MergeCase{"changed elsewhere only", "New", "New", "Shipped", "Shipped", false},
                      MergeCase{"changed here only", "New", "Design Needed", "New", "Design Needed", false},
                      MergeCase{"changed in both alike", "New", "Shipped", "Shipped", "Shipped", false},
                      MergeCase{"changed in both differently", "New", "Design Needed", "Shipped", "Design Needed",
                                true}),
    [](const ::testing::TestParamInfo<MergeCase>& info) {
        QString name = QString::fromLatin1(info.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

TEST(DraftMerge, TheOwnersChangeAndAnotherWindowsChangeOfOtherFieldsBothStand)
{
    DraftMerge<Pair> merge(pairFields(), Pair{"New", "Unpaid"});
    Pair mine{"Design Needed", "Unpaid"};
    merge.takeIn(mine, Pair{"New", "Paid"});
    EXPECT_EQ(mine.status, "Design Needed");
    EXPECT_EQ(mine.payment, "Paid");
    EXPECT_FALSE(merge.hasConflicts());
    EXPECT_TRUE(merge.changedHere(0, mine));
    EXPECT_FALSE(merge.changedHere(1, mine));
}

TEST(DraftMerge, AConflictWaitsForTheOwnersChoiceWhateverComesMeanwhile)
{
    DraftMerge<Pair> merge(pairFields(), Pair{"New", "Unpaid"});
    Pair mine{"Design Needed", "Unpaid"};
    merge.takeIn(mine, Pair{"Shipped", "Unpaid"});
    ASSERT_EQ(merge.conflicts(), QList<qsizetype>{0});

    // Another change of the same field elsewhere does not decide it: the latest value is
    // the one offered.
    merge.takeIn(mine, Pair{"Completed", "Unpaid"});
    EXPECT_EQ(merge.conflicts(), QList<qsizetype>{0});
    EXPECT_EQ(merge.stored().status, "Completed");
    EXPECT_EQ(mine.status, "Design Needed");

    // Kept: the owner's value stands, and a later take-in of the same record asks nothing.
    merge.keepMine(0);
    EXPECT_FALSE(merge.hasConflicts());
    merge.takeIn(mine, Pair{"Completed", "Unpaid"});
    EXPECT_FALSE(merge.hasConflicts());
    EXPECT_EQ(mine.status, "Design Needed");
    EXPECT_TRUE(merge.changedHere(0, mine));
}

TEST(DraftMerge, TakingTheStoredValueEndsTheConflictAndTheOwnersChange)
{
    DraftMerge<Pair> merge(pairFields(), Pair{"New", "Unpaid"});
    Pair mine{"Design Needed", "Unpaid"};
    merge.takeIn(mine, Pair{"Shipped", "Unpaid"});
    merge.takeStored(0, mine);
    EXPECT_EQ(mine.status, "Shipped");
    EXPECT_FALSE(merge.hasConflicts());
    EXPECT_FALSE(merge.changedHere(0, mine));
}

TEST(DraftMerge, AConflictEndsOnItsOwnWhenTheTwoSidesAgreeOrTheOtherGoesBack)
{
    DraftMerge<Pair> merge(pairFields(), Pair{"New", "Unpaid"});
    Pair mine{"Design Needed", "Unpaid"};
    merge.takeIn(mine, Pair{"Shipped", "Unpaid"});
    // The other window puts back what the owner started from: only the owner's change is left.
    merge.takeIn(mine, Pair{"New", "Unpaid"});
    EXPECT_FALSE(merge.hasConflicts());
    EXPECT_EQ(mine.status, "Design Needed");

    merge.takeIn(mine, Pair{"Shipped", "Unpaid"});
    ASSERT_TRUE(merge.hasConflicts());
    // The owner types the same value as the other window saved.
    mine.status = "Shipped";
    merge.takeIn(mine, Pair{"Shipped", "Unpaid"});
    EXPECT_FALSE(merge.hasConflicts());
    EXPECT_FALSE(merge.changedHere(0, mine));
}
