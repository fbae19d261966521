// SPDX-License-Identifier: MIT
#pragma once
// What every measurement needs: the generated store, a scratch directory beside it and the positions
// of the categories the measurements use.
#include <string>
#include <vector>

#include "bench/plain_scan.h"
#include "bench/store_generator.h"

struct BenchContext {
    std::string CacheDir;
    BenchStore StoreDirs;
    std::string ScratchDir;                // emptied and reused by measurements that change files
    std::vector<ScanCategory> Categories;  // of the generated store, in display order
    int LargePosition = -1;                // the category of 65,535 recipes
    int MediumPosition = -1;               // the category of 10,000 recipes
    int SmallestPosition = -1;             // the category with the fewest recipes
    int Runs = 7;
    bool Verbose = false;

    const ScanCategory& Large() const { return Categories[static_cast<std::size_t>(LargePosition)]; }
    const ScanCategory& Medium() const { return Categories[static_cast<std::size_t>(MediumPosition)]; }
    // A fresh, empty directory under ScratchDir.
    std::string FreshScratch(const std::string& name) const;
};

// Stops the benchmark with a message: a measurement whose operation did not do its work means nothing.
[[noreturn]] void BenchFail(const std::string& what);
