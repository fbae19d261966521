// SPDX-License-Identifier: MIT
#pragma once
// The current category's recipes: its index file, its data file and the in-memory RecipeList.
#include <cstdint>
#include <functional>

#include "store/records.h"
#include "store/list_control.h"

// A zeroed node that becomes node number `position` (0 <= position <= nodes); null when memory is exhausted.
RecipeNode* InsertRecipe(int position);
// A zeroed node linked behind the last one; null when memory is exhausted.
RecipeNode* AppendRecipe();
// The node at `position`; a negative position gives the head.
RecipeNode* GetRecipe(int position);
int RecipePosition(const RecipeNode* node);
// Takes the node at `from` out and links it in again as node number `to` (counted without it).
void MoveRecipe(int from, int to);

// Removes the text block of the recipe at `position` from the data file by compaction and releases the
// node. 0 on success; 1 on failure, with the list and the files as they were. The compacted data file
// and the index holding the new offsets replace the old ones together (see recovery.h), so the index on
// disk always matches the data file. RecipeCount, CurrentRecipe and the flags are the caller's.
int DeleteRecipe(int position);

// Replaces the texts of the recipe at `position`: the old block leaves the data file by compaction and
// the new texts are appended at its end, all in one replacement of both files. The node gets `title`,
// the new offset and lengths and becomes node number `newPosition` (counted without it). Returns the
// node, or null on failure with the list and the files as they were.
RecipeNode* ReplaceRecipeText(int position, int newPosition, const char* title, const char* ingredients,
                              std::uint16_t ingredientsLen, const char* directions,
                              std::uint16_t directionsLen);

// When `write` is 1 writes the current category's index from RecipeList; then releases the list and
// clears RecipeList and CurrentRecipe.
void SaveRecipeIndex(int write);
// Writes the current category's index from RecipeList now, keeping the list.
bool WriteRecipeIndexNow();

enum class RecipeLoadResult {
    Ok,
    CannotOpen,
    NoMemory,
    TooManyRecipes,  // the index holds more records than RecipeCount can count; the files are left alone
};

// Reads the current category's index into RecipeList (which must be empty). `place` adds a title to the
// recipe list control and returns the position the control gave it; the node is linked there. When the
// file holds another number of whole records than RecipeCount, the file wins (CategoriesChanged is set).
// On NoMemory the list is left empty.
RecipeLoadResult LoadRecipeIndex(const std::function<int(const char* title)>& place);
// The same for a sorted list control, in O(n log n): the nodes are linked in the order the control gives
// titles added one at a time (a stable sort by its comparison, ties in file order), and the control is
// filled with all of them at once. On NoMemory the list and the control are left empty.
RecipeLoadResult LoadRecipeIndex(const ListControl& list);

// Appends a text block to a data file of the store ("r+b", at its end) and makes it durable.
// `offset` receives where the block starts. False when the file cannot be opened or written.
bool AppendTextBlock(const char* dataFile, const char* ingredients, std::uint16_t ingredientsLen,
                     const char* directions, std::uint16_t directionsLen, std::uint32_t* offset);

// Reads a recipe's texts from a data file of the store into zeroed buffers of 2048 and 4096 bytes (the
// directions only when `directions` is not null). Lengths are cut to the buffers; a block reaching past
// the end of the file reads as far as it goes. False when the file cannot be opened or a read fails.
bool ReadTextBlock(const char* dataFile, const RecipeRec& rec, char* ingredients, char* directions);
// The same on a data file given by its full path (search results, exports).
bool ReadTextBlockAt(const std::string& path, const RecipeRec& rec, char* ingredients, char* directions);
