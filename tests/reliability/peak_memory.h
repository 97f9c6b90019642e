// Peak resident memory of this process, for tests that bound what absurd
// inputs may cost. The kernel's high-water mark is reset when the
// measurement starts, so what earlier tests in the same process used does
// not hide the growth.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace reliability {

// A "VmHWM"/"VmRSS" line of /proc/self/status in KiB, or -1.
inline long statusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

class PeakMemory {
public:
    PeakMemory() {
        // Writing 5 to clear_refs sets the high-water mark to the current size.
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            reset_ = std::fputs("5", f) >= 0;
            reset_ = std::fclose(f) == 0 && reset_;
        }
        baseline_ = reset_ ? statusKiB("VmRSS") : statusKiB("VmHWM");
    }
    // How far the peak rose above the size at the start, in KiB.
    long growthKiB() const { return std::max(0L, statusKiB("VmHWM") - baseline_); }
    long peakKiB() const { return statusKiB("VmHWM"); }
    // False when the kernel would not reset the mark: the growth is then
    // only seen beyond the process's earlier peak.
    bool reset() const { return reset_; }

private:
    bool reset_ = false;
    long baseline_ = 0;
};

}  // namespace reliability
