#pragma once

// How the benchmarks print what they measured on: counts with the same separators on
// every machine, and the system's load beside the figures.

#include <QFile>
#include <QLocale>
#include <QString>

#include <string>

// "20,000": counts printed the same whatever the machine's locale.
inline std::string withSeparators(int n)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n).toStdString();
}

// The system's load average ("1.02 0.88 0.75"), to print beside the figures.
inline std::string loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2).toStdString();
}
