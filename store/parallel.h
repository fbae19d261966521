// SPDX-License-Identifier: MIT
#pragma once
// Work cut into pieces that do not depend on each other, done on several threads at once.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// How many threads are worth starting for such work on this machine: some, never one per core on a
// large machine.
std::size_t WorkerThreads();

// Calls work(piece) once for every piece in 0..pieces-1, on up to `threads` threads (this one among
// them), and returns when all are done. Threads the system will not give are done without: this thread
// then does more of the pieces itself, so every piece is done whatever happens.
void ForEachPiece(std::size_t pieces, std::size_t threads, const std::function<void(std::size_t piece)>& work);

// The same for items 0..n-1 cut into runs of `per` (the last one shorter): work(run, first, end) for
// run number `run`, its items [first, end).
inline void ForEachRun(std::size_t n, std::size_t per, std::size_t threads,
                       const std::function<void(std::size_t run, std::size_t first, std::size_t end)>& work) {
    ForEachPiece((n + per - 1) / per, threads,
                 [&](std::size_t run) { work(run, run * per, std::min(n, (run + 1) * per)); });
}

// Sorts `items` stably by `less`, as std::stable_sort does: cut into runs sorted on several threads,
// then merged pairwise, each merge cut into parts that threads write side by side, taking from the
// left run first among equals, so that equal items keep their order. `less` is called from several
// threads at once. Throws std::bad_alloc as std::vector does.
template <typename T, typename Less>
void StableSortInParallel(std::vector<T>& items, Less less) {
    constexpr std::size_t kSmallestRun = 4096;
    const std::size_t n = items.size();
    const std::size_t threads = WorkerThreads();
    const std::size_t runs = std::min(threads, n / kSmallestRun);
    if (runs < 2) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    std::vector<std::size_t> bounds(runs + 1);
    for (std::size_t k = 0; k <= runs; ++k) bounds[k] = n * k / runs;
    ForEachPiece(runs, runs, [&](std::size_t k) {
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(bounds[k]),
                         items.begin() + static_cast<std::ptrdiff_t>(bounds[k + 1]), less);
    });
    std::vector<T> other(n);
    T* from = items.data();
    T* to = other.data();
    // How many of a's items come among the first k of the merge of a and b (a's first among equals).
    auto taken = [&](const T* a, std::size_t na, const T* b, std::size_t nb, std::size_t k) {
        std::size_t lo = k > nb ? k - nb : 0, hi = std::min(k, na);
        while (lo < hi) {
            const std::size_t i = lo + (hi - lo) / 2;  // a[0..i) taken, b[0..k-i) taken
            if (less(b[k - i - 1], a[i])) hi = i;      // b's last taken goes before a[i]: take fewer of a
            else lo = i + 1;
        }
        return lo;
    };
    while (bounds.size() > 2) {
        const std::size_t last = bounds.size() - 1;
        const std::size_t pairs = (last + 1) / 2;
        // Each pair's merge in as many parts as there are threads to a pair.
        const std::size_t parts = std::max<std::size_t>(1, threads / pairs);
        ForEachPiece(pairs * parts, threads, [&](std::size_t job) {
            const std::size_t p = job / parts, part = job % parts;
            const std::size_t begin = bounds[2 * p], middle = bounds[std::min(2 * p + 1, last)],
                              end = bounds[std::min(2 * p + 2, last)];
            const T* a = from + begin;
            const T* b = from + middle;
            const std::size_t na = middle - begin, nb = end - middle;
            const std::size_t k0 = (na + nb) * part / parts, k1 = (na + nb) * (part + 1) / parts;
            const std::size_t a0 = taken(a, na, b, nb, k0), a1 = taken(a, na, b, nb, k1);
            std::merge(a + a0, a + a1, b + (k0 - a0), b + (k1 - a1), to + begin + k0, less);
        });
        std::vector<std::size_t> merged;
        for (std::size_t i = 0; i < bounds.size(); i += 2) merged.push_back(bounds[i]);
        if (merged.back() != n) merged.push_back(n);
        bounds.swap(merged);
        std::swap(from, to);
    }
    if (from != items.data()) items.swap(other);
}
