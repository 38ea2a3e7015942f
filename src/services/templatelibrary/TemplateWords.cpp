/*
 * Cuts text into lower-case words, as a list or as one joined string. Both functions run on the
 * same scanner, forEachWord, so they agree on where a word begins and ends.
 */
#include "services/templatelibrary/TemplateWords.h"

#include "core/CharacterClasses.h"

namespace TemplateWords {

namespace {

bool isWordCharacter(char32_t codePoint)
{
    return isLetterOrNumber(codePoint) || isMark(codePoint);
}

// Calls `piece` with each word of the lower-cased text, in order.
template <typename Piece>
void forEachWord(const QString& text, Piece piece)
{
    // The pieces are views into this local copy, so a callback has to copy what it wants to keep.
    const QString lower = text.toLower();
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < lower.size()) {
        char32_t codePoint = lower.at(i).unicode();
        qsizetype width = 1;
        // A character outside the basic plane takes two UTF-16 units and is judged as a whole. A
        // surrogate without its partner is judged alone, with width 1.
        if (QChar::isHighSurrogate(codePoint) && i + 1 < lower.size() && lower.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(lower.at(i), lower.at(i + 1));
            width = 2;
        }
        if (isWordCharacter(codePoint)) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            piece(QStringView(lower).mid(start, i - start));
            start = -1;
        }
        i += width;
    }
    // A word that runs to the end of the text has no separator after it to trigger the call in the
    // loop.
    if (start >= 0)
        piece(QStringView(lower).mid(start));
}

} // namespace

QStringList words(const QString& text)
{
    QStringList result;
    forEachWord(text, [&result](QStringView word) { result.append(word.toString()); });
    return result;
}

QString normalized(const QString& text)
{
    QString result;
    result.reserve(text.size());
    forEachWord(text, [&result](QStringView word) {
        if (!result.isEmpty())
            result.append(QLatin1Char(' '));
        result.append(word);
    });
    return result;
}

} // namespace TemplateWords
