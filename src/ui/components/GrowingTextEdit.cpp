#include "ui/components/GrowingTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QTextBlock>

#include <algorithm>

GrowingTextEdit::GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_minimumLines(minimumLines)
    , m_maximumLines(std::max(minimumLines, maximumLines))
{
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { updateGeometry(); });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
}

int GrowingTextEdit::heightForLines(int lines) const
{
    const int frame = 2 * frameWidth();
    const QMargins margins = contentsMargins();
    const int documentMargin = int(2 * document()->documentMargin());
    return lines * fontMetrics().lineSpacing() + frame + margins.top() + margins.bottom() + documentMargin;
}

// Visual lines, wrapping included; the plain-text layout counts them per block.
int GrowingTextEdit::shownLines() const
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.lineCount());
    return std::clamp(lines, m_minimumLines, m_maximumLines);
}

QSize GrowingTextEdit::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), heightForLines(shownLines())};
}

QSize GrowingTextEdit::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), heightForLines(shownLines())};
}

void GrowingTextEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width wraps the text onto more or fewer lines without the document's size
    // changing, so the field asks for its new height itself.
    const int lines = shownLines();
    if (lines != m_linesAtLastSize) {
        m_linesAtLastSize = lines;
        updateGeometry();
    }
}
