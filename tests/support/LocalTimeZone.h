#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Runs `body` with the process's local time zone set to `zone`, then puts the old one back.
template <typename Body>
void inLocalTimeZone(const char* zone, Body body)
{
    const char* previous = std::getenv("TZ");
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("TZ", zone, 1);
    tzset();
    body();
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
