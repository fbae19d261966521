// SPDX-License-Identifier: MIT
#include "store/store_state.h"

namespace {
StoreState g_store;

template <typename Node>
void ReleaseChain(Node* node) {
    while (node) {
        Node* next = node->Next;
        delete node;
        node = next;
    }
}
}  // namespace

StoreState& Store() { return g_store; }

void ResetStore(const std::string& dataDir) {
    ReleaseChain(g_store.CategoryList);
    ReleaseChain(g_store.RecipeList);
    g_store = StoreState();
    g_store.DataDir = dataDir;
}
