/*
 * Chooses a locale from environment variables and makes it the default of both Qt and ICU. The
 * name found is parsed into a QLocale, and ICU's name is then built from that QLocale rather than
 * from the environment, so both libraries start from one decision. ICU's own subtag minimizing
 * decides whether the script is part of that name; where ICU reports a failure, the full name is
 * used instead.
 */
#include "core/StudioLocale.h"

#include <QString>

#include <unicode/uloc.h>

#include <array>

namespace {

// language[_Script][_Territory], every subtag the Qt locale names.
std::string fullIcuName(const QLocale& locale)
{
    QString name = QLocale::languageToCode(locale.language());
    if (locale.script() != QLocale::AnyScript)
        name += u'_' + QLocale::scriptToCode(locale.script());
    if (locale.territory() != QLocale::AnyTerritory)
        name += u'_' + QLocale::territoryToCode(locale.territory());
    return name.toStdString();
}

} // namespace

namespace StudioLocale {

QByteArray environmentLocaleName()
{
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QLocale localeForName(const QByteArray& posixName)
{
    const QLocale unitedStates(QLocale::English, QLocale::UnitedStates);
    // language[_territory][.codeset][@modifier]
    QByteArray base = posixName;
    QByteArray modifier;
    // The modifier comes off before the codeset, since cutting at the dot would drop it too:
    // "sr_RS.UTF-8@latin" leaves "latin" and "sr_RS".
    if (const qsizetype at = base.indexOf('@'); at >= 0) {
        modifier = base.mid(at + 1);
        base.truncate(at);
    }
    if (const qsizetype dot = base.indexOf('.'); dot >= 0)
        base.truncate(dot);
    if (base.isEmpty() || base == "C" || base == "POSIX")
        return unitedStates;
    // The one modifier that changes how numbers and dates are written: the script.
    if (modifier == "latin" || modifier == "cyrillic") {
        const qsizetype underscore = base.indexOf('_');
        const QByteArray script = modifier == "latin" ? "_Latn" : "_Cyrl";
        // The script belongs between language and territory: "sr_RS" with "latin" becomes
        // "sr_Latn_RS", and a bare "sr" becomes "sr_Latn".
        base = underscore < 0 ? base + script : base.left(underscore) + script + base.mid(underscore);
    }
    const QLocale locale(QString::fromLatin1(base));
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return unitedStates;
    return locale;
}

std::string minimalIcuName(const QLocale& locale)
{
    const std::string full = fullIcuName(locale);
    std::array<char, ULOC_FULLNAME_CAPACITY> minimal{};
    UErrorCode status = U_ZERO_ERROR;
    uloc_minimizeSubtags(full.c_str(), minimal.data(), int32_t(minimal.size()), &status);
    return U_SUCCESS(status) ? std::string(minimal.data()) : full;
}

std::string icuLocaleName(const QLocale& locale)
{
    // The script stays only where the language is not usually written in it; the
    // territory always stays.
    std::array<char, ULOC_SCRIPT_CAPACITY> script{};
    UErrorCode status = U_ZERO_ERROR;
    // Minimizing has already removed an implied script, so "de_Latn_DE" gives an empty one here,
    // while "sr_Latn_RS" still gives "Latn".
    uloc_getScript(minimalIcuName(locale).c_str(), script.data(), int32_t(script.size()), &status);
    if (U_FAILURE(status))
        return fullIcuName(locale);
    std::string name = QLocale::languageToCode(locale.language()).toStdString();
    if (script[0] != '\0')
        name += std::string("_") + script.data();
    if (locale.territory() != QLocale::AnyTerritory)
        name += "_" + QLocale::territoryToCode(locale.territory()).toStdString();
    return name;
}

void adoptEnvironmentLocale()
{
    const QLocale locale = localeForName(environmentLocaleName());
    // A QLocale constructed without arguments takes this default from here on, so this must run
    // before such locales are made.
    QLocale::setDefault(locale);
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault(icuLocaleName(locale).c_str(), &status);
}

} // namespace StudioLocale
