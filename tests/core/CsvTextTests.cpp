/*
 * Pins the exact text of a quoted CSV document, in which commas and line feeds inside a field are
 * kept as they are.
 */
#include "core/CsvText.h"

#include <gtest/gtest.h>

TEST(CsvText, QuotesEveryFieldDoublesQuotesAndEndsWithoutLineFeed)
{
    const QString text = CsvText::quotedDocument({QStringLiteral("Label"), QStringLiteral("Value")},
                                                 {{QStringLiteral("Say \"hi\""), QStringLiteral("1,5")},
                                                  {QStringLiteral("two\nlines"), QString()}});
    EXPECT_EQ(text, QStringLiteral("\"Label\",\"Value\"\n\"Say \"\"hi\"\"\",\"1,5\"\n\"two\nlines\",\"\""));
}

TEST(CsvText, NoRowsGivesTheHeaderOnly)
{
    // Line feeds only separate rows, so a lone header has none.
    EXPECT_EQ(CsvText::quotedDocument({QStringLiteral("A"), QStringLiteral("B")}, {}), QStringLiteral("\"A\",\"B\""));
}
