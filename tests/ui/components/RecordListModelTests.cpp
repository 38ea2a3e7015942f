// The list model of the list screens: rows updated in place (repainted, inserted,
// removed, moved) and reset only when they come back in another order.

#include "ui/components/RecordListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>

namespace {

struct Note {
    QUuid identifier = QUuid::createUuid();
    QString text;
    const QUuid& id() const { return identifier; }
};

class NoteModel : public RecordListModel<Note> {
public:
    using RecordListModel::RecordListModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        const Note* note = recordAt(index.row());
        return note && role == Qt::DisplayRole ? QVariant(note->text) : QVariant();
    }
};

// What the model told its views about one update.
struct Told {
    int resets;
    int removed;
    int inserted;
    int moved;
    int repainted;
};

class RecordListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* text : {"a", "b", "c", "d", "e", "f", "g", "h"})
            notes.push_back(Note{QUuid::createUuid(), QString::fromLatin1(text)});
    }

    // The notes named by the letters, in that order.
    QList<Note*> list(const QString& letters)
    {
        QList<Note*> result;
        for (QChar letter : letters)
            result.append(&notes.at(std::size_t(letter.unicode() - u'a')));
        return result;
    }

    QString shown() const
    {
        QString letters;
        for (int row = 0; row < model.rowCount(); ++row)
            letters += model.index(row).data().toString();
        return letters;
    }

    Told update(const QString& letters, bool fieldsChanged)
    {
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy repainted(&model, &QAbstractItemModel::dataChanged);
        model.update(list(letters), fieldsChanged);
        return {int(resets.size()), int(removed.size()), int(inserted.size()), int(moved.size()),
                int(repainted.size())};
    }

    std::deque<Note> notes;
    NoteModel model;
    // Checks every signal against the model's rows as it goes; a fault stops the test.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(RecordListModelTest, RowsThatStayAreUpdatedInPlaceAndOnlyANewOrderResets)
{
    model.update(list("abcdef"), false);
    ASSERT_EQ(shown(), "abcdef");

    const struct {
        const char* letters;
        bool fieldsChanged;
        Told told;
    } steps[] = {
        {"abcdef", true, {0, 0, 0, 0, 1}},   // the same rows, a field changed: repainted
        {"abcdef", false, {0, 0, 0, 0, 0}},  // nothing to tell
        {"acdf", false, {0, 2, 0, 0, 0}},    // a keystroke hides two rows
        {"abcdfgh", false, {0, 0, 2, 0, 0}}, // and shows rows again: two runs inserted
        {"abdfgch", true, {0, 0, 0, 1, 1}},  // a rename moves one row down
        {"cabdfgh", false, {0, 0, 0, 1, 0}}, // and one up
        {"cbdh", false, {0, 2, 0, 0, 0}},    // removals in two runs (a, then f and g)
        {"hdbc", false, {1, 0, 0, 0, 0}},    // another sort: reset
        {"", false, {1, 0, 0, 0, 0}},        // nothing left: reset
        {"abc", false, {1, 0, 0, 0, 0}},     // from nothing: reset
        {"abcd", false, {0, 0, 1, 0, 0}},    // a row added at the end
        {"aegd", false, {0, 1, 1, 0, 0}},    // every row between the first and the last replaced
        {"abcd", false, {0, 1, 1, 0, 0}},    // and back
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.letters);
        const Told told = update(QString::fromLatin1(step.letters), step.fieldsChanged);
        EXPECT_EQ(shown(), QString::fromLatin1(step.letters));
        EXPECT_EQ(told.resets, step.told.resets);
        EXPECT_EQ(told.removed, step.told.removed);
        EXPECT_EQ(told.inserted, step.told.inserted);
        EXPECT_EQ(told.moved, step.told.moved);
        EXPECT_EQ(told.repainted, step.told.repainted);
    }
    EXPECT_EQ(model.rowOf(notes.at(1).id()), 1);
    EXPECT_EQ(model.rowOf(QUuid::createUuid()), -1);
}

TEST_F(RecordListModelTest, ChangesTooScatteredToTellOneByOneResetOnce)
{
    // Every other row of a long list goes: one reset rather than hundreds of removals.
    for (int i = 0; i < 200; ++i)
        notes.push_back(Note{QUuid::createUuid(), QStringLiteral("n%1").arg(i)});
    QList<Note*> all;
    QList<Note*> half;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        all.append(&notes.at(i));
        if (i % 2 == 0)
            half.append(&notes.at(i));
    }
    model.update(all, false);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.update(half, false);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(model.rowCount(), half.size());
}

TEST_F(RecordListModelTest, TheLongerTheListTheFewerRunsAreToldOneByOne)
{
    // Each run told costs the view a pass over its rows: 32 runs are told at 20,000 rows,
    // but past a few at 100,000 one reset is cheaper.
    for (int i = 0; i < 100000; ++i)
        notes.push_back(Note{QUuid::createUuid(), QString()});
    const auto firstRows = [&](int count, int gapEvery) {
        QList<Note*> rows;
        for (int i = 0; i < count; ++i) {
            if (gapEvery == 0 || i % gapEvery != gapEvery / 2)
                rows.append(&notes.at(std::size_t(i)));
        }
        return rows;
    };
    const struct {
        int rows;
        int gapEvery; // one row of every so many goes (0: none)
        int resets;
        int runsRemoved;
    } cases[] = {
        {20000, 2000, 0, 10},  // ten runs at 20,000 rows: told
        {100000, 10000, 1, 0}, // ten runs at 100,000: one reset
        {100000, 100000, 0, 1}, // one run at 100,000: told
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.rows);
        model.update(firstRows(test.rows, 0), false);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.update(firstRows(test.rows, test.gapEvery), false);
        EXPECT_EQ(resets.size(), test.resets);
        EXPECT_EQ(removed.size(), test.runsRemoved);
        // And back: the rows come again the same way.
        model.update(firstRows(test.rows, 0), false);
        EXPECT_EQ(resets.size(), 2 * test.resets);
        EXPECT_EQ(inserted.size(), test.runsRemoved);
        EXPECT_EQ(model.rowCount(), test.rows);
    }
}
