/*
 * Checks the bound on calculated money amounts and the wording that replaces a figure past it.
 * Canonical texts become exact decimals through amount(), and both tests repeat their checks under
 * several locales, because the bound is quoted in the locale's currency form while the words
 * around it stay English. The locale is shared state, so each test declares its LocaleSwitch
 * before the first call to set.
 */
#include "core/CalculatedAmounts.h"
#include "core/LocalizedNumbers.h"

#include "support/LocaleSwitch.h"

#include <gtest/gtest.h>

namespace {

Decimal amount(const char* canonical)
{
    // The optional is dereferenced unchecked, so callers must pass text that parses.
    return *Decimal::fromCanonicalText(QString::fromLatin1(canonical));
}

} // namespace

// The bound is the amount fields' own: what they take is within it, the smallest amount
// they refuse is not, either way of zero.
TEST(CalculatedAmounts, TheBoundIsThatOfTheAmountFields)
{
    const LocaleSwitch restore;
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        SCOPED_TRACE(locale);
        LocaleSwitch::set(locale);
        const Decimal largest = largestAmount();
        EXPECT_EQ(largest, amount("999999999999.99"));
        // The largest amount must survive being written and read back in the locale's form; one
        // cent more, 1000000000000.00, must read as no value.
        EXPECT_EQ(readLocalizedCurrency(largest.currencyString()).value, largest);
        EXPECT_FALSE(readLocalizedCurrency((largest + amount("0.01")).currencyString()).value);
        EXPECT_TRUE(isWithinAmountBound(largest));
        EXPECT_TRUE(isWithinAmountBound(-largest));
        EXPECT_FALSE(isWithinAmountBound(amount("1000000000000")));
        EXPECT_FALSE(isWithinAmountBound(amount("-1000000000000")));
    }
}

TEST(CalculatedAmounts, AnAmountPastTheBoundIsNamedAndNeverShownAsAFigure)
{
    const LocaleSwitch restore;
    struct Case {
        const char* locale;
        const char* amount;
        const char* pastBound; // of the suggested retail
        const char* shown;
    };
    // An empty pastBound marks an amount within the bound; a negative amount past it is measured
    // against the negative bound.
    const Case cases[] = {
        {"en_US", "999999999999.99", "", "$999,999,999,999.99"},
        {"en_US", "-999999999999.99", "", "-$999,999,999,999.99"},
        {"en_US", "1000000000000", "the suggested retail would pass $999,999,999,999.99",
         "more than $999,999,999,999.99"},
        {"en_US", "2500000000004.98", "the suggested retail would pass $999,999,999,999.99",
         "more than $999,999,999,999.99"},
        {"en_US", "-1000000000000", "the suggested retail would pass -$999,999,999,999.99",
         "less than -$999,999,999,999.99"},
        {"de_DE", "1000000000000", "the suggested retail would pass 999.999.999.999,99\u00A0$",
         "more than 999.999.999.999,99\u00A0$"},
        {"de_DE", "12.5", "", "12,50\u00A0$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.amount);
        LocaleSwitch::set(c.locale);
        EXPECT_EQ(amountPastBound({{QStringLiteral("the suggested retail"), amount(c.amount)}}),
                  QString::fromUtf8(c.pastBound));
        EXPECT_EQ(shownAmountText(amount(c.amount)), QString::fromUtf8(c.shown));
    }
    // The table ends on de_DE, so the locale has to change again before dollar texts are expected.
    LocaleSwitch::set("en_US");
    // The first amount past the bound is the one named.
    EXPECT_EQ(amountPastBound({{QStringLiteral("the retail"), Decimal(5)},
                               {QStringLiteral("the wholesale"), amount("1000000000000")},
                               {QStringLiteral("the cost"), amount("-1000000000000")}}),
              "the wholesale would pass $999,999,999,999.99");
    // With nothing to check there is nothing to name.
    EXPECT_EQ(amountPastBound({}), QString());
}
