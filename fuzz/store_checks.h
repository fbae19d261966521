// SPDX-License-Identifier: MIT
#pragma once
// Checks of the store's promises after reading hostile files, shared by the store's fuzz targets.
#include <string>

#include "store/store.h"

namespace fuzz {

// Both lists are whole: as many nodes as counted, links agreeing in both directions, strings ending
// inside their fields.
void CheckCategoryList();
void CheckRecipeList();

// Reads every recipe of the current category into buffers of exactly the program's sizes, with and
// without the directions, and checks both come back as strings inside them.
void ReadEveryRecipe();

// Whether the category's two files are its own: usable names, not the same file, named by no other
// category, and neither of them a link. Only then can its files be held to what a compaction promises.
bool OwnsItsFiles(const CategoryNode* category);

// After a compaction of the current category: its data file holds exactly the blocks of the list, packed
// from offset 0 without gaps (in list order after a deletion; a replaced recipe's new block comes
// last), and its index file holds exactly the list's records.
void CheckCompacted(bool inListOrder);

// Loads the current category's recipes as the main window does (checked against a stable sort of the
// file's records by the list box's order, then released), then through a sorted list control one title
// at a time, checks them and reads them all. False when the index cannot be read.
bool SelectAndRead();

// Where the recipe list control puts `title` among the current recipes other than `skip`, with the list
// in the control's order (as the commands compute the position they pass on).
int SortedRecipePosition(const char* title, const RecipeNode* skip = nullptr);

}  // namespace fuzz
