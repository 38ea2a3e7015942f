#pragma once

// What an editor sheet says about its record's changes in another window, between its
// title bar and its form: the fields it shows anew ("Changed in another window:
// Payment status"), each field changed both here and there with the two values and a
// choice of which to keep, and a record deleted there. Hidden while it has nothing to
// say.

#include "ui/components/SheetFields.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class StoppedLine;
class QPushButton;
class QVBoxLayout;

class RecordChangesPanel : public QWidget {
    Q_OBJECT
public:
    explicit RecordChangesPanel(QWidget* parent = nullptr);

    // Adds the fields to those named as changed in another window.
    void sayChanged(const QStringList& names);
    // Shows one row per field changed in both, with "Keep …" and "Use …" buttons.
    void showConflicts(const QList<RecordFollowing::Conflict>& conflicts);
    // The record is gone: nothing of the sheet can be saved.
    void sayDeleted();

    QLabel* changedLine() const { return m_changed; }
    StoppedLine* deletedLine() const { return m_deleted; }
    // Per conflict row, in order: its two buttons.
    QPushButton* keepMineButton(qsizetype row) const;
    QPushButton* useStoredButton(qsizetype row) const;

signals:
    void keepMine(qsizetype field);
    void useStored(qsizetype field);

private:
    void updateVisibility();

    QLabel* m_changed = nullptr;
    StoppedLine* m_deleted = nullptr;
    QVBoxLayout* m_conflictRows = nullptr;
    QStringList m_changedNames;
    QList<QWidget*> m_rows;
};
