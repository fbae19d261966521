// SPDX-License-Identifier: MIT
#include "bench/timing.h"

#include <cstdio>

// Times operations against a reference on a steady clock and formats the results. MeasureRatio
// runs both through TimeOnce, which keeps preparation outside the measured span, and stores one
// ratio per run in the table row.
double SecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

double TimeOnce(const std::function<void()>& body, const std::function<void()>& prepare) {
    if (prepare) prepare();
    auto start = BenchClock::now();
    body();
    return SecondsSince(start);
}

void MeasureRatio(TableRow& row, const TimedPair& pair, int runs) {
    // Warm-up: the results are dropped so that first-use costs don't enter the ratios.
    TimeOnce(pair.operation, pair.prepareOperation);
    TimeOnce(pair.reference, pair.prepareReference);
    std::vector<double> ops, refs;
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so that neither always runs on the other's warm caches.
        double op = 0, ref = 0;
        if (i % 2 == 0) {
            op = TimeOnce(pair.operation, pair.prepareOperation);
            ref = TimeOnce(pair.reference, pair.prepareReference);
        } else {
            ref = TimeOnce(pair.reference, pair.prepareReference);
            op = TimeOnce(pair.operation, pair.prepareOperation);
        }
        ops.push_back(op);
        refs.push_back(ref);
        // 20 ms against 10 ms gives 2.0. A reference too short for the clock gives 0 instead of a
        // division by zero.
        row.ratios.push_back(ref > 0 ? op / ref : 0);
    }
    // The medians are taken separately, so their quotient can differ from the median ratio.
    row.detail = FormatSeconds(Summarize(ops).median) + " vs " + FormatSeconds(Summarize(refs).median);
}

std::string FormatSeconds(double seconds) {
    char text[32];
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.0f us", seconds * 1e6);
    return text;
}
