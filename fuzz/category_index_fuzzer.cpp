// SPDX-License-Identifier: MIT
// "category.idx" as start-up reads it, with every category's files: the store is loaded through a sorted
// list control, every category is selected and every recipe read; then, on a copy of the directory,
// every category loses a recipe and has another one's texts replaced, and the result is loaded again.
//
// Input: a control byte (which recipe goes, where the edited one lands), then named entries with kinds
// (see fuzz_support.h) for the data directory, "category.idx" among them: a directory or a link where
// a file should be is what a damaged medium shows.
#include <filesystem>
#include <system_error>

#include "fuzz/fuzz_support.h"
#include "fuzz/store_checks.h"
#include "store/store.h"

namespace {

constexpr std::size_t kMaxFiles = 16;
constexpr char kEditedTitle[] = "Edited";
constexpr char kEditedIngredients[] = "2 eggs\r\nmilk\r\n";
constexpr char kEditedDirections[] = "Mix.";

bool LoadStore(const std::string& dir) {
    ResetStore(dir);
    fuzz::SortedNames names;
    const CategoryLoadResult result = LoadCategoryIndex([&](const char* name) { return names.Add(name); });
    fuzz::CheckCategoryList();
    if (result != CategoryLoadResult::Ok) return false;
    FUZZ_CHECK(names.Size() == Store().CategoryNodes);
    for (const CategoryNode* n = Store().CategoryList; n; n = n->Next) {
        const long records = RecipeRecordsOnDisk(n->Rec);
        if (records >= 0) FUZZ_CHECK(records == n->Rec.RecipeCount);
    }
    return true;
}

void ReadEveryCategory() {
    for (int p = 0; p < Store().CategoryCount; ++p) {
        Store().CurrentCategory = GetCategory(p);
        fuzz::SelectAndRead();
        SaveRecipeIndex(0);
    }
}

void CheckReplaced(const RecipeNode* node) {
    const StoreState& s = Store();
    FUZZ_CHECK(FieldText(node->Rec.Title) == kEditedTitle);
    std::vector<char> ingredients(kIngredientsBufferSize), directions(kDirectionsBufferSize);
    FUZZ_CHECK(ReadTextBlock(s.CurrentCategory->Rec.DataFile, node->Rec, ingredients.data(), directions.data()));
    FUZZ_CHECK(std::string(ingredients.data()) == kEditedIngredients);
    FUZZ_CHECK(std::string(directions.data()) == kEditedDirections);
}

// What Delete Recipe and Edit Recipe (with changed texts) do to the current category.
void EditCurrentCategory(std::uint8_t control) {
    StoreState& s = Store();
    if (!fuzz::SelectAndRead()) return;
    const bool owned = fuzz::OwnsItsFiles(s.CurrentCategory);
    if (s.RecipeNodes > 0) {
        const int victim = static_cast<int>((control & 0x0F) % s.RecipeNodes);
        const std::uint32_t before = s.RecipeNodes;
        if (DeleteRecipe(victim) == 0) {
            FUZZ_CHECK(s.RecipeNodes == before - 1);
            --s.CurrentCategory->Rec.RecipeCount;
            if (owned) fuzz::CheckCompacted(true);
        } else {
            FUZZ_CHECK(s.RecipeNodes == before);
        }
        fuzz::CheckRecipeList();
    }
    if (s.RecipeNodes > 0) {
        const int to = static_cast<int>((control >> 4) % s.RecipeNodes);
        const RecipeNode* node =
            ReplaceRecipeText(0, to, kEditedTitle, kEditedIngredients, sizeof kEditedIngredients - 1,
                              kEditedDirections, sizeof kEditedDirections - 1);
        fuzz::CheckRecipeList();
        if (node) {
            FUZZ_CHECK(RecipePosition(node) == to);
            if (owned) {
                fuzz::CheckCompacted(false);
                CheckReplaced(node);
            }
        }
    }
    fuzz::ReadEveryRecipe();
    WriteRecipeIndexNow();
    SaveRecipeIndex(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::TempDir temp;
    const std::string dir = temp.Sub("data");
    fuzz::InputReader in(data, size);
    const std::uint8_t control = in.Byte();
    fuzz::WriteNamedFiles(in, dir, kMaxFiles, true);

    const std::string copy = temp.Sub("copy");
    std::error_code ec;
    std::filesystem::copy(dir, copy,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, ec);

    if (LoadStore(dir)) ReadEveryCategory();

    if (LoadStore(copy)) {
        for (int p = 0; p < Store().CategoryCount; ++p) {
            Store().CurrentCategory = GetCategory(p);
            EditCurrentCategory(control);
        }
        WriteCategoryIndexNow();
        // What the edits left loads again, whole.
        if (LoadStore(copy)) ReadEveryCategory();
    }
    ResetStore();
    return 0;
}
