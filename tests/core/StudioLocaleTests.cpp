// The locale names an environment gives, as the studio takes them: the codeset and the
// modifiers that do not change how numbers and dates are written left aside, and names
// no locale data knows read as United States English. (Which variable names it is
// tested on the studio's own start-up, in processes of their own.)

#include "core/StudioLocale.h"

#include <gtest/gtest.h>

TEST(StudioLocale, EachNameStandsForOneLocaleThatQtAndIcuShare)
{
    const struct {
        const char* name;
        const char* locale; // ICU's name of the locale Qt is given
    } cases[] = {
        {"de_DE.UTF-8", "de_DE"},
        {"de_DE", "de_DE"},
        {"de_DE.ISO-8859-15@euro", "de_DE"},
        {"en_GB.utf8", "en_GB"},
        {"fr_CH.UTF-8", "fr_CH"},
        {"sr_RS.UTF-8@latin", "sr_Latn_RS"},
        {"sr_RS.UTF-8", "sr_RS"},
        {"zh_TW.UTF-8", "zh_TW"},
        {"ja_JP.eucJP", "ja_JP"},
        {"C", "en_US"},
        {"C.UTF-8", "en_US"},
        {"POSIX", "en_US"},
        {"", "en_US"},
        {"xx_YY.UTF-8", "en_US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StudioLocale::icuLocaleName(StudioLocale::localeForName(c.name)), c.locale);
    }
}
