// SPDX-License-Identifier: MIT
#include "bench/memory_probe.h"

#include <malloc.h>

#include <fstream>
#include <string>

// Takes heap figures from glibc's allocator and resident figures from /proc. Blocks the allocator
// mapped separately are not in uordblks, hence the sum.
std::size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

namespace {
// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in bytes.
std::size_t StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stoul(line.substr(key.size())) * 1024;
    // Also reached when the file cannot be opened.
    return 0;
}
}  // namespace

std::size_t ResidentBytes() { return StatusBytes("VmRSS:"); }
std::size_t ResidentPeakBytes() { return StatusBytes("VmHWM:"); }
// Sets the peak back to the current resident size, so call it before the work to be measured.
void ResetResidentPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
