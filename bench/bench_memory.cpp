// SPDX-License-Identifier: MIT
// 6. Memory per loaded recipe of the current category, against its record and list links
// (sizeof(RecipeRec) + two pointers): the store's own nodes, the peak while the index is read, and
// the whole window (nodes and list box entries).
#include <algorithm>
#include <cstdio>

#include "bench/measurements.h"
#include "bench/alloc_counter.h"
#include "bench/memory_probe.h"
#include "bench/window_driver.h"
#include "store/store.h"

namespace {

constexpr double kRecordAndLinks = sizeof(RecipeRec) + 2 * sizeof(RecipeNode*);

std::string BytesPerRecipe(const std::vector<double>& ratios) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f B per recipe vs %.0f B", Summarize(ratios).median * kRecordAndLinks,
                  kRecordAndLinks);
    return text;
}

// Loads the large category into the store alone and returns (heap growth, peak growth while loading).
std::pair<double, double> StoreLoadGrowth(const BenchContext& context) {
    ResetStore(context.StoreDirs.DataDir);
    if (LoadCategoryIndex(nullptr) != CategoryLoadResult::Ok) BenchFail("cannot read the store");
    Store().CurrentCategory = GetCategory(context.LargePosition);
    const std::size_t heapBefore = HeapInUse();
    const std::size_t newBefore = NewBytesInUse();
    ResetNewBytesPeak();
    if (LoadRecipeIndex(nullptr) != RecipeLoadResult::Ok) BenchFail("cannot load the large category");
    // The nodes of a list read in one go live in a block of their own, beside the heap.
    const auto block = static_cast<double>(Store().RecipeBlock.Bytes());
    const double peak = static_cast<double>(NewBytesPeak()) - static_cast<double>(newBefore) + block;
    const double heap = static_cast<double>(HeapInUse()) - static_cast<double>(heapBefore) + block;
    ResetStore();
    return {heap, peak};
}

}  // namespace

void MeasureMemory(const BenchContext& context, BenchTable& table) {
    const double recipes = static_cast<double>(context.Large().Recipes);
    TableRow nodes =
        MakeRow("6", "growth per recipe loaded (store nodes: heap and node block)", "record + links (144 B)", 2.0);
    TableRow peak =
        MakeRow("6b", "peak growth per recipe while loading (store: heap and node block)", "record + links (144 B)", 0);
    for (int i = 0; i < context.Runs; ++i) {
        auto [heap, resident] = StoreLoadGrowth(context);
        nodes.ratios.push_back(heap / recipes / kRecordAndLinks);
        peak.ratios.push_back(resident / recipes / kRecordAndLinks);
    }
    nodes.detail = BytesPerRecipe(nodes.ratios);
    peak.detail = BytesPerRecipe(peak.ratios);
    table.Add(nodes);
    table.Add(peak);

    // The window holds each title once more, in its list box.
    TableRow window =
        MakeRow("6c", "heap growth per recipe selected (window: list box entries)", "record + links (144 B)", 0);
    MainWindowRun run(context.StoreDirs.Root);
    for (int i = 0; i < context.Runs; ++i) {
        run.Win().SelectCategory(context.SmallestPosition);
        ProcessPendingEvents();
        const double small =
            static_cast<double>(context.Categories[static_cast<std::size_t>(context.SmallestPosition)].Recipes);
        const std::size_t before = HeapInUse();
        run.Win().SelectCategory(context.LargePosition);
        ProcessPendingEvents();
        const double growth = static_cast<double>(HeapInUse()) - static_cast<double>(before);
        window.ratios.push_back(growth / (recipes - small) / kRecordAndLinks);
    }
    window.detail = BytesPerRecipe(window.ratios);
    table.Add(window);

    // What the system sees: the peak of resident memory while the category is selected, and what stays
    // after another one is, both against the raw index.
    const double raw = static_cast<double>(context.Large().Recipes * sizeof(RecipeRec));
    TableRow selected = MakeRow("6d", "peak resident growth selecting the 65,535-recipe category (window)",
                                "its raw index (8.0 MiB)", 1.5);
    TableRow kept = MakeRow("6e", "resident memory kept after selecting a small category again",
                            "its raw index (8.0 MiB)", 0);
    for (int i = 0; i < context.Runs; ++i) {
        run.Win().SelectCategory(context.SmallestPosition);
        ProcessPendingEvents();
        const double before = static_cast<double>(ResidentBytes());
        ResetResidentPeak();
        run.Win().SelectCategory(context.LargePosition);
        ProcessPendingEvents();
        selected.ratios.push_back((static_cast<double>(ResidentPeakBytes()) - before) / raw);
        run.Win().SelectCategory(context.SmallestPosition);
        ProcessPendingEvents();
        kept.ratios.push_back(std::max(0.0, static_cast<double>(ResidentBytes()) - before) / raw);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.1f MiB vs %.1f MiB", Summarize(selected.ratios).median * raw / 1048576,
                  raw / 1048576);
    selected.detail = text;
    std::snprintf(text, sizeof text, "%.1f MiB vs %.1f MiB", Summarize(kept.ratios).median * raw / 1048576,
                  raw / 1048576);
    kept.detail = text;
    table.Add(selected);
    table.Add(kept);
}
