// SPDX-License-Identifier: MIT
#include <sys/mman.h>

#include "store/node_list.h"

// Straight from the system rather than the heap: a large heap block that has been freed often stays
// with the process, and a category of 65,535 recipes should give its memory back when it is left.
bool NodeBlock::Allocate(std::size_t n, std::size_t size) {
    Release();
    if (n == 0) return true;
    if (size != 0 && n > SIZE_MAX / size) return false;
    void* p = ::mmap(nullptr, n * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return false;
    base_ = static_cast<char*>(p);
    bytes_ = n * size;
    return true;
}

void NodeBlock::Release() {
    if (base_) ::munmap(base_, bytes_);
    base_ = nullptr;
    bytes_ = 0;
}
