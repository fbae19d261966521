// SPDX-License-Identifier: MIT
// zestory_bench: makes (once) a store of the size of the largest real collections, measures the
// program against references taken in the same run, and prints the table of ratios.
//
//   zestory_bench [--cache DIR] [--runs N] [--seed N] [--only 1,2,3,4,5,6,7,8,9,10]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>

#include "bench/bench_context.h"
#include "bench/measurements.h"
#include "store/store.h"

namespace {

// Parses the options, has the cached store made ready, locates the categories the measurements
// need, then runs the chosen measurements in a fixed order, each adding its rows to one shared
// table. The table goes to standard output and progress to standard error, so the table can be
// redirected alone. The scratch directory is removed at the end, while the store stays for the
// next run.
struct Options {
    std::string CacheDir = "bench-cache";
    int Runs = 7;
    std::uint64_t Seed = kDefaultSeed;
    std::set<int> Only;
};

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on to the option's value, so the loop does not take that value for an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) BenchFail(arg + " needs a value");
            return argv[++i];
        };
        // For --runs, atoi gives 0 for text that is no number, and max raises zero or less to one
        // run.
        if (arg == "--cache")
            o.CacheDir = value();
        else if (arg == "--runs")
            o.Runs = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--seed")
            o.Seed = std::strtoull(value().c_str(), nullptr, 10);
        else if (arg == "--only") {
            // The numbers are 1-based places in main's measurements array: "1,3" runs
            // MeasureStartup and MeasureSearch.
            std::stringstream list(value());
            std::string item;
            while (std::getline(list, item, ',')) o.Only.insert(std::atoi(item.c_str()));
        } else {
            BenchFail("unknown option " + arg + " (use --cache DIR, --runs N, --seed N, --only 1,2,...)");
        }
    }
    return o;
}

BenchContext MakeContext(const Options& o) {
    BenchContext c;
    c.CacheDir = std::filesystem::absolute(o.CacheDir).string();
    c.StoreDirs = EnsureBenchStore(c.CacheDir + "/store", o.Seed);
    c.ScratchDir = c.CacheDir + "/scratch";
    c.Runs = o.Runs;
    c.Categories = ReadScanCategories(c.StoreDirs.DataDir);
    for (std::size_t i = 0; i < c.Categories.size(); ++i) {
        const ScanCategory& cat = c.Categories[i];
        if (cat.Name == kLargeCategoryName) c.LargePosition = static_cast<int>(i);
        if (cat.Name == kMediumCategoryName) c.MediumPosition = static_cast<int>(i);
        // The test for a negative position must come first, as the position is then used as an
        // index. The strict compare keeps the earliest of equals: counts 300, 100, 100 give
        // position 1.
        if (c.SmallestPosition < 0 || cat.Recipes < c.Categories[static_cast<std::size_t>(c.SmallestPosition)].Recipes)
            c.SmallestPosition = static_cast<int>(i);
    }
    // The counts are checked as well as the names, so a store with the right names but other sizes
    // is refused.
    if (c.LargePosition < 0 || c.MediumPosition < 0 || c.Large().Recipes != kLargeCategoryRecipes ||
        c.Medium().Recipes != kMediumCategoryRecipes)
        BenchFail("the store in " + c.StoreDirs.Root + " is not the generated one; remove it to generate it again");
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which chooses its platform plugin when constructed. A value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Parsed after QApplication has taken Qt's own options out of argv; earlier, they would be
    // refused as unknown.
    const Options options = ParseOptions(argc, argv);
    const BenchContext context = MakeContext(options);

    std::size_t recipes = 0;
    for (const ScanCategory& c : context.Categories) recipes += c.Recipes;
    std::fprintf(stderr, "store: %zu categories, %zu recipes in %s; %d runs each\n", context.Categories.size(), recipes,
                 context.StoreDirs.DataDir.c_str(), context.Runs);

    using Measurement = void (*)(const BenchContext&, BenchTable&);
    // The order here fixes the numbers that --only takes.
    const Measurement measurements[] = {MeasureStartup, MeasureSelectCategory, MeasureSearch,
                                        MeasureDelete,  MeasureExport,         MeasureMemory,
                                        MeasureOrder,   MeasureImport};
    BenchTable table;
    for (int i = 0; i < static_cast<int>(std::size(measurements)); ++i) {
        if (!options.Only.empty() && !options.Only.count(i + 1)) continue;
        std::fprintf(stderr, "measuring %d ...\n", i + 1);
        measurements[i](context, table);
    }
    std::cout << "Store: " << context.Categories.size() << " categories, " << recipes << " recipes. Each ratio is the "
              << "operation's time over its reference's, both timed in turn in the same run; median, min and max "
              << "of " << context.Runs << " runs.\n\n";
    table.Print(std::cout);
    std::filesystem::remove_all(context.ScratchDir);
    return 0;
}
