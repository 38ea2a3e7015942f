#pragma once

// What an editor sheet says about its record's changes in another window, between its
// title bar and its form: the fields it shows anew ("Changed in another window:
// Payment status") and the records it showed that were deleted there ("Customer Bea Lin
// was deleted in another window."), each field (or line) changed both here and there with
// the two values and a choice of which to keep, and a record deleted there. Hidden while
// it has nothing to say.
//
// Each choice names what it keeps as the sheet holds it now: showConflicts again after
// the owner's edits updates the rows in place. A value too long for its row is shortened
// there ("…") and shown whole on "Show Whole"; the rows scroll within the room the sheet
// gives them, so the form keeps room to work.

#include "ui/components/SheetFields.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class StoppedLine;

class RecordChangesPanel : public QWidget {
    Q_OBJECT
public:
    explicit RecordChangesPanel(QWidget* parent = nullptr);

    // Adds the fields to those named as changed in another window.
    void sayChanged(const QStringList& names);
    // Says, on the same line, that a record the sheet showed was deleted in another
    // window ("Customer Bea Lin").
    void sayDeletedElsewhere(const QString& what);
    // Shows one row per field changed in both, with "Keep …" and "Use …" buttons; rows of
    // the same questions as those shown are updated in place.
    void showConflicts(const QList<RecordConflict>& conflicts);
    // The record is gone: nothing of the sheet can be saved.
    void sayDeleted();

    // The row of the question about this field (and part), or -1.
    qsizetype rowOf(qsizetype field, const QUuid& part) const;
    // Gives the Keep button of that row the focus (the last row's, past the end) and
    // brings its row into view; false when no choice is left.
    bool focusChoice(qsizetype row);

    // The most height the choices may take; they scroll beyond it.
    void setConflictRoom(int height);

    QLabel* changedLine() const { return m_changed; }
    StoppedLine* deletedLine() const { return m_deleted; }
    QScrollArea* conflictScroll() const { return m_scroll; }
    // Per conflict row, in order: its question, its values shown whole, and its buttons.
    QLabel* conflictText(qsizetype row) const;
    QLabel* wholeValues(qsizetype row) const;
    QPushButton* keepMineButton(qsizetype row) const;
    QPushButton* useStoredButton(qsizetype row) const;
    // Shown only when a value of the row is shortened.
    QPushButton* showWholeButton(qsizetype row) const;

signals:
    void keepMine(qsizetype field, const QUuid& part);
    void useStored(qsizetype field, const QUuid& part);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row;
    Row* makeRow(const RecordConflict& conflict);
    void fillRow(Row& row, const RecordConflict& conflict);
    void showChanged();
    void updateVisibility();
    void fitScroll();

    QLabel* m_changed = nullptr;
    StoppedLine* m_deleted = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowsBox = nullptr;
    QVBoxLayout* m_conflictRows = nullptr;
    QStringList m_changedNames;
    QStringList m_deletedElsewhere;
    QList<Row*> m_rows;
    int m_room = QWIDGETSIZE_MAX;
};
