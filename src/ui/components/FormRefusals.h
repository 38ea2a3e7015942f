#pragma once

// The rule every form keeps with the texts its fields refuse: while a field holds a
// text it cannot take (its message under it says why: FieldMessage), nothing is saved
// and nothing says "Saved"; the field keeps the value it had, and a save would store
// that value as if it were the one typed. Every action that stores what fields hold, or
// hands it on (a sheet's Save, a page's Save, an export, a print, a hand-off), asks
// mayGoOn() first: editor sheets do so for every Save, and so does each page action.

#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>

class QWidget;

namespace FormRefusals {

// The fields under `form` (shown, or shown once `form` is) that hold a refused text, in
// the order Tab goes through them. Reads first what the owner typed into a date field
// and has not finished, as leaving it would.
QList<QWidget*> refusedFields(QWidget* form);

// The gate of an action that stores or hands on what the fields under `form` hold:
// whether it may go on. While a field holds a refused text it may not: the first such
// field takes the focus, in view with its message, and `say` (when given) is handed the
// line the page shows for it: `notDone` and the fields' names ("Not saved: Width").
bool mayGoOn(QWidget* form, const QString& notDone, const std::function<void(const QString&)>& say = {});

// A page's gate for its actions: mayGoOn() as above, saying why on the page's status
// line through `say`. The word of a stop is taken back (an empty text is said) once the
// owner edits the field it named, or an action goes on again.
//
// A page that replaces a part of its form (an editor for the row or layer chosen) asks
// the gate for that part first, with `part`: a refused text belongs to the value typed,
// so the part stays, with the owner at the field, until the text is mended.
class Gate {
public:
    Gate(QWidget* form, std::function<void(const QString&)> say);
    bool mayGoOn(const QString& notDone, QWidget* part = nullptr);

private:
    void takeBack();

    QWidget* m_form;
    std::function<void(const QString&)> m_say;
    bool m_stopped = false;
    QMetaObject::Connection m_fieldEdited;
};

// The line an action that stopped at `refused` shows: "Not saved: Width, Height", or
// without names where no field has one.
QString stoppedText(const QString& notDone, const QList<QWidget*>& refused);

// What the owner calls the field: the label of its row in the form; empty when the
// field has none.
QString fieldName(const QWidget* field);

// Gives the field at fault the focus, its whole text selected where it is a line of
// text, and brings it into view with its message in every scroll area around it, so the
// owner can type the value again at once.
void focusField(QWidget* field);

} // namespace FormRefusals
