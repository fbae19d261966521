// SPDX-License-Identifier: MIT
#pragma once
// The process-wide state of the store, kept in one object so that each test can start afresh.
// Member names are the program's own: Store().CategoryList, Store().CurrentRecipe, ...
#include <cstdint>
#include <string>
#include <vector>

#include "store/limits.h"
#include "store/node_list.h"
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

    // Names of the categories whose data file start-up found gone, with a compaction's new data file
    // there that does not hold all their recipes: both are kept as they are, and the category cannot
    // be opened.
    std::vector<std::string> UnrecoveredCategories;
    // Start-up could not read every category of "category.idx": writing it back would drop the rest.
    bool CategoryIndexIncomplete = false;

    char IngredientsBuffer[kIngredientsBufferSize] = {};
    char DirectionsBuffer[kDirectionsBufferSize] = {};

    // Bookkeeping that keeps appending constant-time; not part of any file.
    CategoryNode* CategoryTail = nullptr;
    std::uint32_t CategoryNodes = 0;
    // The nodes of CategoryList as it was read at start-up, in one piece.
    NodeBlock CategoryBlock;
    RecipeNode* RecipeTail = nullptr;
    std::uint32_t RecipeNodes = 0;
    // The nodes of RecipeList as it was read from its index, in one piece.
    NodeBlock RecipeBlock;
};

StoreState& Store();

// Releases both lists and starts a fresh state working in `dataDir`.
void ResetStore(const std::string& dataDir = std::string());
