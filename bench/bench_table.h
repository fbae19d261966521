// SPDX-License-Identifier: MIT
#pragma once
// The table the benchmark prints: one row per measured ratio (operation over its reference).
#include <ostream>
#include <string>
#include <vector>

struct Summary {
    double median = 0;
    double min = 0;
    double max = 0;
};
Summary Summarize(std::vector<double> values);

struct TableRow {
    std::string item;  // "1", "3a", ...
    std::string operation;
    std::string reference;
    double limit = 0;  // the target: median ratio at most this; 0 when the row only informs
    std::vector<double> ratios;
    std::string detail;  // absolute figures (medians) behind the ratio
};

inline TableRow MakeRow(std::string item, std::string operation, std::string reference, double limit) {
    TableRow row;
    row.item = std::move(item);
    row.operation = std::move(operation);
    row.reference = std::move(reference);
    row.limit = limit;
    return row;
}

class BenchTable {
public:
    void Add(TableRow row);
    // Markdown table: ratios as median (min-max), the target and whether it holds.
    void Print(std::ostream& out) const;
    bool AllTargetsHold() const;

private:
    std::vector<TableRow> rows_;
};
