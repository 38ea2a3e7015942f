#pragma once

// Labels for the owner's texts in detail panes, built one way everywhere.

#include "ui/StudioStyle.h"

#include <QString>

class QFrame;
class QLabel;

// What a detail pane shows for a text the owner left empty: "-".
QString textOrDash(const QString& text);

// A label that shows `text` as typed (never as markup).
QLabel* plainLabel(const QString& text, const QFont& font);
// The same in the secondary text style, in the body font.
QLabel* secondaryLabel(const QString& text);
// A label that wraps long texts onto more lines, aligned with the interface; with
// `selectable` the owner can select and copy its text (for addresses and notes;
// titles need not be, and lay out faster without it).
QLabel* wrappingLabel(const QString& text, const QFont& font, bool selectable = true);

// Aligns the label's lines with the paragraph direction of the interface, not with
// the direction of its text: a right-to-left name in a left-to-right window starts at
// the left edge like the lines around it. Follows later changes of the direction.
void alignWithInterface(QLabel* label);

// A thin horizontal rule between sections.
QFrame* divider();
