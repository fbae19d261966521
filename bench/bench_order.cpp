// SPDX-License-Identifier: MIT
// 7. Indexes not in title order, as imports and other installations write them: selecting a category
// whose index is shuffled against the same index in order, and how that grows with the index.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench/measurements.h"
#include "bench/plain_scan.h"
#include "bench/timing.h"
#include "bench/window_driver.h"
#include "store/store.h"

namespace {

// Builds a scratch store from the large category's index and times how selecting a category in the
// window depends on the order and number of its records. For four sizes it holds the same records
// once in file order and once shuffled, plus a one-recipe category to start each selection from.
// AddCategory writes the files of a category and appends its record to an index in memory;
// MeasureOrder writes that index once all are added, and only then opens the window. The medians
// of the shuffled selections finally give a growth exponent.
void WriteBytes(const std::string& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) BenchFail("cannot write " + path);
}

void AddCategory(std::vector<char>& categoryIndex, const std::string& dir, const std::string& name,
                 const std::string& stem, const std::vector<char>& records) {
    CategoryRec rec{};
    SetField(rec.Name, name);
    SetField(rec.IndexFile, stem + ".idx");
    SetField(rec.DataFile, stem + ".rcp");
    // The count is stored in 16 bits, so a category can hold at most 65,535 records here.
    rec.RecipeCount = static_cast<std::uint16_t>(records.size() / sizeof(RecipeRec));
    const char* p = reinterpret_cast<const char*>(&rec);
    categoryIndex.insert(categoryIndex.end(), p, p + sizeof rec);
    WriteBytes(dir + "/" + stem + ".idx", records.data(), records.size());
    // The data file is created empty; only the index has content.
    WriteBytes(dir + "/" + stem + ".rcp", nullptr, 0);
}

// The first n records of `index`, in file order or shuffled with a fixed seed.
std::vector<char> Records(const std::vector<char>& index, std::size_t n, bool shuffled) {
    // Positions are shuffled instead of records, then whole records are copied in that order. As
    // both variants take the first n records, they hold the same titles; n must not exceed the
    // records in the index.
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(20240611));
    std::vector<char> out;
    out.reserve(n * sizeof(RecipeRec));
    for (std::size_t i : order)
        out.insert(out.end(), index.begin() + static_cast<std::ptrdiff_t>(i * sizeof(RecipeRec)),
                   index.begin() + static_cast<std::ptrdiff_t>((i + 1) * sizeof(RecipeRec)));
    return out;
}

}  // namespace

void MeasureOrder(const BenchContext& context, BenchTable& table) {
    std::vector<char> large;
    if (!ReadWholeFile(context.Large().IndexPath, large)) BenchFail("cannot read the large index");
    const std::size_t all = large.size() / sizeof(RecipeRec);
    // Integer division rounds down: 65,535 records give 8,191, 16,383, 32,767 and 65,535.
    const std::size_t sizes[] = {all / 8, all / 4, all / 2, all};

    // One store: a small category to come from, then for every size the index in order and shuffled.
    const std::string root = context.FreshScratch("order");
    const std::string dir = root + "/recipes";
    std::filesystem::create_directories(dir);
    // The two leading bytes are reserved for the category count, which is known only after the
    // last AddCategory.
    std::vector<char> categoryIndex(2);
    AddCategory(categoryIndex, dir, "A small one", "SMALL", Records(large, 1, false));
    for (std::size_t k = 0; k < std::size(sizes); ++k) {
        AddCategory(categoryIndex, dir, "B in order " + std::to_string(k), "ORD" + std::to_string(k),
                    Records(large, sizes[k], false));
        AddCategory(categoryIndex, dir, "C shuffled " + std::to_string(k), "SHUF" + std::to_string(k),
                    Records(large, sizes[k], true));
    }
    // One small category and two for each of four sizes make nine records.
    const auto count = static_cast<std::uint16_t>((categoryIndex.size() - 2) / sizeof(CategoryRec));
    std::memcpy(categoryIndex.data(), &count, sizeof count);
    WriteBytes(dir + "/category.idx", categoryIndex.data(), categoryIndex.size());

    MainWindowRun run(root);
    TZestoryWin& win = run.Win();
    // The window selects by position in the category list, so names are turned into positions by
    // walking that list.
    auto position = [&](const std::string& name) {
        int i = 0;
        for (CategoryNode* n = Store().CategoryList; n; n = n->Next, ++i)
            if (FieldText(n->Rec.Name) == name) return i;
        BenchFail("no category " + name);
    };
    auto select = [&](int at, std::size_t expected) {
        win.CategoryListBox->SetSelIndex(at);
        win.SelectCategory(at);
        ProcessPendingEvents();
        // Checking the count ensures that a timing stands for a completely filled list.
        if (static_cast<std::size_t>(win.RecipeListBox->GetCount()) != expected) BenchFail("the list was not filled");
    };
    const int small = position("A small one");
    std::vector<double> shuffledTimes;
    for (std::size_t k = 0; k < std::size(sizes); ++k) {
        const int ordered = position("B in order " + std::to_string(k));
        const int shuffled = position("C shuffled " + std::to_string(k));
        char label[64];
        std::snprintf(label, sizeof label, "%zu", sizes[k]);
        // The three smaller sizes become rows 7.1 to 7.3, and the full index becomes row 7.
        TableRow row = MakeRow(k + 1 == std::size(sizes) ? "7" : "7." + std::to_string(k + 1),
                               std::string("select a category of ") + label + " recipes, index not in title order",
                               "the same index in title order", k + 1 == std::size(sizes) ? 1.5 : 0);
        // Both sides are prepared by selecting the small category, so each timed selection
        // replaces a list of one recipe.
        MeasureRatio(row,
                     {[&] { select(shuffled, sizes[k]); }, [&] { select(ordered, sizes[k]); },
                      [&] { select(small, 1); }, [&] { select(small, 1); }},
                     context.Runs);
        // The shuffled selection alone, for the scaling verdict.
        std::vector<double> times;
        for (int r = 0; r < context.Runs; ++r)
            times.push_back(TimeOnce([&] { select(shuffled, sizes[k]); }, [&] { select(small, 1); }));
        std::sort(times.begin(), times.end());
        // Takes the median, or the upper of the two middle values for an even number of runs. At
        // least one run is needed, as an empty vector has no element to take.
        shuffledTimes.push_back(times[times.size() / 2]);
        table.Add(row);
    }
    // Growth exponent between the smallest and the largest size: 1 is linear, n log n over 8x gives
    // about 1.1, quadratic 2.
    const double exponent = std::log(shuffledTimes.back() / shuffledTimes.front()) /
                            std::log(static_cast<double>(sizes[std::size(sizes) - 1]) / static_cast<double>(sizes[0]));
    // Going from 10 ms to 100 ms over eight times the recipes gives log 10 / log 8, about 1.11. An
    // exponent of 1.25 corresponds to a time about 13.5 times as long.
    TableRow verdict = MakeRow("7s", "scaling of the shuffled selection, " + std::to_string(sizes[0]) + " to " +
                                         std::to_string(sizes[std::size(sizes) - 1]) + " recipes: growth exponent",
                               "1 = linear (n log n: about 1.1; quadratic: 2)", 1.25);
    verdict.ratios = {exponent};
    // The 1.25 in this text repeats the figure passed to MakeRow, so the two must be changed
    // together.
    verdict.detail = FormatSeconds(shuffledTimes.front()) + " to " + FormatSeconds(shuffledTimes.back()) +
                     (exponent <= 1.25 ? "; linear" : "; not linear");
    table.Add(verdict);
}
