#pragma once

#include "ui/components/FormRefusals.h"
#include "ui/components/SheetFields.h"
#include "ui/components/StoppedLine.h"

#include <QDialog>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class FormSection;
class QLabel;
class RecordChangesPanel;
class StoreContext;
class StoreObject;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The frame of an editor sheet: a title bar with "Cancel" at the left, the title in
// the middle and "Save" (the default button, Return) at the right, over a scrolling
// grouped form and an optional red message below its sections. Save runs save();
// the sheet closes only when save() says so. While a field holds a text it refused
// (FormRefusals), Save stops at that field and nothing is written, and a line right
// under Save names the fields ("Not saved: Width, Sale price") until the owner edits
// the field it stopped at or a later Save goes on. Cancel closes the
// sheet and changes nothing. The sheet opens with its first field focused, so the
// owner can type at once, and a failed Save moves the focus to the field at fault. Its
// size is fixed (no maximise button), bounded by the screen; the form scrolls inside it.
class EditorSheet : public QDialog {
    Q_OBJECT
public:
    EditorSheet(const QString& title, QSize fixedSize, QWidget* parent = nullptr);

    QString title() const;

    // The Save action: commits, and closes the sheet when that succeeded; stops at the
    // first field holding a refused text, committing nothing.
    void save();
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The red message under the form; hidden while empty.
    const QString& validationMessage() const { return m_validationMessage; }
    QLabel* validationLabel() const { return m_validationLabel; }
    // The line under Save that names the refused fields a Save stopped at; hidden while
    // empty.
    QLabel* stoppedLine() const { return m_stoppedLine; }

    // The field that has the focus when the sheet opens: its first text field.
    QWidget* firstField() const { return m_firstField; }

    // What the owner knows the sheet by when asked about changes not saved: the record
    // it edits ("Order QDV-20261218-001", "Customer Bea Lin"), or, for a record not made
    // yet, the sheet's title.
    virtual QString sheetName() const { return title(); }
    // The fields the owner changed here and has not saved (a text a field refused
    // included), named as the form names them.
    virtual QStringList unsavedChanges() const;

    // What the sheet says of its record's changes elsewhere.
    RecordChangesPanel* recordChanges() const { return m_recordChanges; }
    // Whether the record the sheet edits was deleted while it was open.
    bool recordDeleted() const;

protected:
    // Adds a section below the ones added before.
    void addSection(FormSection* section);
    void setFirstField(QWidget* field) { m_firstField = field; }
    // Follows `record` while the sheet is open, field by field (see above). `stored` gives
    // the record as it stands as the sheet's working copy, `mine` the working copy the
    // sheet holds now; `adopt` (for a sheet that keeps a copy besides its widgets) takes
    // the working copy back after a field changed in it. For a record not made yet (none)
    // nothing is followed, and the fields changed are those that differ from the form as
    // it is now, when the sheet has just been built (`stored` is not called).
    template <typename Draft>
    void followRecord(StoreContext& store, const StoreObject* record, std::vector<SheetField<Draft>> fields,
                      std::function<Draft()> stored, std::function<Draft()> mine,
                      std::function<void(const Draft&)> adopt = {})
    {
        if (!record)
            stored = [opened = mine()] { return opened; };
        follow(store, record,
               std::make_unique<DraftFollowing<Draft>>(std::move(fields), std::move(stored), std::move(mine),
                                                       std::move(adopt)));
    }
    // Follows only the record's deletion: for a sheet that writes no copy of its fields
    // (one that adds to the record as it stands).
    void followDeletion(StoreContext& store, const StoreObject& record) { follow(store, &record, nullptr); }
    // Shows the message; `fault` (the field the message is about) gets the focus, and the
    // message goes once the owner changes that field.
    void setValidationMessage(const QString& message, QWidget* fault = nullptr);

    // Save is on while `allowed` says so (a name with a visible character, say) and the
    // record is there: the sheet alone sets it. Ask again with updateSaveAllowed once
    // what `allowed` reads has changed.
    void setSaveAllowed(std::function<bool()> allowed);
    void updateSaveAllowed();

    // The sheet's values changed other than in the widgets of the fields it follows (a
    // line of a list, say): the choices offered name them anew.
    void valuesChanged();
    // Says that a record the sheet showed, not the one it edits, was deleted in another
    // window ("Customer Bea Lin").
    void sayDeletedElsewhere(const QString& what);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Writes the working copy; returns whether the sheet may close.
    virtual bool commit() = 0;

private:
    // Calls `changed` when the owner changes the field: types in it, picks another entry,
    // steps it or presses it.
    QMetaObject::Connection whenOwnerChanges(QWidget* field, const std::function<void()>& changed);
    // Describes the choices anew whenever the field shows another value, whoever set it.
    void whenFieldShowsAnother(QWidget* field);
    void follow(StoreContext& store, const StoreObject* record, std::unique_ptr<RecordFollowing> following);
    // Takes the record's changes elsewhere into the form and says what they did.
    void takeInRecordChanges();
    void showRecordConflicts();
    // After the owner's choice on the choice row `row`: the choices left, and the focus.
    void choiceMade(qsizetype row);
    // The line under Save while choices wait: "Not saved: choose what to keep for …".
    static QString choicesDue(const QList<RecordFollowing::Conflict>& conflicts);
    // Whether Save may write: the record is there and no field waits for the owner's choice.
    bool recordMaySave();

    QSize m_fixedSize;
    QPointer<QWidget> m_firstField;
    QLabel* m_title = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QVBoxLayout* m_sections = nullptr;
    QList<FormSection*> m_formSections;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_validationLabel = nullptr;
    QString m_validationMessage;
    QMetaObject::Connection m_faultChanged;
    StoppedLine* m_stoppedLine = nullptr;
    RecordChangesPanel* m_recordChanges = nullptr;
    const StoreObject* m_record = nullptr;
    std::unique_ptr<RecordFollowing> m_following;
    bool m_saveWaitsForChoice = false; // the line under Save asks for a choice of values
    std::function<bool()> m_saveAllowed;
    bool m_choicesDue = false; // the choices are described anew at the end of this turn
    FormRefusals::Gate m_fieldsTaken{this, [this](const QString& text) { showStopped(text); }};

    void showStopped(const QString& text);
};

// Shows `sheet` as the one in `slot`: a sheet still open there is cancelled first, and
// the new one empties the slot and is freed once it closes.
template <typename Sheet>
void presentSheet(QPointer<Sheet>& slot, Sheet* sheet)
{
    if (slot)
        slot->reject();
    slot = sheet;
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet, &slot] {
        if (slot == sheet)
            slot = nullptr;
        sheet->deleteLater();
    });
    sheet->open();
}
