// SPDX-License-Identifier: MIT
#pragma once
// The file typed for "Load Recipe From Text File": the program's own recipe text file, or any file
// the import reads (Meal-Master, MasterCook, schema.org JSON-LD), told apart by their content as the
// import tells them. What no other reader claims is taken as the program's own recipe text, so that
// any plain text still loads as it always did; only an empty file and one that is plainly not text
// say that they hold no recipe.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "editing/recipe_text_file.h"
#include "exchange/source_recipe.h"

struct RecipeFile {
    TextFileProblem Problem = TextFileProblem::None;
    int Error = 0;  // errno of the failure
    // The import's name of the format; null for the program's own recipe text file.
    const char* Format = nullptr;
    RecipeTextBlocks Blocks;  // the program's own recipe text file
    // Another format's recipes that were read whole, in the file's order.
    std::vector<exchange::SourceRecipe> Recipes;
    // How many recipes of the file its reader could not make sense of, and why the first could not.
    std::size_t Unreadable = 0;
    std::string FirstProblem;
    // Not empty: the file gives no recipe, and this says why.
    std::string NoRecipe;
};

// Reads the file at a host path: the program's recipe text file up to kTextFileReadLimit bytes,
// another format whole (up to the import's limit for a file read whole).
RecipeFile ReadRecipeFile(const std::string& hostPath);

// One recipe of another format as the editor's fields take it: mapped as the import maps a recipe
// that ends up in `category` (Windows-1252), each text cut to its field at its last whole line that
// fits.
struct FittedRecipe {
    std::string Title;        // Windows-1252, at most 119 characters
    std::string Ingredients;  // Windows-1252, CR LF, at most 2047 characters
    std::string Directions;   // Windows-1252, CR LF, at most 4095 characters
    std::size_t TitleLeftOut = 0;
    std::size_t IngredientsLeftOut = 0;
    std::size_t DirectionsLeftOut = 0;
    std::size_t Replaced = 0;  // characters the code page could not hold
};

FittedRecipe FitRecipe(const exchange::SourceRecipe& recipe, const std::string& category);

// The title a recipe is listed by, in Windows-1252.
std::string ListedTitle(const exchange::SourceRecipe& recipe);
