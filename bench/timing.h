// SPDX-License-Identifier: MIT
#pragma once
// Timing of an operation against its reference, run in turns so that both see the same machine state.
#include <chrono>
#include <functional>
#include <vector>

#include "bench/bench_table.h"

using BenchClock = std::chrono::steady_clock;

double SecondsSince(BenchClock::time_point start);

// Times one call of `body`; `prepare` (untimed) runs before it.
double TimeOnce(const std::function<void()>& body, const std::function<void()>& prepare = {});

struct TimedPair {
    std::function<void()> operation;
    std::function<void()> reference;
    std::function<void()> prepareOperation;  // untimed, before each operation run
    std::function<void()> prepareReference;  // untimed, before each reference run
};

// Runs operation and reference `runs` times in turn, after one untimed warm-up of each, and records
// each run's ratio in the row, with the median times in its detail.
void MeasureRatio(TableRow& row, const TimedPair& pair, int runs);

// "12.3 ms", "850 us", "1.20 s".
std::string FormatSeconds(double seconds);
