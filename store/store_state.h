// SPDX-License-Identifier: MIT
#pragma once
// The process-wide state of the store, kept in one object so that each test can start afresh.
// Member names are the program's own: Store().CategoryList, Store().CurrentRecipe, ...
#include <cstdint>
#include <string>

#include "store/limits.h"
#include "store/records.h"

struct StoreState {
    // Directory holding "category.idx" and every category's files; empty means the current directory.
    std::string DataDir;

    CategoryNode* CategoryList = nullptr;
    std::uint16_t CategoryCount = 0;
    CategoryNode* CurrentCategory = nullptr;
    int CategoriesChanged = 0;

    RecipeNode* RecipeList = nullptr;
    RecipeNode* CurrentRecipe = nullptr;
    int RecipesChanged = 0;

    char IngredientsBuffer[kIngredientsBufferSize] = {};
    char DirectionsBuffer[kDirectionsBufferSize] = {};

    // Bookkeeping that keeps appending constant-time; not part of any file.
    CategoryNode* CategoryTail = nullptr;
    std::uint32_t CategoryNodes = 0;
    RecipeNode* RecipeTail = nullptr;
    std::uint32_t RecipeNodes = 0;
};

StoreState& Store();

// Releases both lists and starts a fresh state working in `dataDir`.
void ResetStore(const std::string& dataDir = std::string());
