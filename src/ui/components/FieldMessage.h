#pragma once

// A short message shown right under a field, for as long as the field holds text it
// cannot take ("Use a comma for decimals: 4,50"), so the owner never sees a refused
// text without knowing the field still holds its old value. It floats over what lies
// below the field, inside the field's window (above the field where there is no room
// below), follows the field when the form scrolls or the window is resized, and is
// hidden while the field is hidden or scrolled out of view. Mouse clicks pass through
// it. The field's accessible description carries the message too.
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

// The label that shows it; none until the field first had a message in a window.
QLabel* label(const QWidget* field);

} // namespace FieldMessage
