#pragma once

// The process's own memory as the kernel counts it: resident now, and the peak since the
// count was last started afresh.

#include <malloc.h>

#include <fstream>
#include <string>

// A line of /proc/self/status in megabytes ("VmHWM", "VmRSS"); -1 when unavailable.
inline double statusMegabytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    }
    return -1;
}

// Starts the peak-memory count (VmHWM) afresh, so what the benchmark did before does not count.
inline bool resetPeakMemory()
{
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}
