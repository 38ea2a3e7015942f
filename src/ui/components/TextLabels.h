#pragma once

// Labels for the owner's texts in detail panes, built one way everywhere.

#include "ui/StudioStyle.h"

#include <QLabel>
#include <QList>
#include <QString>

#include <utility>

class QFrame;

// A word-wrapped label that remembers the heights it gave for its last few widths.
// Layouts ask a wrapped label for its height at the same widths many times while a
// pane settles (the layout items that ask for a minimum height keep no answer), and
// each answer otherwise lays the whole text out again: for a selectable label, its
// whole document.
class WrappedTextLabel : public QLabel {
public:
    explicit WrappedTextLabel(const QString& text = QString(), QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    static constexpr qsizetype rememberedWidths = 4;
    mutable QString m_measuredText;
    mutable QList<std::pair<int, int>> m_heights;
};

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
