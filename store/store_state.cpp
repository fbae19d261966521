// SPDX-License-Identifier: MIT
#include "store/store_state.h"

namespace {
// Holds the one state object that Store() hands out and ResetStore renews.
StoreState g_store;
}  // namespace

StoreState& Store() { return g_store; }

void ResetStore(const std::string& dataDir) {
    NodeChain<CategoryNode>{g_store.CategoryList, g_store.CategoryTail, g_store.CategoryNodes, &g_store.CategoryBlock}
        .ReleaseAll();
    NodeChain<RecipeNode>{g_store.RecipeList, g_store.RecipeTail, g_store.RecipeNodes, &g_store.RecipeBlock}
        .ReleaseAll();
    // The chains are released first, since this assignment overwrites the pointers to their nodes.
    g_store = StoreState();
    g_store.DataDir = dataDir;
}
