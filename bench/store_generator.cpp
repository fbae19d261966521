// SPDX-License-Identifier: MIT
#include "bench/store_generator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "bench/recipe_text.h"
#include "bench/timing.h"
#include "store/atomic_write.h"
#include "store/list_order.h"
#include "store/store.h"

namespace fs = std::filesystem;

namespace {

// Creates the benchmark store on disk once and reuses it while its stamp matches. EnsureBenchStore
// compares the stamp with the text for the seed and, on a difference, has Generate empty the
// directory and write everything again. Generate draws names and sizes, sorts the categories and
// hands each to WriteCategory, which makes the recipes and writes their files. Both work on the
// single shared state behind Store(), so it is reset before and after, and the stamp is written
// last so that an interrupted run is not taken for a finished one.
constexpr const char* kStampName = "generated.stamp";
constexpr const char* kDataDirName = "recipes";
constexpr std::size_t kSmallestCategory = 100;
constexpr std::size_t kLargestOrdinary = 800;
constexpr unsigned kProgressEvery = 50;

// Only the seed and this fixed text decide whether a cached store is reused. A change to the word
// lists, sizes or drawing order needs a change here too, or the old store stays in use.
std::string StampText(std::uint64_t seed) { return "zestory bench store 2 seed " + std::to_string(seed) + "\n"; }

// The items sorted as a sorted list box shows their texts (stable: equal texts keep their order), by
// the comparison the list boxes themselves sort by, so that every index is written in list order.
template <typename T, typename TextOf>
std::vector<T> InListOrder(std::vector<T> items, TextOf textOf) {
    // Positions are sorted instead of the items, so large recipes aren't moved around during the
    // sort and the comparison can read them in place.
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareListEntries(textOf(items[a]), textOf(items[b])) < 0;
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    // Each position occurs once in the order, so no item is moved from twice.
    for (std::size_t i : order) sorted.push_back(std::move(items[i]));
    return sorted;
}

// Sizes of the ordinary categories: one of 10,000, the rest spread between 100 and 800 so that all
// of them together hold exactly 100,000.
std::vector<std::size_t> OrdinarySizes(BenchRandom& random) {
    std::vector<std::size_t> sizes(kOrdinaryCategories - 1);
    std::size_t sum = 0;
    for (auto& n : sizes) sum += (n = random.Between(kSmallestCategory, kLargestOrdinary));
    // That leaves 90,000 recipes for 199 categories, about 452 each, close to the middle of the
    // drawn range, so the correction below is usually small.
    const std::size_t wanted = kOrdinaryRecipes - kMediumCategoryRecipes;
    // Spreads the difference one recipe at a time. If the sum is 1,000 short, five rounds add 995
    // and the first five categories get one more. Lowering can't get stuck, since 199 times the
    // minimum of 100 is far below 90,000.
    for (std::size_t i = 0; sum != wanted; i = (i + 1) % sizes.size()) {
        if (sum < wanted) {
            ++sizes[i];
            ++sum;
        } else if (sizes[i] > kSmallestCategory) {
            --sizes[i];
            --sum;
        }
    }
    return sizes;
}

// One category: its recipes in display order, the texts appended to its data file, its index written.
void WriteCategory(CategoryNode* node, std::size_t recipes, std::uint64_t seed) {
    // A generator of its own makes a category's recipes independent of how many the others hold.
    BenchRandom random(seed);
    std::vector<GeneratedRecipe> made;
    made.reserve(recipes);
    for (std::size_t i = 0; i < recipes; ++i) made.push_back(MakeRecipe(random));
    // The explicit reference return type avoids copying a title at every comparison.
    made = InListOrder(std::move(made), [](const GeneratedRecipe& r) -> const std::string& { return r.Title; });

    StoreState& s = Store();
    // The calls below that add recipes and write the index are given no category, so this must be
    // set first.
    s.CurrentCategory = node;
    std::string data;
    for (const GeneratedRecipe& r : made) {
        RecipeNode* rn = AppendRecipe();
        if (!rn) throw std::runtime_error("out of memory");
        SetField(rn->Rec.Title, r.Title);
        // Taken before the texts are appended, so it is where the ingredients will start. Even
        // 65,535 recipes of 3,800 bytes reach only about 249 million, well within 32 bits.
        rn->Rec.TextOffset = static_cast<std::uint32_t>(data.size());
        // The maximum lengths of 800 and 3,000 bytes fit the 16-bit fields; larger limits in
        // recipe_text.h must stay below 65,536.
        rn->Rec.IngredientsLen = static_cast<std::uint16_t>(r.Ingredients.size());
        rn->Rec.DirectionsLen = static_cast<std::uint16_t>(r.Directions.size());
        data += r.Ingredients;
        data += r.Directions;
    }
    // The large category's 65,535 is the highest count this field can hold.
    node->Rec.RecipeCount = static_cast<std::uint16_t>(recipes);
    // The texts are written before the index, and a failed data file skips the index.
    if (!WriteWholeFile(StorePath(FieldText(node->Rec.DataFile)), data.data(), data.size()) || !WriteRecipeIndexNow())
        throw std::runtime_error("cannot write the files of " + FieldText(node->Rec.Name));
    SaveRecipeIndex(0);
}

void Generate(const BenchStore& store, std::uint64_t seed) {
    // Deletes everything under Root, so the cache directory must not be used for anything else.
    fs::remove_all(store.Root);
    fs::create_directories(store.DataDir);
    ResetStore(store.DataDir);
    if (LoadCategoryIndex(nullptr) != CategoryLoadResult::Ok) throw std::runtime_error("cannot create category.idx");

    BenchRandom random(seed);
    std::vector<std::string> names = MakeCategoryNames(kOrdinaryCategories - 1, random);
    std::vector<std::size_t> sizes = OrdinarySizes(random);
    // Names and sizes are parallel lists: each push to one needs its partner in the other.
    names.push_back(kMediumCategoryName);
    sizes.push_back(kMediumCategoryRecipes);
    names.push_back(kLargeCategoryName);
    sizes.push_back(kLargeCategoryRecipes);

    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts positions rather than names, so k still leads to the matching size.
    order = InListOrder(std::move(order), [&](std::size_t i) -> const std::string& { return names[i]; });

    StoreState& s = Store();
    for (std::size_t k : order) {
        CategoryNode* node = AppendCategory();
        if (!node) throw std::runtime_error("out of memory");
        ++s.CategoryCount;
        char indexName[kFileNameFieldSize];
        MakeIndexFileName(names[k].c_str(), indexName);
        if (!indexName[0]) throw std::runtime_error("no file name for " + names[k]);
        SetField(node->Rec.Name, names[k]);
        SetField(node->Rec.IndexFile, indexName);
        SetField(node->Rec.DataFile, DataFileNameFor(indexName));
        // k is the position before sorting, different for each category, so no two share a seed.
        // With seed 1 and k 2 it is 1,000,005.
        WriteCategory(node, sizes[k], seed * 1000003u + k);
        if (s.CategoryCount % kProgressEvery == 0 || s.CategoryCount == order.size())
            std::fprintf(stderr, "generating the store: %u of %zu categories\n", unsigned{s.CategoryCount},
                         order.size());
    }
    if (!WriteCategoryIndexNow()) throw std::runtime_error("cannot write category.idx");
    ResetStore();
    std::ofstream(fs::path(store.Root) / kStampName) << StampText(seed);
}

}  // namespace

BenchStore EnsureBenchStore(const std::string& cacheDir, std::uint64_t seed) {
    BenchStore store;
    // Made absolute because MainWindowRun changes the current directory, which would make a
    // relative path point elsewhere.
    store.Root = fs::absolute(cacheDir).lexically_normal().string();
    store.DataDir = (fs::path(store.Root) / kDataDirName).string();
    std::ifstream stamp(fs::path(store.Root) / kStampName);
    std::string text((std::istreambuf_iterator<char>(stamp)), std::istreambuf_iterator<char>());
    // A missing stamp reads as an empty text, which never matches, so a first run generates too.
    if (text != StampText(seed)) {
        auto start = BenchClock::now();
        Generate(store, seed);
        std::fprintf(stderr, "store generated in %.1f s\n", SecondsSince(start));
    }
    return store;
}
