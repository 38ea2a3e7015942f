/*
 * Fills one report about an SVG text from a series of separate searches. validate runs them in
 * turn; the weeding grade comes last because it is worked out from counts already in the report.
 * captures picks values out as views into the document, and numbers turns such views into doubles
 * for the size and position checks. The patterns are built at first use and kept for later calls.
 */
#include "services/design/SVGValidator.h"

#include "services/design/LowercasedMarkup.h"

#include <QRegularExpression>
#include <QSet>

#include <charconv>
#include <string>

namespace {

QRegularExpression compiled(const char* pattern)
{
    QRegularExpression expression(QString::fromLatin1(pattern));
    // Compiles the pattern now rather than during a match. The callers keep the result in a static
    // variable, so this cost comes once.
    expression.optimize();
    return expression;
}

// The first capture group of every match, in document order; a match in which the
// group took no part gives nothing. An unusable pattern gives no captures.
std::vector<QStringView> captures(const QRegularExpression& pattern, const QString& text)
{
    // The views point into the caller's text, so that string has to outlive them and stay
    // unchanged.
    std::vector<QStringView> result;
    if (!pattern.isValid())
        return result;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedStart(1) >= 0)
            result.push_back(match.capturedView(1));
    }
    return result;
}

// Only a capture that is wholly one number counts: "." or "1.2.3" are dropped.
std::vector<double> numbers(const std::vector<QStringView>& texts)
{
    std::vector<double> result;
    result.reserve(texts.size());
    std::string latin1;
    for (const QStringView text : texts) {
        latin1.assign(text.size(), '\0');
        for (qsizetype i = 0; i < text.size(); ++i)
            latin1[std::size_t(i)] = char(text[i].unicode()); // the patterns let only ASCII through
        double value = 0;
        // from_chars ignores the locale and stops at the first character it cannot use: for
        // "1.2.3" it reads 1.2 and leaves ".3", so `end` falls short and the value is dropped.
        const auto [end, error] = std::from_chars(latin1.data(), latin1.data() + latin1.size(), value);
        if (error == std::errc() && end == latin1.data() + latin1.size())
            result.push_back(value);
    }
    return result;
}

} // namespace

int SVGValidator::countMatches(const QRegularExpression& pattern, const QString& text)
{
    if (!pattern.isValid())
        return 0;
    int result = 0;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        // next() is what moves the iterator on; without this call the loop would not end.
        matches.next();
        ++result;
    }
    return result;
}

SVGValidationReport SVGValidator::validate(const QString& svg, const DesignSize& expectedSize)
{
    // The word boundary keeps names such as "<glyph" from counting as groups.
    static const QRegularExpression groups = compiled(R"(<g\b)");
    static const QRegularExpression colors = compiled(R"re((?:fill|stroke)="([^"]+)")re");
    static const QRegularExpression paths = compiled(R"re(<path\b[^>]*\bd="([^"]+)")re");

    SVGValidationReport report;
    report.finishedSize = expectedSize;
    report.layerCount = std::max(1, countMatches(groups, svg));

    QSet<QStringView> distinctColors;
    for (const QStringView color : captures(colors, svg)) {
        // Colours are compared as written: "#FFF" and "#fff" count as two, while "none" is left
        // out in any letter case.
        if (color.compare(u"none", Qt::CaseInsensitive) != 0)
            distinctColors.insert(color);
    }
    report.cutColorCount = int(distinctColors.size());

    const std::vector<QStringView> pathData = captures(paths, svg);
    report.duplicatePathCount = duplicateCount(pathData);
    for (const QStringView data : pathData) {
        // White space after the data is ignored: "M0 0 L5 5 z " is closed, "M0 0 L5 5" is open.
        const QStringView trimmed = data.trimmed();
        if (!trimmed.endsWith(u'Z') && !trimmed.endsWith(u'z'))
            ++report.openPathCount;
    }

    report.verySmallElementCount = countVerySmallElements(svg);
    report.elementsOutsideCanvasCount = countElementsOutsideCanvas(svg, expectedSize.viewBox());
    report.unsupportedContent = unsupportedContent(svg);
    report.weedingDifficulty =
        weedingDifficulty(report.layerCount, report.verySmallElementCount, report.openPathCount);
    return report;
}

int SVGValidator::duplicateCount(const std::vector<QStringView>& paths)
{
    QSet<QStringView> seen;
    int duplicates = 0;
    for (const QStringView data : paths) {
        // Each repeat after the first counts, so three equal paths give 2. The comparison is by
        // exact text.
        if (seen.contains(data))
            ++duplicates;
        else
            seen.insert(data);
    }
    return duplicates;
}

int SVGValidator::countVerySmallElements(const QString& svg)
{
    // Only attributes named exactly width and height: the name follows white space,
    // so the width inside stroke-width is not collected.
    static const QRegularExpression widths = compiled(R"re((?<=\s)width="([0-9.]+)")re");
    // A root size such as "12in" is not collected, because the quotation mark must follow the
    // digits.
    static const QRegularExpression heights = compiled(R"re((?<=\s)height="([0-9.]+)")re");
    const std::vector<double> w = numbers(captures(widths, svg));
    const std::vector<double> h = numbers(captures(heights, svg));
    int result = 0;
    for (std::size_t i = 0; i < std::min(w.size(), h.size()); ++i) {
        // A zero side is not called small: 2 by 50 counts, 0 by 2 and 3 by 3 do not.
        if (w[i] > 0 && h[i] > 0 && (w[i] < 3 || h[i] < 3))
            ++result;
    }
    return result;
}

int SVGValidator::countElementsOutsideCanvas(const QString& svg, const SVGViewBox& viewBox)
{
    // The word boundary keeps cx, rx and viewBox from being read as x.
    static const QRegularExpression xs = compiled(R"re(\bx="(-?[0-9.]+)")re");
    static const QRegularExpression ys = compiled(R"re(\by="(-?[0-9.]+)")re");
    const std::vector<double> x = numbers(captures(xs, svg));
    const std::vector<double> y = numbers(captures(ys, svg));
    const double width = viewBox.width.doubleValue();
    const double height = viewBox.height.doubleValue();
    int result = 0;
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        // The position is tested, not the size, and the edge itself is inside: with a width of
        // 864, x 864 passes and 865 counts.
        if (x[i] < 0 || y[i] < 0 || x[i] > width || y[i] > height)
            ++result;
    }
    return result;
}

QStringList SVGValidator::unsupportedContent(const QString& svg)
{
    const LowercasedMarkup lower(svg);
    QStringList messages;
    // The markers in this function follow LowercasedMarkup's rule: lower case, no "k", no final
    // "i". One that broke it could be missed.
    if (lower.contains("<script"))
        messages.append(QString::fromLatin1(scriptsMessage));
    if (lower.contains("<filter") || lower.contains("filter="))
        messages.append(QString::fromLatin1(filtersMessage));
    // The marker includes the href, so the namespace address in the root tag is not taken for an
    // external file. One hit is enough, as the message goes in once.
    for (const char* reference :
         {R"(href="http://)", R"(href="https://)", R"(xlink:href="http://)", R"(xlink:href="https://)"}) {
        if (lower.contains(reference)) {
            messages.append(QString::fromLatin1(externalReferencesMessage));
            break;
        }
    }
    if (lower.contains("<foreignobject"))
        messages.append(QString::fromLatin1(foreignObjectMessage));
    return messages;
}

WeedingDifficulty SVGValidator::weedingDifficulty(int layerCount, int tinyElements, int openPaths)
{
    // The harder grade is tested first because its values would pass the next test too: 5 open
    // paths are difficult, 4 are moderate, and 4 layers with no tiny element or open path are
    // easy.
    if (tinyElements >= 9 || openPaths > 4 || layerCount >= 9)
        return WeedingDifficulty::difficult;
    if (layerCount >= 5 || tinyElements > 0 || openPaths > 0)
        return WeedingDifficulty::moderate;
    return WeedingDifficulty::easy;
}
