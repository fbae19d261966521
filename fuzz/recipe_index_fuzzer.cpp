// SPDX-License-Identifier: MIT
// One category's recipe index with its data file, and the files an interrupted write may have left
// beside them: the category is selected and every recipe read, then a series of edits runs on it as the
// recipe commands make them (delete, replace the texts, add, write back and select again), each checked.
//
// Input: the recipe count "category.idx" would state (16 bits), a byte giving the number of edits and
// that many edit bytes, then fixed files (see fuzz_support.h): soups.idx, soups.rcp, soups.pnd,
// soups.tmp, soups.new.
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/store_checks.h"
#include "store/store.h"

namespace {

constexpr std::size_t kMaxEdits = 8;
const char* const kTitles[] = {"Edited", "apple pie", "ZUCCHINI", ("\xE9" "clair")};
constexpr char kIngredients[] = "2 eggs\r\nmilk\r\n";
constexpr char kDirections[] = "Mix.";

enum class Edit { Delete, ReplaceTexts, Add, WriteBack };

std::vector<RecipeRec> Records() {
    std::vector<RecipeRec> records;
    for (const RecipeNode* n = Store().RecipeList; n; n = n->Next) records.push_back(n->Rec);
    return records;
}

bool SameRecords(const std::vector<RecipeRec>& a, const std::vector<RecipeRec>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(RecipeRec)) == 0);
}

void CheckTexts(const RecipeNode* node) {
    std::vector<char> ingredients(kIngredientsBufferSize), directions(kDirectionsBufferSize);
    FUZZ_CHECK(ReadTextBlock(Store().CurrentCategory->Rec.DataFile, node->Rec, ingredients.data(), directions.data()));
    FUZZ_CHECK(std::string(ingredients.data()) == kIngredients);
    FUZZ_CHECK(std::string(directions.data()) == kDirections);
}

void RunEdit(std::uint8_t edit) {
    StoreState& s = Store();
    CategoryRec& category = s.CurrentCategory->Rec;
    const std::uint32_t nodes = s.RecipeNodes;
    const char* title = kTitles[(edit >> 2) & 3];
    const int pick = edit >> 4;
    switch (static_cast<Edit>(edit & 3)) {
    case Edit::Delete:
        if (nodes == 0) return;
        if (DeleteRecipe(pick % static_cast<int>(nodes)) == 0) {
            --category.RecipeCount;
            fuzz::CheckCompacted(true);
        }
        break;
    case Edit::ReplaceTexts: {
        if (nodes == 0) return;
        const RecipeNode* old = GetRecipe(pick % static_cast<int>(nodes));
        const int from = RecipePosition(old);
        const int to = fuzz::SortedRecipePosition(title, old);
        const RecipeNode* node = ReplaceRecipeText(from, to, title, kIngredients, sizeof kIngredients - 1,
                                                   kDirections, sizeof kDirections - 1);
        if (node) {
            FUZZ_CHECK(node == old);
            FUZZ_CHECK(RecipePosition(node) == to);
            FUZZ_CHECK(FieldText(node->Rec.Title) == title);
            fuzz::CheckCompacted(false);
            CheckTexts(node);
        }
        break;
    }
    case Edit::Add: {
        if (category.RecipeCount >= kMaxRecipesPerCategory) return;
        std::uint32_t offset = 0;
        if (!AppendTextBlock(category.DataFile, kIngredients, sizeof kIngredients - 1, kDirections,
                             sizeof kDirections - 1, &offset))
            return;
        RecipeNode* node = InsertRecipe(fuzz::SortedRecipePosition(title));
        FUZZ_CHECK(node);
        SetField(node->Rec.Title, title);
        node->Rec.TextOffset = offset;
        node->Rec.IngredientsLen = sizeof kIngredients - 1;
        node->Rec.DirectionsLen = sizeof kDirections - 1;
        ++category.RecipeCount;
        CheckTexts(node);
        break;
    }
    case Edit::WriteBack: {
        const std::vector<RecipeRec> before = Records();
        const bool written = WriteRecipeIndexNow();
        SaveRecipeIndex(0);
        FUZZ_CHECK(fuzz::SelectAndRead());
        if (written) FUZZ_CHECK(SameRecords(Records(), before));
        break;
    }
    }
    fuzz::CheckRecipeList();
    fuzz::ReadEveryRecipe();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::TempDir temp;
    const std::string dir = temp.Sub("data");
    fuzz::InputReader in(data, size);
    const std::uint16_t statedCount = in.U16();
    std::vector<std::uint8_t> edits(in.Byte() % (kMaxEdits + 1));
    for (std::uint8_t& e : edits) e = in.Byte();
    fuzz::WriteFixedFiles(in, dir, {"soups.idx", "soups.rcp", "soups.pnd", "soups.tmp", "soups.new"});

    ResetStore(dir);
    CategoryNode* node = AppendCategory();
    SetField(node->Rec.Name, "Soups");
    SetField(node->Rec.IndexFile, "soups.idx");
    SetField(node->Rec.DataFile, "soups.rcp");
    node->Rec.RecipeCount = statedCount;
    Store().CategoryCount = 1;
    Store().CurrentCategory = node;

    if (fuzz::SelectAndRead()) {
        for (std::uint8_t e : edits) RunEdit(e);
        // The leftovers of interrupted writes are gone or put in place, and none is left by the edits.
        for (const char* leftover : {"soups.pnd", "soups.tmp", "soups.new"})
            FUZZ_CHECK(!FileExists(dir + "/" + leftover));
    }
    ResetStore();
    return 0;
}
