// SPDX-License-Identifier: MIT
#pragma once
// "category.idx" and the in-memory CategoryList.
#include <functional>

#include "store/records.h"
#include "store/list_control.h"

// A zeroed node linked behind the last one; null when memory is exhausted (list unchanged).
CategoryNode* AppendCategory();
// A zeroed node that becomes node number `position` (0 <= position <= nodes); null when memory is exhausted.
CategoryNode* InsertCategory(int position);
// Unlinks and releases the node at `position`; files, CategoryCount and CurrentCategory are not touched.
void RemoveCategory(int position);
// The node at `position` (walks from the nearer end).
CategoryNode* GetCategory(int position);
// Position of a node in the list, -1 when it is not in it.
int CategoryPosition(const CategoryNode* node);

// Writes "category.idx" (CategoryCount records from the head) and, when that worked, releases the list.
// Used at exit.
void SaveCategoryIndex();
// Writes "category.idx" now and keeps the list: every command that changes categories or counts ends with it.
// Refused (false) after a start-up that could not read every category.
bool WriteCategoryIndexNow();

enum class CategoryLoadResult {
    Ok,
    CannotCreate,  // "category.idx" was missing and could not be created
    CannotOpen,    // it exists but cannot be opened for reading and writing
    NoMemory,      // a node could not be had; CategoryCount holds the nodes that exist
};

// Start-up reading of "category.idx" (created as an empty store when missing). `place` adds a name to the
// category list control and returns the position where the control put it; the node is linked there, so
// node k and list position k name the same category whatever the order of the file. Counts that the files
// contradict are corrected from the files (CategoriesChanged is then set).
// Categories whose data file is gone with a compacted copy there that does not fit their index are
// named in Store().UnrecoveredCategories.
CategoryLoadResult LoadCategoryIndex(const std::function<int(const char* name)>& place);
// The same for a sorted list control, in O(n log n): the nodes are linked in the order the control gives
// names added one at a time (a stable sort by its comparison, ties in file order), and the control is
// filled with all of them at once.
CategoryLoadResult LoadCategoryIndex(const ListControl& list);

// Tests: the start-up reading gets this many category nodes, and no more; -1 lifts the limit.
void FailCategoryNodeAllocationForTesting(int after);

// Number of whole 128-byte records in a recipe index file, capped at what RecipeCount can hold;
// -1 when the file does not exist or its name is not a bare one.
long RecipeRecordsOnDisk(const CategoryRec& rec);
