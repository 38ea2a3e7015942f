/*
 * Scores two masters by the words their concept texts share and makes a flag when the score is
 * high enough. Each text is cut into a set of distinct words, the sets are compared, and equal
 * titles or matching details then raise the result. compare puts the identifier check and the
 * threshold around that score and names its level in the flag.
 */
#include "services/templatelibrary/TemplateDuplicateDetector.h"

#include "core/TextComparison.h"
#include "services/templatelibrary/TemplateWords.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// Matched exactly, letter case included, against the words that tokens receives.
const QSet<QString>& stopWords()
{
    static const QSet<QString> words{"and", "the", "with", "for", "this", "that", "made", "using", "into"};
    return words;
}

// Whether the word holds at least three user-perceived characters.
bool hasThreeCharacters(const QString& word)
{
    if (word.size() < 3)
        return false;
    // Below the combining marks every code unit is a character of its own.
    if (std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.unicode() < 0x0300; }))
        return true;
    // The finder starts at position 0, so each boundary it reaches closes one character: a letter
    // followed by a combining accent counts once, though it takes two code units.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    int count = 0;
    while (graphemes.toNextBoundary() >= 0) {
        if (++count == 3)
            return true;
    }
    return false;
}

QString conceptText(const TemplateMasterRecord& master)
{
    return QStringList{master.title(), master.oneSentenceDescription(), master.primaryMaterial(),
                       master.recommendedMachineOrMethod(), master.intendedCustomer()}
        .join(QLatin1Char(' '));
}

} // namespace

TemplateDuplicateDetector::TemplateDuplicateDetector(StudioClock clock, UuidSource uuids)
    : m_clock(std::move(clock))
    , m_uuids(std::move(uuids))
{
}

QSet<QString> TemplateDuplicateDetector::tokens(const QString& text)
{
    QSet<QString> result;
    for (const QString& word : TemplateWords::words(text)) {
        if (hasThreeCharacters(word) && !stopWords().contains(word))
            result.insert(word);
    }
    return result;
}

int TemplateDuplicateDetector::similarityScore(const TemplateMasterRecord& lhs, const TemplateMasterRecord& rhs)
{
    const QSet<QString> a = tokens(conceptText(lhs));
    const QSet<QString> b = tokens(conceptText(rhs));
    if (a.isEmpty() || b.isEmpty())
        return 0;
    qsizetype shared = 0;
    for (const QString& word : a) {
        if (b.contains(word))
            ++shared;
    }
    // Shared words are in both sizes, so they are taken off once. Sets of 12 and 8 words sharing 5
    // give 15 in all and a base of 33. The early return above keeps this from being zero.
    const qsizetype all = a.size() + b.size() - shared;
    const int base = int(std::round(double(shared) / double(all) * 100.0));
    // Tested first, so a pair with equal titles doesn't also get the 18 points; a base above 95
    // stays as it is.
    if (caseInsensitiveCollator().compare(lhs.title(), rhs.title()) == 0)
        return std::max(base, 95);
    // Both must match. A base of 42 becomes 60, just enough for compare to make a flag.
    if (lhs.subcategory() == rhs.subcategory() && lhs.primaryMaterial() == rhs.primaryMaterial())
        return std::min(base + 18, 100);
    return base;
}

QString TemplateDuplicateDetector::reviewLevel(int score)
{
    if (score >= 0 && score < 60)
        return QStringLiteral("Low similarity");
    if (score >= 60 && score < 75)
        return QStringLiteral("Review recommended");
    if (score >= 75 && score < 90)
        return QStringLiteral("High duplicate risk");
    return QStringLiteral("Probable duplicate");
}

std::unique_ptr<DuplicateReviewFlag> TemplateDuplicateDetector::compare(const TemplateMasterRecord& first,
                                                                        const TemplateMasterRecord& second) const
{
    // A master compared with itself would score 100 as soon as its text holds a counted word.
    if (first.templateId() == second.templateId())
        return nullptr;
    const int score = similarityScore(first, second);
    if (score < 60)
        return nullptr;
    return std::make_unique<DuplicateReviewFlag>(
        m_uuids(), first.templateId(), second.templateId(), score, reviewLevel(score),
        QStringLiteral("Similar title, description, material, method, or customer profile."), false, m_clock());
}
