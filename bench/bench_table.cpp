// SPDX-License-Identifier: MIT
#include "bench/bench_table.h"

#include <algorithm>
#include <cstdio>

// Rows stay in the order added, and their ratios are reduced to median, min and max only when the
// table is printed or its targets are checked. Summarize sorts its own by-value copy, so a row
// keeps its ratios in run order; an empty list gives zeros.
Summary Summarize(std::vector<double> values) {
    Summary s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    return s;
}

namespace {
std::string Ratio(double r) {
    char text[32];
    // Keeps about three significant digits: 1.234 prints as 1.23, 12.34 as 12.3 and 123.4 as 123.
    std::snprintf(text, sizeof text, r >= 100 ? "%.0f" : r >= 10 ? "%.1f" : "%.2f", r);
    return text;
}
// A row without a target counts as holding, so it cannot make AllTargetsHold false.
bool Holds(const TableRow& row) { return row.limit <= 0 || Summarize(row.ratios).median <= row.limit; }
}  // namespace

void BenchTable::Add(TableRow row) { rows_.push_back(std::move(row)); }

void BenchTable::Print(std::ostream& out) const {
    out << "| # | operation | reference | ratio median | min | max | target | holds | medians |\n";
    out << "|---|---|---|---|---|---|---|---|---|\n";
    for (const TableRow& row : rows_) {
        Summary s = Summarize(row.ratios);
        out << "| " << row.item << " | " << row.operation << " | " << row.reference << " | " << Ratio(s.median) << " | "
            << Ratio(s.min) << " | " << Ratio(s.max) << " | " << (row.limit > 0 ? "<= " + Ratio(row.limit) : "-")
            << " | " << (row.limit > 0 ? (Holds(row) ? "yes" : "**no**") : "-") << " | " << row.detail << " |\n";
    }
}

bool BenchTable::AllTargetsHold() const { return std::all_of(rows_.begin(), rows_.end(), Holds); }
