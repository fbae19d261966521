// SPDX-License-Identifier: MIT
// Work done on several threads: every piece once, and a stable sort that agrees with std::stable_sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "store/parallel.h"

namespace {

TEST(ParallelTest, EveryPieceIsDoneOnceWhateverTheThreads) {
    for (std::size_t pieces : {0u, 1u, 2u, 7u, 64u, 1000u})
        for (std::size_t threads : {0u, 1u, 3u, 8u, 40u}) {
            std::vector<std::atomic<int>> done(pieces);
            ForEachPiece(pieces, threads, [&](std::size_t k) { done[k].fetch_add(1); });
            for (std::size_t k = 0; k < pieces; ++k)
                ASSERT_EQ(done[k].load(), 1) << pieces << " pieces, " << threads << " threads, piece " << k;
        }
}

// Items of a key and their place before the sort: equal keys must keep their places' order.
TEST(ParallelTest, TheSortIsStableAndAgreesWithTheStandardOne) {
    struct SortCase {
        std::size_t items;
        std::uint32_t keys;  // distinct keys: few make long runs of ties
    };
    const SortCase cases[] = {{0, 1}, {1, 1}, {4095, 3}, {8192, 2}, {8193, 1000}, {65535, 5}, {65535, 65535},
                              {100003, 17}, {100003, 1}};
    std::mt19937 random(11);
    for (const SortCase& c : cases) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> items(c.items);
        for (std::size_t i = 0; i < c.items; ++i)
            items[i] = {static_cast<std::uint32_t>(random() % c.keys), static_cast<std::uint32_t>(i)};
        auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = items;
        std::stable_sort(expected.begin(), expected.end(), byKey);
        StableSortInParallel(items, byKey);
        EXPECT_EQ(items, expected) << c.items << " items, " << c.keys << " keys";
    }
}

}  // namespace
