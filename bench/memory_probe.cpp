// SPDX-License-Identifier: MIT
#include "bench/memory_probe.h"

#include <malloc.h>

std::size_t HeapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
