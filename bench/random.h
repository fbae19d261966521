// SPDX-License-Identifier: MIT
#pragma once
// A small deterministic generator (SplitMix64): the same seed gives the same store on every machine,
// which the standard distributions do not promise.
#include <cstddef>
#include <cstdint>

class BenchRandom {
public:
    explicit BenchRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    std::size_t Between(std::size_t lo, std::size_t hi) {
        return lo + static_cast<std::size_t>(Next() % (hi - lo + 1));
    }
    // True with the given chance in percent.
    bool Percent(unsigned chance) { return Next() % 100 < chance; }
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Next() % N];
    }

private:
    std::uint64_t state_;
};
