#include "core/IcuNumberFormat.h"

#include "support/LocaleSwitch.h"

#include <gtest/gtest.h>

// Formatters are kept for the next call: one set up otherwise (another currency, other
// fraction digits, another locale) is never handed to a caller that asked for these.
TEST(IcuNumberFormat, EachSettingAndLocaleHasAFormatterOfItsOwn)
{
    NumberFormatSettings dollars;
    dollars.style = UNUM_CURRENCY;
    dollars.currencyCode = u"USD";
    dollars.maxFractionDigits = 2;
    NumberFormatSettings euros = dollars;
    euros.currencyCode = u"EUR";
    NumberFormatSettings wholeDollars = dollars;
    wholeDollars.maxFractionDigits = 0;
    NumberFormatSettings plain;
    const Decimal value = Decimal::fromScaled(123456, 2);
    const auto shown = [&](const NumberFormatSettings& settings) {
        return formatExactly(localeNumberFormat(settings), value);
    };

    const LocaleSwitch restore;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(shown(dollars), "$1,234.56");
        EXPECT_EQ(shown(euros), "€1,234.56");
        EXPECT_EQ(shown(wholeDollars), "$1,235");
        EXPECT_EQ(shown(plain), "1,234.56");
    }
    LocaleSwitch::set("de_DE");
    EXPECT_EQ(shown(dollars), "1.234,56\u00A0$");
    EXPECT_EQ(shown(euros), "1.234,56\u00A0€");
    LocaleSwitch::set("en_US");
    EXPECT_EQ(shown(dollars), "$1,234.56");
}
