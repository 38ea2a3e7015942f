#pragma once

// The rule every form keeps with the texts its fields refuse: while a field holds a
// text it cannot take (its message under it says why: FieldMessage), nothing is saved
// and nothing says "Saved"; the field keeps the value it had, and a save would store
// that value as if it were the one typed. Editor sheets stop their Save here, and so
// does a page whose Save writes what its fields hold.

#include <QList>
#include <QString>

class QWidget;

namespace FormRefusals {

// The fields under `form` (shown, or shown once `form` is) that hold a refused text, in
// the order Tab goes through them. Reads first what the owner typed into a date field
// and has not finished, as leaving it would.
QList<QWidget*> refusedFields(QWidget* form);

// What the owner calls the field: the label of its row in the form; empty when the
// field has none.
QString fieldName(const QWidget* field);

// Gives the field at fault the focus, its whole text selected where it is a line of text,
// so the owner can type the value again at once.
void focusField(QWidget* field);

} // namespace FormRefusals
