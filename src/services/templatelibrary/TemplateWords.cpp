#include "services/templatelibrary/TemplateWords.h"

#include <QChar>

namespace TemplateWords {

namespace {

bool isWordCharacter(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// Calls `piece` with each word of the lower-cased text, in order.
template <typename Piece>
void forEachWord(const QString& text, Piece piece)
{
    const QString lower = text.toLower();
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < lower.size()) {
        char32_t codePoint = lower.at(i).unicode();
        qsizetype width = 1;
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
