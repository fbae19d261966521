// SPDX-License-Identifier: MIT
#include "bench/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
// Replaces the global operator new and delete to track the bytes in use and their peak. Counted
// adds each block and Uncounted takes it off; both use malloc_usable_size, so the totals include
// malloc's rounding and stay balanced.
std::atomic<std::size_t> g_inUse{0};
std::atomic<std::size_t> g_peak{0};

void* Counted(std::size_t n) {
    // malloc(0) may return null, which would look like a failed allocation.
    void* p = std::malloc(n ? n : 1);
    if (!p) return nullptr;
    // fetch_add returns the old total: 100 in use plus a block of 24 gives 124.
    std::size_t now = g_inUse.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once another thread has recorded a higher
    // one.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
    return p;
}

void Uncounted(void* p) {
    if (!p) return;
    // The size must be read before free.
    g_inUse.fetch_sub(malloc_usable_size(p));
    std::free(p);
}
}  // namespace

std::size_t NewBytesInUse() { return g_inUse.load(); }
std::size_t NewBytesPeak() { return g_peak.load(); }
void ResetNewBytesPeak() { g_peak.store(g_inUse.load()); }

void* operator new(std::size_t n) {
    if (void* p = Counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Uncounted(p); }
