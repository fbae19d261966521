// SPDX-License-Identifier: MIT
#pragma once
// Heap in use, as the allocator counts it (chunk overhead included).
#include <cstddef>

std::size_t HeapInUse();
