#pragma once

// Puts the C library in the German locale (a decimal comma, as the desktop's locale
// can make it when Qt starts) for one scope, and puts back the locale in force before
// on leaving. A machine where that locale was never generated (a fresh Debian has only
// C and C.utf8) gets one compiled for the test by localedef from the sources of the
// `locales` package (scripts/setup.sh installs it) into a temporary folder, which
// LOCPATH names while the locale is set: no root and no change to the system.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

class DecimalCommaCLocale {
public:
    DecimalCommaCLocale() : m_before(std::setlocale(LC_ALL, nullptr))
    {
        if (!std::setlocale(LC_ALL, name))
            compileAndSet();
        if (m_failure.empty() && std::string_view(std::localeconv()->decimal_point) != ",")
            m_failure = "de_DE.UTF-8 is in force but its decimal point is not a comma";
    }

    ~DecimalCommaCLocale()
    {
        // LOCPATH first, so that the earlier locale is looked for where it was found.
        if (m_locpathBefore)
            qputenv("LOCPATH", QByteArray::fromStdString(*m_locpathBefore));
        else if (m_setLocpath)
            qunsetenv("LOCPATH");
        std::setlocale(LC_ALL, m_before.c_str());
    }

    DecimalCommaCLocale(const DecimalCommaCLocale&) = delete;
    DecimalCommaCLocale& operator=(const DecimalCommaCLocale&) = delete;

    // Empty when the locale is in force; otherwise why it is not.
    const std::string& failure() const { return m_failure; }

private:
    static constexpr const char* name = "de_DE.UTF-8";

    void compileAndSet()
    {
        if (!m_folder.isValid()) {
            m_failure = "no temporary folder for the locale: " + m_folder.errorString().toStdString();
            return;
        }
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                         m_folder.filePath(QString::fromLatin1(name))});
        localedef.waitForFinished(120'000);
        if (const char* locpath = std::getenv("LOCPATH"))
            m_locpathBefore = locpath;
        qputenv("LOCPATH", QFile::encodeName(m_folder.path()));
        m_setLocpath = true;
        if (!std::setlocale(LC_ALL, name))
            m_failure = "no de_DE.UTF-8 locale, and localedef could not make one (scripts/setup.sh installs the "
                        "locales package it needs): "
                + localedef.readAllStandardError().toStdString() + localedef.errorString().toStdString();
    }

    std::string m_before;
    QTemporaryDir m_folder; // holds the compiled locale, when one is needed
    bool m_setLocpath = false;
    std::optional<std::string> m_locpathBefore;
    std::string m_failure;
};
