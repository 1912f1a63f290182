// The benchmarks' view of their own memory: a figure of /proc/self/status and a fresh start of the peak,
// so that each timed run reports the peak of resident memory that it added.
//
//   const double before = resetPeakMemory();
//   ...                                        // the run
//   const double peak = memoryFigureMB("VmHWM");
#pragma once

#include <fstream>
#include <malloc.h>
#include <string>

// A figure of /proc/self/status in MB ("VmHWM", the peak of resident memory; "VmRSS", what is resident
// now); 0 where the host does not tell it.
inline double memoryFigureMB(const char* name) {
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(name) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024;
    return 0;
}

// The peak of resident memory is counted afresh from what is resident now, which is returned (MB).
inline double resetPeakMemory() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return memoryFigureMB("VmRSS");
}
