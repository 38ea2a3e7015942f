#pragma once

// The rule every form keeps with the texts its fields refuse: while a field holds a
// text it cannot take (its message under it says why: FieldMessage), nothing is saved
// and nothing says "Saved"; the field keeps the value it had, and a save would store
// that value as if it were the one typed. Every action that stores what fields hold, or
// hands it on (a sheet's Save, a page's Save, an export, a print, a hand-off), asks
// mayGoOn() first: editor sheets do so for every Save, and so does each page action.
// So does every action that works something out from what the fields hold, or fills
// fields from it (a calculation, a re-pricing, a preview): worked out from the value a
// field kept, its answer would belong to a text the owner no longer sees. Figures a page
// works out again at every edit ask mayFollow(): while a field holds a refused text they
// are not worked out at all (each reads notWorkedOut()), and a line says why: figures of
// the value a field kept, or of the keys typed so far, would answer for a value the owner
// never meant.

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

// The gate of an action that stores, hands on or works out from what the fields under
// `form` hold: whether it may go on. While a field holds a refused text it may not: the
// first such field takes the focus, in view with its message, and `say` (when given) is
// handed the line the page shows for it: `notDone` and the fields' names ("Not saved:
// Width", "Not calculated: Blank-product cost").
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

    // The gate of figures worked out again at every edit of the form (a calculator's
    // results, an order's totals): whether they may be worked out from what its fields
    // hold now. While a field holds a refused text they may not: the page shows
    // notWorkedOut() in their place, and `say` is handed the line naming the field ("Not
    // calculated: Packaging"), as for an action that stopped; but the owner stays where
    // they are typing, and a date being typed is left to be finished. The line goes once
    // the figures may follow again (or an action goes on).
    bool mayFollow(const QString& notDone, QWidget* part = nullptr);
    // The same for figures worked out from some of the form's fields only: those in
    // `parts` (fields, or widgets holding them), in that order.
    bool mayFollow(const QString& notDone, const QList<QWidget*>& parts);

    // An action that went on but stopped for a reason of its own (what it worked out would
    // pass what the fields keep) says why through the gate: `line` is said, and taken back
    // as the gate's own stops are.
    void sayStopped(const QString& line);

private:
    void takeBack();

    QWidget* m_form;
    std::function<void(const QString&)> m_say;
    bool m_stopped = false;
    QMetaObject::Connection m_fieldEdited;
};

// What a figure shows while it is not worked out (its gate's mayFollow() said no): a
// dash, never a figure of a value the owner did not mean.
QString notWorkedOut();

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
