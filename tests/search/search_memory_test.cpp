// SPDX-License-Identifier: MIT
// A search that cannot get memory for a hit stops and shows the hits it has.
#include <new>

#include "search/search_hit.h"
#include "tests/search/search_fixture.h"

namespace {
// The n-th nothrow allocation of `size` bytes fails while armed (0: none).
std::size_t gFailSize = 0;
int gFailCountdown = 0;

bool ShouldFail(std::size_t n) {
    if (gFailCountdown <= 0 || n != gFailSize) return false;
    return --gFailCountdown == 0;
}

struct AllocationFailure {
    AllocationFailure(std::size_t size, int nth) {
        gFailSize = size;
        gFailCountdown = nth;
    }
    ~AllocationFailure() { gFailCountdown = 0; }
};
}  // namespace

// The program asks for hits and selections without exceptions; these let a test refuse one.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (ShouldFail(n)) return nullptr;
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (ShouldFail(n)) return nullptr;
    try {
        return ::operator new[](n);
    } catch (...) {
        return nullptr;
    }
}

namespace {

TEST_F(SearchTest, NoMemoryForAHitShowsTheHitsFoundBefore) {
    Seed({{"Alpha", {{"Pie 1", "x", "y"}, {"Pie 2", "x", "y"}}}, {"Beta", {{"Pie 3", "x", "y"}}}});
    Start();
    ExpectSearchDialog("pie", {0, 1});
    script.ExpectMessage("Unable to allocate resources.", "Error", MB_ICONSTOP);
    auto entries = ExpectResults();
    {
        AllocationFailure failure(sizeof(SearchHit), 2);
        Command(CM_SEARCH_TITLE);
    }
    EXPECT_EQ(*entries, (Entries{"Alpha\tPie 1"}));
    EXPECT_EQ(SearchHitList, nullptr);
}

TEST_F(SearchTest, NoMemoryForTheSelectionStopsBeforeSearching) {
    Seed({{"Alpha", {{"Pie 1", "x", "y"}}}, {"Beta", {{"Pie 3", "x", "y"}}}});
    Start();
    ExpectSearchDialog("pie", {0, 1});
    script.ExpectMessage("Unable to allocate resources.", "Error", MB_ICONSTOP);
    AllocationFailure failure(2 * sizeof(std::uint16_t), 1);
    Command(CM_SEARCH_TITLE);
}

}  // namespace
