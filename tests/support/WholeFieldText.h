#pragma once

// Whether a line edit shows its whole text, as drawn: with the cursor at the end (where a
// text wider than the field scrolls to), the end is as far from the start as the text is
// wide; a text cut short has scrolled left by what does not fit.

#include <QFontMetrics>
#include <QLineEdit>

inline bool showsWholeText(QLineEdit* field)
{
    const int cursor = field->cursorPosition();
    // The field works out how far it scrolls when it is drawn.
    field->setCursorPosition(0);
    field->grab();
    const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    field->setCursorPosition(int(field->text().size()));
    field->grab();
    const int end = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    field->setCursorPosition(cursor);
    field->grab();
    return end - start >= field->fontMetrics().horizontalAdvance(field->text()) - 1;
}
