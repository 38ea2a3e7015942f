#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class FormSection;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The frame of an editor sheet: a title bar with "Cancel" at the left, the title in
// the middle and "Save" (the default button, Return) at the right, over a scrolling
// grouped form and an optional red message below its sections. Save runs save();
// the sheet closes only when save() says so. Cancel closes it and changes nothing.
class EditorSheet : public QDialog {
    Q_OBJECT
public:
    EditorSheet(const QString& title, QSize fixedSize, QWidget* parent = nullptr);

    QString title() const;

    // The Save action: commits, and closes the sheet when that succeeded.
    void save();
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The red message under the form; hidden while empty.
    const QString& validationMessage() const { return m_validationMessage; }
    QLabel* validationLabel() const { return m_validationLabel; }

protected:
    // Adds a section below the ones added before.
    void addSection(FormSection* section);
    void setValidationMessage(const QString& message);

    // Writes the working copy; returns whether the sheet may close.
    virtual bool commit() = 0;

private:

    QLabel* m_title = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QVBoxLayout* m_sections = nullptr;
    QList<FormSection*> m_formSections;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_validationLabel = nullptr;
    QString m_validationMessage;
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
