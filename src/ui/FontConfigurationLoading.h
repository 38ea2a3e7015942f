#pragma once

#include <thread>

// The first text a window measures makes the font library read the system's whole font
// configuration (some dozens of files of rules) on the window's own thread, for some
// milliseconds before anything can be drawn. Made at the top of main, before the
// application connects to the display, this reads it on a thread of its own meanwhile,
// into the same process-wide configuration the window then finds ready. Should the
// window get there first, each reads its own and one is kept: never wrong, only not
// sooner. Ends with the reading, which it waits for.
class FontConfigurationLoading {
public:
    FontConfigurationLoading();
    ~FontConfigurationLoading();
    FontConfigurationLoading(const FontConfigurationLoading&) = delete;
    FontConfigurationLoading& operator=(const FontConfigurationLoading&) = delete;

private:
    std::thread m_reading;
};
