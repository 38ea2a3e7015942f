#include "core/CharacterCount.h"

#include <QTextBoundaryFinder>

QString leadingCharacters(const QString& text, int count)
{
    // No more UTF-16 units than characters allowed: nothing to cut.
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int taken = 0; taken < count && end >= 0 && end < text.size(); ++taken)
        end = graphemes.toNextBoundary();
    return end < 0 ? text : text.left(end);
}
