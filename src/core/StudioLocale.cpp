#include "core/StudioLocale.h"

#include <QString>

#include <unicode/uloc.h>

#include <array>

namespace StudioLocale {

QByteArray environmentLocaleName(const std::function<QByteArray(const char*)>& variable)
{
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QByteArray value = variable(name);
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
        base = underscore < 0 ? base + script : base.left(underscore) + script + base.mid(underscore);
    }
    const QLocale locale(QString::fromLatin1(base));
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return unitedStates;
    return locale;
}

std::string icuLocaleName(const QLocale& locale)
{
    const QString language = QLocale::languageToCode(locale.language());
    const QString territory =
        locale.territory() == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(locale.territory());
    QString full = language;
    if (locale.script() != QLocale::AnyScript)
        full += u'_' + QLocale::scriptToCode(locale.script());
    if (!territory.isEmpty())
        full += u'_' + territory;
    // The script stays only where the language is not usually written in it.
    std::array<char, ULOC_FULLNAME_CAPACITY> minimal{};
    std::array<char, ULOC_SCRIPT_CAPACITY> script{};
    UErrorCode status = U_ZERO_ERROR;
    uloc_minimizeSubtags(full.toLatin1().constData(), minimal.data(), int32_t(minimal.size()), &status);
    if (U_SUCCESS(status))
        uloc_getScript(minimal.data(), script.data(), int32_t(script.size()), &status);
    if (U_FAILURE(status))
        return full.toStdString();
    std::string name = language.toStdString();
    if (script[0] != '\0')
        name += std::string("_") + script.data();
    if (!territory.isEmpty())
        name += "_" + territory.toStdString();
    return name;
}

QLocale adoptEnvironmentLocale()
{
    const QLocale locale = localeForName(environmentLocaleName());
    QLocale::setDefault(locale);
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault(icuLocaleName(locale).c_str(), &status);
    return locale;
}

} // namespace StudioLocale
