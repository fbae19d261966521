// SPDX-License-Identifier: MIT
#include "store/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kMaxWorkers = 8;

}  // namespace

// A core count the system cannot tell comes as 0 and becomes 1; 64 cores give 8.
std::size_t WorkerThreads() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxWorkers); }

void ForEachPiece(std::size_t pieces, std::size_t threads, const std::function<void(std::size_t piece)>& work) {
    std::atomic<std::size_t> next{0};
    auto take = [&] {
        // Each fetch_add hands out a different number, so no piece is done twice.
        for (std::size_t piece = next.fetch_add(1); piece < pieces; piece = next.fetch_add(1)) work(piece);
    };
    std::vector<std::thread> helpers;
    // For 3 pieces and 8 threads, two helpers start and the caller is the third.
    const std::size_t wanted = std::min(threads, pieces);
    try {
        helpers.reserve(wanted > 0 ? wanted - 1 : 0);
        while (helpers.size() + 1 < wanted) helpers.emplace_back(take);
    } catch (const std::exception&) {
        // As many as the system gave.
    }
    take();
    // Helpers hold references to this call's locals, so they must end before it returns.
    for (std::thread& helper : helpers) helper.join();
}
