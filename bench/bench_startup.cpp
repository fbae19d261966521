// SPDX-License-Identifier: MIT
// 1. Start-up to a shown main window with the first category selected, against reading
// "category.idx" alone; with the window's own cost (an empty store) and the store's reading alone
// beside it, so the share of each is seen.
#include <filesystem>
#include <memory>

#include "bench/measurements.h"
#include "bench/timing.h"
#include "bench/window_driver.h"
#include "store/store.h"

void MeasureStartup(const BenchContext& context, BenchTable& table) {
    const std::string categoryIndex = context.StoreDirs.DataDir + "/" + kCategoryIndexName;
    std::vector<char> bytes;
    auto readIndex = [&] {
        if (!ReadWholeFile(categoryIndex, bytes)) BenchFail("cannot read " + categoryIndex);
    };
    const std::size_t firstRecipes = context.Categories.front().Recipes;

    std::unique_ptr<MainWindowRun> run;
    TableRow full = MakeRow("1", "start-up: shown main window, first category selected", "read category.idx", 2.0);
    MeasureRatio(full,
                 {[&] {
                      run = std::make_unique<MainWindowRun>(context.StoreDirs.Root);
                      if (run->Win().RecipeListBox->GetCount() != static_cast<int>(firstRecipes))
                          BenchFail("start-up did not show the first category's recipes");
                  },
                  readIndex,
                  [&] { run.reset(); },
                  {}},
                 context.Runs);
    run.reset();
    table.Add(full);

    // The same window over an empty store: what start-up costs before any recipe is read.
    const std::string emptyRoot = context.FreshScratch("empty-start");
    std::filesystem::create_directory(emptyRoot + "/recipes");
    TableRow share = MakeRow("1b", "start-up over this store", "start-up over an empty store", 0);
    MeasureRatio(
        share,
        {[&] { run = std::make_unique<MainWindowRun>(context.StoreDirs.Root); },
         [&] { run = std::make_unique<MainWindowRun>(emptyRoot); }, [&] { run.reset(); }, [&] { run.reset(); }},
        context.Runs);
    run.reset();
    table.Add(share);

    TableRow store =
        MakeRow("1c", "store part of start-up: LoadCategoryIndex (recovery, counts)", "read category.idx", 0);
    MeasureRatio(store,
                 {[&] {
                      if (LoadCategoryIndex(nullptr) != CategoryLoadResult::Ok ||
                          Store().CategoryCount != context.Categories.size())
                          BenchFail("LoadCategoryIndex did not read the store");
                  },
                  readIndex,
                  [&] { ResetStore(context.StoreDirs.DataDir); },
                  {}},
                 context.Runs);
    ResetStore();
    table.Add(store);
}
