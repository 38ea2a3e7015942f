#include "ui/screens/orders/ProductSummaryLines.h"

#include <QHash>
#include <QTextLayout>

#include <algorithm>
#include <unordered_map>

// The widths measured in one font, by text. A text is known by two independent hashes
// of it rather than by a copy, so that the widths of a store's many summaries take
// little room; a text whose width cannot decide alone is kept as such.
class ProductSummaryLines::KeptWidths {
public:
    static constexpr float needsLayout = -1;

    // Of every font asked for, kept for the life of the program (the screens that ask
    // come and go).
    static KeptWidths& of(const QFont& font)
    {
        static QHash<QString, KeptWidths*> fonts;
        KeptWidths*& kept = fonts[font.key()];
        if (!kept)
            kept = new KeptWidths;
        return *kept;
    }

    template <typename Measure>
    float width(const QString& text, Measure measure)
    {
        const Key key{qHash(text, 0x5bd1e995u), qHash(text, 0x9e3779b9u)};
        if (const auto found = m_widths.find(key); found != m_widths.end())
            return found->second;
        // More texts than any store's summaries: those of texts long gone go too.
        if (m_widths.size() >= maximumKept)
            m_widths.clear();
        const float measured = measure(text);
        m_widths.emplace(key, measured);
        return measured;
    }

private:
    static constexpr std::size_t maximumKept = 500000;

    struct Key {
        std::size_t first;
        std::size_t second;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return key.first; }
    };
    std::unordered_map<Key, float, KeyHash> m_widths;
};

namespace {

// Whether the wrapping treats some character of the text apart from its width: line
// and paragraph separators and other controls, a trailing space (which hangs past the
// line's end), the soft hyphen (which shows only where the line breaks), or a text
// too short to hold a place to break.
bool wrapsByWidthAlone(const QString& text)
{
    if (text.size() < 2 || text.back().isSpace())
        return false;
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t unit = c.unicode();
        return unit < 0x20 || unit == 0x7f || unit == 0xad || unit == 0x2028 || unit == 0x2029;
    });
}

} // namespace

ProductSummaryLines::ProductSummaryLines(const QFont& font)
    : m_font(font)
    , m_metrics(font)
    // The overhang of a last glyph past its advance (which the wrapping counts), and a
    // character's width more for glyphs from other fonts and the rounding of widths.
    , m_margin(std::max<qreal>(0, -m_metrics.minRightBearing()) + m_metrics.averageCharWidth() + 1)
    , m_widths(&KeptWidths::of(font))
{
}

int ProductSummaryLines::count(const QString& text, int width) const
{
    if (width > 0) {
        const float natural = m_widths->width(text, [this](const QString& measured) {
            return wrapsByWidthAlone(measured) ? float(m_metrics.horizontalAdvance(measured))
                                               : KeptWidths::needsLayout;
        });
        if (natural >= 0) {
            if (natural > width + m_margin)
                return maximum;
            if (natural + m_margin < width)
                return 1;
        }
    }
    return laidOutCount(text, m_font, width);
}

int ProductSummaryLines::laidOutCount(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    int lines = 0;
    while (lines < maximum) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(lines, 1);
}
