// The three-way merge of an editor's working copy with its record's changes elsewhere:
// what is taken in, what stays the owner's, and what waits for the owner's choice.

#include "core/DraftMerge.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

namespace {

// A line of a list merged part by part: its key, what it is (its name stands for its
// product: another name is another thing, none leaves it out) and what it costs.
struct Line {
    QUuid key = QUuid::createUuid();
    QString name;
    QString price;
    QString note;
};

struct Lines {
    QString status;
    std::vector<Line> lines;
};

using LinesMerge = PartListMerge<Lines, Line>;

std::shared_ptr<LinesMerge> linesMerge()
{
    return std::make_shared<LinesMerge>(
        &Lines::lines, &Line::key,
        std::vector<DraftField<Line>>{memberField(&Line::name), memberField(&Line::price), memberField(&Line::note)},
        PartRules<Line>{[](const Line& a, const Line& b) { return a.name != b.name; },
                        [](const Line& line) { return line.name.isEmpty(); }});
}

// A record of lines opened in an editor, and the merge that follows it.
struct OpenedLines {
    explicit OpenedLines(std::vector<Line> lines)
        : opened{"New", std::move(lines)}
        , merge({memberField(&Lines::status), LinesMerge::field(parts)}, opened)
    {
    }

    std::shared_ptr<LinesMerge> parts = linesMerge();
    Lines opened;
    DraftMerge<Lines> merge;
};

QStringList shown(const Lines& lines)
{
    QStringList texts;
    for (const Line& line : lines.lines)
        texts.append(line.name + QLatin1Char(' ') + line.price + (line.note.isEmpty() ? QString() : " " + line.note));
    return texts;
}

} // namespace

TEST(PartListMerge, LinesChangedInTwoWindowsAreBothKeptWithoutAQuestion)
{
    OpenedLines o({{QUuid::createUuid(), "Mug", "18", ""}, {QUuid::createUuid(), "Proof", "5", ""}});
    const Lines& opened = o.opened;
    DraftMerge<Lines>& merge = o.merge;
    Lines mine = opened;
    mine.lines[0].note = "Gold rim";

    Lines stored = opened;
    stored.lines[1].note = "Second round";
    const auto outcome = merge.takeIn(mine, stored);
    EXPECT_EQ(outcome.taken, QList<qsizetype>{1});
    EXPECT_FALSE(merge.hasConflicts());
    EXPECT_EQ(shown(mine), (QStringList{"Mug 18 Gold rim", "Proof 5 Second round"}));
    // The owner's lines keep their keys: a row on screen stays with its line.
    EXPECT_EQ(mine.lines[0].key, opened.lines[0].key);
    EXPECT_EQ(mine.lines[1].key, opened.lines[1].key);

    // Saved again there, unchanged: nothing more to take in.
    EXPECT_TRUE(merge.takeIn(mine, stored).taken.isEmpty());
    EXPECT_EQ(shown(mine), (QStringList{"Mug 18 Gold rim", "Proof 5 Second round"}));
}

TEST(PartListMerge, ALineChangedInBothAsksAboutItsFieldsAloneAndTheChoiceIsKept)
{
    OpenedLines o({{QUuid::createUuid(), "Mug", "18", ""}, {QUuid::createUuid(), "Proof", "5", ""}});
    const Lines& opened = o.opened;
    DraftMerge<Lines>& merge = o.merge;
    LinesMerge& parts = *o.parts;
    Lines mine = opened;
    mine.lines[0].price = "19";
    mine.lines[0].note = "Gold rim";

    Lines stored = opened;
    stored.lines[0].price = "20";
    stored.lines[1].price = "6";
    merge.takeIn(mine, stored);
    const QUuid mug = opened.lines[0].key;
    ASSERT_EQ(merge.conflicts(), QList<qsizetype>{1});
    EXPECT_EQ(merge.partConflicts(1), QList<QUuid>{mug});
    EXPECT_EQ(parts.conflictingFields(mug), QList<qsizetype>{1});
    EXPECT_EQ(parts.storedPart(mug)->price, "20");
    // The rest of the line and the other line are merged as usual.
    EXPECT_EQ(shown(mine), (QStringList{"Mug 19 Gold rim", "Proof 6"}));

    // The latest there is what is offered; the owner's choice ends the question.
    stored = stored;
    stored.lines[0].price = "21";
    merge.takeIn(mine, stored);
    EXPECT_EQ(parts.storedPart(mug)->price, "21");
    merge.takeStored(1, mine, mug);
    EXPECT_FALSE(merge.hasConflicts());
    EXPECT_EQ(shown(mine), (QStringList{"Mug 21 Gold rim", "Proof 6"}));
    merge.takeIn(mine, stored);
    EXPECT_FALSE(merge.hasConflicts());
}

TEST(PartListMerge, LinesAddedOnEitherSideAreKeptAndARemovedLineGoesUnlessChangedHere)
{
    OpenedLines o({{QUuid::createUuid(), "Mug", "18", ""},
                   {QUuid::createUuid(), "Proof", "5", ""},
                   {QUuid::createUuid(), "Tote", "9", ""}});
    const Lines& opened = o.opened;
    DraftMerge<Lines>& merge = o.merge;
    LinesMerge& parts = *o.parts;
    Lines mine = opened;
    mine.lines[2].note = "Blue";
    mine.lines.push_back({QUuid::createUuid(), "Gift wrap", "2", ""});

    // There: Proof and Tote removed, a line of its own added.
    Lines stored = opened;
    stored.lines.erase(stored.lines.begin() + 1, stored.lines.end());
    stored.lines.push_back({QUuid::createUuid(), "Sticker", "1", ""});
    const auto outcome = merge.takeIn(mine, stored);
    EXPECT_EQ(outcome.taken, QList<qsizetype>{1});
    EXPECT_EQ(shown(mine), (QStringList{"Mug 18", "Sticker 1", "Tote 9 Blue", "Gift wrap 2"}));
    // Tote, changed here and removed there, is the owner's to choose.
    const QUuid tote = opened.lines[2].key;
    ASSERT_EQ(merge.partConflicts(1), QList<QUuid>{tote});
    EXPECT_FALSE(parts.storedPart(tote).has_value());

    // Kept: it stays as the owner's own line, whatever the other window saves next.
    merge.keepMine(1, tote);
    EXPECT_FALSE(merge.hasConflicts());
    merge.takeIn(mine, stored);
    EXPECT_EQ(shown(mine), (QStringList{"Mug 18", "Sticker 1", "Tote 9 Blue", "Gift wrap 2"}));
    EXPECT_FALSE(merge.hasConflicts());
}

TEST(PartListMerge, TakingTheRemovalOfALineChangedHereRemovesIt)
{
    OpenedLines o({{QUuid::createUuid(), "Mug", "18", ""}, {QUuid::createUuid(), "Proof", "5", ""}});
    const Lines& opened = o.opened;
    DraftMerge<Lines>& merge = o.merge;
    Lines mine = opened;
    mine.lines[1].price = "7";
    Lines stored = opened;
    stored.lines.pop_back();
    merge.takeIn(mine, stored);
    ASSERT_TRUE(merge.hasConflicts());
    merge.takeStored(1, mine, opened.lines[1].key);
    EXPECT_FALSE(merge.hasConflicts());
    EXPECT_EQ(shown(mine), QStringList{"Mug 18"});
}

// A line is known by its id alone: lines another window left out and lines it added in
// their place are removed and added there, however like the owner's lines they look. A
// line changed here and removed there is asked about; either answer leaves the lines
// added there as they were made, under the ids they were stored with.
TEST(PartListMerge, LinesReplacedElsewhereAreRemovedAndAddedThereWhateverTheyHold)
{
    const struct {
        const char* name;
        std::vector<Line> opened;
        std::function<void(Lines&)> here;
        std::vector<Line> there; // every line of it under an id the sheet never held
        QStringList merged;
        qsizetype asked; // the opened line asked about (removed there, changed here), or -1
        QStringList kept;  // once the owner keeps their line
        QStringList taken; // once the owner takes the removal
    } cases[] = {
        {"every line left out there and two added, a line changed here",
         {{QUuid::createUuid(), "Mug", "18", "Anna"},
          {QUuid::createUuid(), "Tote", "9", ""},
          {QUuid::createUuid(), "Cap", "5", "Blue"}},
         [](Lines& mine) { mine.lines[0].price = "54"; },
         {{QUuid::createUuid(), "Mug", "18", "Zed"}, {QUuid::createUuid(), "Sticker", "1", ""}},
         {"Mug 18 Zed", "Sticker 1", "Mug 54 Anna"},
         0,
         {"Mug 18 Zed", "Sticker 1", "Mug 54 Anna"},
         {"Mug 18 Zed", "Sticker 1"}},
        {"both replace the only line",
         {{QUuid::createUuid(), "Mug", "18", ""}},
         [](Lines& mine) {
             mine.lines[0].name.clear();
             mine.lines.push_back({QUuid::createUuid(), "Cap", "5", ""});
         },
         {{QUuid::createUuid(), "Sticker", "1", ""}},
         {"Sticker 1", " 18", "Cap 5"},
         -1,
         {},
         {}},
        {"a line changed here and replaced there",
         {{QUuid::createUuid(), "Mug", "18", ""}},
         [](Lines& mine) { mine.lines[0].note = "Gold rim"; },
         {{QUuid::createUuid(), "Vase", "30", ""}},
         {"Vase 30", "Mug 18 Gold rim"},
         0,
         {"Vase 30", "Mug 18 Gold rim"},
         {"Vase 30"}},
    };
    for (const auto& c : cases) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (keep ? ", kept" : ", removal taken"));
            OpenedLines o(c.opened);
            Lines mine = o.opened;
            c.here(mine);
            const Lines stored{"New", c.there};
            o.merge.takeIn(mine, stored);
            EXPECT_EQ(shown(mine), c.merged);
            // What was taken in keeps the id the record has.
            for (const Line& line : stored.lines) {
                EXPECT_TRUE(std::any_of(mine.lines.cbegin(), mine.lines.cend(),
                                        [&](const Line& own) { return own.key == line.key && own.name == line.name; }))
                    << line.name.toStdString();
            }
            if (c.asked < 0) {
                EXPECT_FALSE(o.merge.hasConflicts());
                break;
            }
            const QUuid asked = c.opened[std::size_t(c.asked)].key;
            ASSERT_EQ(o.merge.partConflicts(1), QList<QUuid>{asked});
            EXPECT_FALSE(o.parts->storedPart(asked).has_value());
            if (keep)
                o.merge.keepMine(1, asked);
            else
                o.merge.takeStored(1, mine, asked);
            const QStringList chosen = keep ? c.kept : c.taken;
            EXPECT_EQ(shown(mine), chosen);
            // The other window saves again, unchanged: nothing more to take in or ask.
            EXPECT_TRUE(o.merge.takeIn(mine, stored).taken.isEmpty());
            EXPECT_FALSE(o.merge.hasConflicts());
            EXPECT_EQ(shown(mine), chosen);
        }
    }
}

// Lines saved in place keep their ids: a change that makes a line like another never
// makes the merge take one for the other, nor say one was removed.
TEST(PartListMerge, ALineMadeLikeAnotherIsStillPairedByItsId)
{
    const struct {
        const char* name;
        std::vector<Line> lines;
        std::size_t changed; // its price changed here, its note there
        QString noteThere;
        QStringList merged;
    } cases[] = {
        // Cap "Blue": its personalization cleared there, its quantity changed here.
        {"made like the next line",
         {{QUuid::createUuid(), "Mug", "18", "Anna"},
          {QUuid::createUuid(), "Tote", "9", ""},
          {QUuid::createUuid(), "Cap", "5", "Blue"},
          {QUuid::createUuid(), "Cap", "5", ""},
          {QUuid::createUuid(), "Sticker", "1", ""}},
         2,
         "",
         {"Mug 18 Anna", "Tote 9", "Cap 7", "Cap 5", "Sticker 1"}},
        // Two mugs of different materials, the second made of the first's there.
        {"made like the line before",
         {{QUuid::createUuid(), "Mug", "18", "Ceramic"}, {QUuid::createUuid(), "Mug", "18", "Steel"}},
         1,
         "Ceramic",
         {"Mug 18 Ceramic", "Mug 7 Ceramic"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedLines o(c.lines);
        Lines mine = o.opened;
        mine.lines[c.changed].price = "7";
        Lines stored = o.opened;
        stored.lines[c.changed].note = c.noteThere;
        for (int takeIn = 0; takeIn < 3; ++takeIn)
            o.merge.takeIn(mine, stored);
        EXPECT_FALSE(o.merge.hasConflicts());
        EXPECT_EQ(shown(mine), c.merged);
    }
}

// A line made another thing on one side (another product) and changed on the other is
// one choice of either version, nothing of the one taken into the other.
TEST(PartListMerge, ALineMadeAnotherThingOnOneSideAndChangedOnTheOtherIsOneChoiceOfEitherVersion)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "taken");
        OpenedLines o({{QUuid::createUuid(), "Cap", "5", ""}, {QUuid::createUuid(), "Mug", "18", ""}});
        const QUuid cap = o.opened.lines[0].key;
        Lines mine = o.opened;
        mine.lines[0].price = "10";
        Lines stored = o.opened;
        stored.lines[0] = {cap, "Tote", "12", "Blue"};
        stored.lines[1].note = "Gold rim";
        o.merge.takeIn(mine, stored);
        EXPECT_EQ(o.merge.partConflicts(1), QList<QUuid>{cap});
        EXPECT_TRUE(o.parts->asksWhole(cap));
        EXPECT_EQ(o.parts->conflictingFields(cap), (QList<qsizetype>{0, 1, 2}));
        EXPECT_EQ(shown(mine), (QStringList{"Cap 10", "Mug 18 Gold rim"}));

        if (keep)
            o.merge.keepMine(1, cap);
        else
            o.merge.takeStored(1, mine, cap);
        EXPECT_FALSE(o.merge.hasConflicts());
        const QStringList chosen{keep ? "Cap 10" : "Tote 12 Blue", "Mug 18 Gold rim"};
        EXPECT_EQ(shown(mine), chosen);
        o.merge.takeIn(mine, stored);
        EXPECT_FALSE(o.merge.hasConflicts());
        EXPECT_EQ(shown(mine), chosen);
    }

    // The other way round: the swap here, a change there.
    OpenedLines o({{QUuid::createUuid(), "Cap", "5", ""}});
    const QUuid cap = o.opened.lines[0].key;
    Lines mine = o.opened;
    mine.lines[0].name = "Tote";
    Lines stored = o.opened;
    stored.lines[0].price = "10";
    o.merge.takeIn(mine, stored);
    EXPECT_TRUE(o.parts->asksWhole(cap));
    EXPECT_EQ(shown(mine), QStringList{"Tote 5"});
    // Both sides made it the same thing: its other changes are merged as usual.
    OpenedLines both({{QUuid::createUuid(), "Cap", "5", ""}});
    Lines bothMine = both.opened;
    bothMine.lines[0].name = "Tote";
    Lines bothStored = both.opened;
    bothStored.lines[0].name = "Tote";
    bothStored.lines[0].price = "10";
    both.merge.takeIn(bothMine, bothStored);
    EXPECT_FALSE(both.merge.hasConflicts());
    EXPECT_EQ(shown(bothMine), QStringList{"Tote 10"});
}

// A line removed on either side and changed on the other is the owner's to choose; a
// removal stays removed at every later take-in; one on both sides asks nothing.
TEST(PartListMerge, ARemovalOnEitherSideAsksAgainstAChangeAndStaysThroughLaterTakeIns)
{
    OpenedLines o({{QUuid::createUuid(), "Mug", "18", ""},
                   {QUuid::createUuid(), "Cap", "5", ""},
                   {QUuid::createUuid(), "Tote", "9", ""},
                   {QUuid::createUuid(), "Proof", "3", ""},
                   {QUuid::createUuid(), "Pin", "2", ""}});
    const QUuid cap = o.opened.lines[1].key;
    const QUuid tote = o.opened.lines[2].key;
    Lines mine = o.opened;
    mine.lines[1].name.clear(); // Cap left out here
    mine.lines[2].price = "10"; // Tote changed here
    mine.lines[4].name.clear(); // Pin left out here
    Lines stored = o.opened;
    stored.lines[1].price = "6";                           // Cap changed there
    stored.lines.erase(stored.lines.begin() + 2);           // Tote removed there
    stored.lines.erase(stored.lines.begin() + 2);           // Proof removed there, untouched here
    stored.lines.pop_back();                                // Pin removed there too
    o.merge.takeIn(mine, stored);
    EXPECT_EQ(o.merge.partConflicts(1), (QList<QUuid>{cap, tote}));
    EXPECT_TRUE(o.parts->asksWhole(cap));
    EXPECT_FALSE(o.parts->storedPart(tote).has_value());
    EXPECT_EQ(shown(mine), (QStringList{"Mug 18", " 5", "Tote 10", " 2"}));

    // Cap stays left out, Tote's removal is taken; the other window goes on saving.
    o.merge.keepMine(1, cap);
    o.merge.takeStored(1, mine, tote);
    for (int takeIn = 0; takeIn < 3; ++takeIn) {
        stored.lines[0].note = QString::number(takeIn);
        o.merge.takeIn(mine, stored);
        EXPECT_FALSE(o.merge.hasConflicts());
        EXPECT_EQ(shown(mine), (QStringList{"Mug 18 " + QString::number(takeIn), " 5", " 2"}));
    }
    // Cap changed there again: asked again.
    stored.lines[1].price = "7";
    o.merge.takeIn(mine, stored);
    EXPECT_EQ(o.merge.partConflicts(1), QList<QUuid>{cap});
    o.merge.takeStored(1, mine, cap);
    EXPECT_EQ(shown(mine), (QStringList{"Mug 18 2", "Cap 7", " 2"}));
}

// A field holding a text the owner typed and it refused kept its value, yet was changed
// here: a change elsewhere asks rather than being taken in over the text, also when the
// other side reached the value the field kept; a part holding one is not removed
// unasked.
TEST(DraftMerge, AFieldHoldingATypedTextIsChangedHereWhateverValueItKept)
{
    bool typed = true;
    DraftMerge<Pair> merge(pairFields(), Pair{"New", "Unpaid"});
    merge.setTyped([&](qsizetype) { return typed; });
    // The status kept as opened; the payment kept at what the other side then saves.
    Pair mine{"New", "Paid"};
    EXPECT_TRUE(merge.changedHere(0, mine));
    EXPECT_EQ(merge.takeIn(mine, Pair{"Shipped", "Paid"}).conflicts, (QList<qsizetype>{0, 1}));
    EXPECT_EQ(mine.status, "New");
    // Mended to the values stored there: the two agree, and the questions go.
    typed = false;
    mine.status = "Shipped";
    merge.takeIn(mine, Pair{"Shipped", "Paid"});
    EXPECT_FALSE(merge.hasConflicts());

    OpenedLines o({{QUuid::createUuid(), "Mug", "18", ""}, {QUuid::createUuid(), "Proof", "5", ""}});
    const QUuid proof = o.opened.lines[1].key;
    o.parts->setTyped([&](const QUuid& part, qsizetype field) { return part == proof && field == 1; });
    Lines lines = o.opened;
    Lines stored = o.opened;
    stored.lines.pop_back();
    o.merge.takeIn(lines, stored);
    EXPECT_EQ(shown(lines), (QStringList{"Mug 18", "Proof 5"}));
    EXPECT_EQ(o.merge.partConflicts(1), QList<QUuid>{proof});
}
