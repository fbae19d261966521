// SPDX-License-Identifier: MIT
#include "fuzz/store_checks.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace fuzz {

namespace {

template <typename Node>
void CheckChain(Node* head, Node* tail, std::uint32_t nodes) {
    std::uint32_t forward = 0;
    const Node* last = nullptr;
    for (const Node* n = head; n; n = n->Next) {
        FUZZ_CHECK(n->Prev == last);
        last = n;
        FUZZ_CHECK(++forward <= nodes);
    }
    FUZZ_CHECK(forward == nodes);
    FUZZ_CHECK(last == tail);
}

bool IsLink(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

void CheckCategoryList() {
    const StoreState& s = Store();
    CheckChain(s.CategoryList, s.CategoryTail, s.CategoryNodes);
    FUZZ_CHECK(s.CategoryNodes == s.CategoryCount);
    for (const CategoryNode* n = s.CategoryList; n; n = n->Next) {
        FUZZ_CHECK(strnlen(n->Rec.Name, sizeof n->Rec.Name) < sizeof n->Rec.Name);
        FUZZ_CHECK(strnlen(n->Rec.IndexFile, sizeof n->Rec.IndexFile) < sizeof n->Rec.IndexFile);
        FUZZ_CHECK(strnlen(n->Rec.DataFile, sizeof n->Rec.DataFile) < sizeof n->Rec.DataFile);
    }
}

void CheckRecipeList() {
    const StoreState& s = Store();
    CheckChain(s.RecipeList, s.RecipeTail, s.RecipeNodes);
    FUZZ_CHECK(s.CurrentCategory);
    FUZZ_CHECK(s.RecipeNodes == s.CurrentCategory->Rec.RecipeCount);
    for (const RecipeNode* n = s.RecipeList; n; n = n->Next)
        FUZZ_CHECK(strnlen(n->Rec.Title, sizeof n->Rec.Title) < sizeof n->Rec.Title);
}

void ReadEveryRecipe() {
    const StoreState& s = Store();
    // Filled with non-zero bytes, so a text left unterminated would show.
    std::vector<char> ingredients(kIngredientsBufferSize, 'x');
    std::vector<char> directions(kDirectionsBufferSize, 'x');
    for (const RecipeNode* n = s.RecipeList; n; n = n->Next) {
        ReadTextBlock(s.CurrentCategory->Rec.DataFile, n->Rec, ingredients.data(), directions.data());
        FUZZ_CHECK(strnlen(ingredients.data(), ingredients.size()) <= kMaxIngredientsLen);
        FUZZ_CHECK(strnlen(directions.data(), directions.size()) <= kMaxDirectionsLen);
        // The ingredient search reads the ingredients alone.
        ReadTextBlock(s.CurrentCategory->Rec.DataFile, n->Rec, ingredients.data(), nullptr);
        FUZZ_CHECK(strnlen(ingredients.data(), ingredients.size()) <= kMaxIngredientsLen);
    }
}

bool OwnsItsFiles(const CategoryNode* category) {
    if (!CategoryFilesUsable(category->Rec)) return false;
    if (IsLink(StorePath(FieldText(category->Rec.IndexFile))) || IsLink(StorePath(FieldText(category->Rec.DataFile))))
        return false;
    const std::string index = Folded(FieldText(category->Rec.IndexFile));
    const std::string data = Folded(FieldText(category->Rec.DataFile));
    if (index == data) return false;
    for (const CategoryNode* n = Store().CategoryList; n; n = n->Next) {
        if (n == category) continue;
        for (const std::string& other : {Folded(FieldText(n->Rec.IndexFile)), Folded(FieldText(n->Rec.DataFile))})
            if (other == index || other == data) return false;
    }
    return true;
}

void CheckCompacted(bool inListOrder) {
    const StoreState& s = Store();
    const std::string data = ReadFile(StorePath(FieldText(s.CurrentCategory->Rec.DataFile)));
    const std::string index = ReadFile(StorePath(FieldText(s.CurrentCategory->Rec.IndexFile)));
    std::string records;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> blocks;  // offset, length
    for (const RecipeNode* n = s.RecipeList; n; n = n->Next) {
        blocks.emplace_back(n->Rec.TextOffset, std::uint64_t{n->Rec.IngredientsLen} + n->Rec.DirectionsLen);
        records.append(reinterpret_cast<const char*>(&n->Rec), sizeof n->Rec);
    }
    if (!inListOrder) std::sort(blocks.begin(), blocks.end());
    std::uint64_t offset = 0;
    for (const auto& [at, length] : blocks) {
        FUZZ_CHECK(at == offset);
        offset += length;
    }
    FUZZ_CHECK(data.size() == offset);
    FUZZ_CHECK(index == records);
}

bool SelectAndRead() {
    SortedNames titles;
    const RecipeLoadResult result = LoadRecipeIndex([&](const char* title) { return titles.Add(title); });
    if (result != RecipeLoadResult::Ok) {
        FUZZ_CHECK(Store().RecipeNodes == 0);
        return false;
    }
    CheckRecipeList();
    FUZZ_CHECK(titles.Size() == Store().RecipeNodes);
    ReadEveryRecipe();
    return true;
}

int SortedRecipePosition(const char* title, const RecipeNode* skip) {
    const std::string folded = Folded(title);
    int position = 0;
    for (const RecipeNode* n = Store().RecipeList; n; n = n->Next) {
        if (n == skip) continue;
        if (Folded(FieldText(n->Rec.Title)) > folded) break;
        ++position;
    }
    return position;
}

}  // namespace fuzz
