// The case-insensitive finder finds exactly what QString's own case-insensitive
// search finds, in plain ASCII and beyond it.

#include "core/TextComparison.h"

#include <gtest/gtest.h>

TEST(CaseInsensitiveFinder, FindsWhatQStringFinds)
{
    // Some letters fold across ranges: the Kelvin sign U+212A matches k and the long s U+017F
    // matches s. U+10400 and U+10428 are a case pair that takes two UTF-16 units each.
    const QString texts[] = {
        "", "Ava Lane", "QDV-20250101-001", "No products", "Mug, Tee", "KELVIN \u212A", "\u017Fign", "Stra\u00DFe",
        "\u039F\u03A3\u039F\u03A3", "\u03BF\u03C2", "caf\u00C9", "\U00010400\U00010401 deseret", "a\U00010428b",
    };
    const QString parts[] = {
        "", " ", "a", "AN", "qdv-2025", "0", "o p", "g, t", "kelvin k", "sign", "s", "STRASSE", "stra\u00DF",
        "\u03C3", "\u03C2", "\u00E9", "CAF\u00C9", "\U00010428", "\U00010400", "deseret", "a\U00010400b", "zz",
    };
    for (const QString& part : parts) {
        // One finder serves all the texts, so anything a search left behind in it would show in
        // the next.
        const CaseInsensitiveFinder finder(part);
        for (const QString& text : texts) {
            EXPECT_EQ(finder.in(text), text.contains(part, Qt::CaseInsensitive))
                << text.toStdString() << " / " << part.toStdString();
        }
    }
}
