#pragma once

// A short message shown right under a field, for as long as the field holds text it
// cannot take ("Use a comma for decimals: 4,50"), so the owner never sees a refused
// text without knowing the field still holds its old value. The message takes room of
// its own: the field's row grows by the message's height and the rows below move down,
// so nothing of the form is covered. The row is the field itself, or, where the field
// sits side by side with other controls (a "%" after it, a second field beside it),
// the widget or layout holding that row, so those controls stay where they are. The
// message runs from the field's leading edge to the row's far edge, wrapped where it is
// longer. Mouse clicks pass through it. The field's accessible description carries the
// message too.
//
// Any field can have one; DecimalField shows its refusals through it.

#include <QString>

class QLabel;
class QWidget;

namespace FieldMessage {

// Shows `message` under `field` (an empty message clears it).
void show(QWidget* field, const QString& message);
void clear(QWidget* field);

// The message the field has, empty when none.
QString text(const QWidget* field);

// The label that shows it; none until the field first had a message.
QLabel* label(const QWidget* field);

} // namespace FieldMessage
