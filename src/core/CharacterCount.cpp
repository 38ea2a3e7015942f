/*
 * Cuts text to a length counted in grapheme clusters, so that a letter and its combining marks
 * stay together. leadingWholeWords takes the cut from leadingCharacters and moves it back to the
 * end of a word.
 */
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

QString leadingCharacters(const QString& text, int count, qsizetype utf8Bytes)
{
    // A UTF-16 unit takes at most three bytes of UTF-8 (a surrogate pair four for two).
    if (text.size() <= count && 3 * text.size() <= utf8Bytes)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    qsizetype bytes = 0;
    for (int taken = 0; taken < count && end < text.size(); ++taken) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0)
            break;
        bytes += QStringView(text).mid(end, next - end).toUtf8().size();
        if (bytes > utf8Bytes)
            break;
        // Moves only past a cluster that fits whole: with 4 bytes and 3 characters allowed, "ééé"
        // stops after two.
        end = next;
    }
    return text.left(end);
}

QString leadingWholeWords(const QString& text, int count)
{
    const QString cut = leadingCharacters(text, count);
    if (cut.size() == text.size())
        return text;
    qsizetype end = cut.size();
    // The cut is shorter than the text here, so this index is valid; a space there means the last
    // word is already whole.
    if (!text.at(end).isSpace()) {
        qsizetype space = end;
        while (space > 0 && !cut.at(space - 1).isSpace())
            --space;
        // No space to fall back to: a first word longer than the cut is split.
        if (space == 0)
            return cut;
        end = space;
    }
    while (end > 0 && cut.at(end - 1).isSpace())
        --end;
    return end == 0 ? cut : cut.left(end);
}
