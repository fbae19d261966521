// SPDX-License-Identifier: MIT
#pragma once
// Heap in use, as the allocator counts it (chunk overhead included).
#include <cstddef>

std::size_t HeapInUse();
// Resident memory of the process (what the system counts, mappings included) and its peak since the
// last reset of the peak.
std::size_t ResidentBytes();
std::size_t ResidentPeakBytes();
void ResetResidentPeak();
