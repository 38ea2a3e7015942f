#pragma once

// The one locale the whole studio writes and reads numbers, amounts, percentages and
// dates in. It is decided once, at start, from the environment, and handed to Qt and
// to ICU alike: each of them reading the environment its own way could give money in
// one locale and dates in another (ICU takes an empty LC_ALL for "no locale", Qt for
// unset), and a number typed in one locale's form read in the other's.

#include <QByteArray>
#include <QLocale>

#include <string>

namespace StudioLocale {

// The locale name the environment gives numbers, as the C library reads it for
// LC_NUMERIC: LC_ALL, else LC_NUMERIC, else LANG; a variable set to the empty text
// counts as unset. Empty when none names one. LC_NUMERIC rules rather than
// LC_TIME or LC_MONETARY because it says how the owner's numbers are written, and
// every number field (money included) reads by it; desktops that keep the formats
// apart from the language of the messages set it together with the others.
QByteArray environmentLocaleName();

// The locale a POSIX locale name ("de_DE.UTF-8", "sr_RS@latin") stands for: its
// language, script and territory, the codeset and other modifiers left aside. The C
// and POSIX locales, no name at all and names no locale data knows stand for United
// States English.
QLocale localeForName(const QByteArray& posixName);

// ICU's name of a Qt locale without the subtags its language implies ("de_CH", "de",
// "sr_Latn"); every subtag the locale names where ICU cannot tell which those are.
std::string minimalIcuName(const QLocale& locale);

// ICU's name for the same locale ("de_DE", "sr_Latn_RS", "zh_TW"): the script only
// where it is not the language's usual one.
std::string icuLocaleName(const QLocale& locale);

// Decides the locale from the environment and makes it the default of Qt and of ICU.
void adoptEnvironmentLocale();

} // namespace StudioLocale
