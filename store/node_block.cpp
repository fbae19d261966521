// SPDX-License-Identifier: MIT
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "store/node_list.h"

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

// Straight from the system rather than the heap: a large heap block that has been freed often stays
// with the process, and a category of 65,535 recipes should give its memory back when it is left.
bool NodeBlock::Allocate(std::size_t n, std::size_t size) {
    Release();
    if (n == 0) return true;
    if (size != 0 && n > SIZE_MAX / size) return false;
    const std::size_t bytes = n * size;
    if (bytes >= kHugePage) {
        // A large block lies on huge-page boundaries and asks for huge pages: filling it then takes a
        // few faults instead of one per 4 KiB page, and giving it back a few page-table entries.
        void* p = bytes > SIZE_MAX - kHugePage ? MAP_FAILED
                                               : ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE,
                                                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // The room to place it may be more than the process is allowed; the block alone may not be.
        if (p == MAP_FAILED) return AllocateSmallPages(bytes);
        const auto start = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
        const std::uintptr_t end = start + bytes + kHugePage;
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::uintptr_t used = aligned + (bytes + page - 1) / page * page;
        if (aligned > start) ::munmap(p, aligned - start);
        if (end > used) ::munmap(reinterpret_cast<void*>(used), end - used);
        base_ = reinterpret_cast<char*>(aligned);
        bytes_ = bytes;
        // Only advice: without it the block still works, in small pages.
        ::madvise(base_, bytes_, MADV_HUGEPAGE);
        return true;
    }
    return AllocateSmallPages(bytes);
}

bool NodeBlock::AllocateSmallPages(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return false;
    base_ = static_cast<char*>(p);
    bytes_ = bytes;
    return true;
}

void NodeBlock::Release() {
    if (base_) ::munmap(base_, bytes_);
    base_ = nullptr;
    bytes_ = 0;
}
