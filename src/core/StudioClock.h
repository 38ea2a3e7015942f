#pragma once

#include <QDateTime>

#include <functional>

// Where an action reads the current date and time; tests replace it.
using StudioClock = std::function<QDateTime()>;

inline QDateTime systemNow()
{
    return QDateTime::currentDateTime();
}
