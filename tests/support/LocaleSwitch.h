#pragma once

// Sets Qt's and ICU's default locale together, as the program gets both from the
// environment, and puts back the ones in force before (the test main's) on leaving.

#include <QLocale>
#include <QString>

#include <unicode/uloc.h>

#include <string>

class LocaleSwitch {
public:
    LocaleSwitch() : m_qt(QLocale()), m_icu(uloc_getDefault()) {}
    ~LocaleSwitch() { set(m_icu, m_qt); }
    LocaleSwitch(const LocaleSwitch&) = delete;
    LocaleSwitch& operator=(const LocaleSwitch&) = delete;

    static void set(const std::string& icu, const QLocale& qt)
    {
        QLocale::setDefault(qt);
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault(icu.c_str(), &status);
    }
    // One name for both, such as "fr_FR".
    static void set(const char* name) { set(name, QLocale(QString::fromLatin1(name))); }

private:
    QLocale m_qt;
    std::string m_icu;
};
