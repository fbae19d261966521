// SPDX-License-Identifier: MIT
// 4. Deleting a recipe in the category of 10,000 recipes (compaction of its data file, new index in
// place), against a plain durable copy of that data file.
#include <cstring>
#include <filesystem>

#include "bench/file_copy.h"
#include "bench/measurements.h"
#include "bench/timing.h"
#include "store/store.h"

namespace {

// A data directory holding only the medium category's two files, loaded as the current category.
void LoadMediumCategoryInto(const BenchContext& context, const std::string& dir) {
    const ScanCategory& medium = context.Medium();
    const std::string indexName = std::filesystem::path(medium.IndexPath).filename().string();
    // The copies keep their file names because the category record built below refers to them by
    // name.
    if (!PlainCopy(medium.IndexPath, dir + "/" + indexName) || !PlainCopy(medium.DataPath, dir + "/" + medium.DataFile))
        BenchFail("cannot copy the category of 10,000 recipes");
    ResetStore(dir);
    StoreState& s = Store();
    CategoryNode* node = AppendCategory();
    s.CategoryCount = 1;
    SetField(node->Rec.Name, medium.Name);
    SetField(node->Rec.IndexFile, indexName);
    SetField(node->Rec.DataFile, medium.DataFile);
    // The field has 16 bits, so 65535 is the most it can hold; 10,000 fits.
    node->Rec.RecipeCount = static_cast<std::uint16_t>(medium.Recipes);
    s.CurrentCategory = node;
    // There is no list box to fill, hence nullptr. The node count is compared too, so a load that
    // reports Ok with 9,999 recipes still stops the benchmark.
    if (LoadRecipeIndex(nullptr) != RecipeLoadResult::Ok || s.RecipeNodes != medium.Recipes)
        BenchFail("cannot load the category of 10,000 recipes");
}

}  // namespace

void MeasureDelete(const BenchContext& context, BenchTable& table) {
    const ScanCategory& medium = context.Medium();
    // 10,000 / 2 = 5,000: a recipe in the middle, with about half of the others on either side.
    const int middle = static_cast<int>(medium.Recipes / 2);
    std::string dir;
    const std::string copyTarget = context.FreshScratch("copy") + "/copy.rcp";
    const auto sizeBefore = std::filesystem::file_size(medium.DataPath);

    TableRow row =
        MakeRow("4", "delete a recipe of 10,000 (DeleteRecipe compaction)", "durable copy of the data file", 1.5);
    // The first two lambdas are the deletion and the copy; the other two prepare them. A deletion
    // uses up its input, so the full category is laid out afresh, and the copy target is removed
    // so that the copy creates a new file.
    MeasureRatio(row,
                 {[&] {
                      if (DeleteRecipe(middle) != 0) BenchFail("DeleteRecipe failed");
                  },
                  [&] {
                      if (!PlainCopy(medium.DataPath, copyTarget)) BenchFail("cannot copy the data file");
                  },
                  [&] {
                      dir = context.FreshScratch("delete");
                      LoadMediumCategoryInto(context, dir);
                  },
                  [&] { std::filesystem::remove(copyTarget); }},
                 context.Runs);
    // dir was set by the latest preparation, so this checks the last deletion against the
    // untouched original's size.
    if (std::filesystem::file_size(dir + "/" + medium.DataFile) >= sizeBefore)
        BenchFail("the compaction did not shrink the data file");
    // The store still refers to the scratch directory, so it is reset before another measurement
    // uses it.
    ResetStore();
    table.Add(row);
}
