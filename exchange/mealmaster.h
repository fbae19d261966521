// SPDX-License-Identifier: MIT
#pragma once
// Meal-Master text files: any number of recipes between "-----"/"MMMMM" heads and end lines, with
// anything between them ignored.
//
// A file that Zestory exported starts with the line kMealMasterDeclaration (other lines, such as a
// mail's header, may come to stand before it). It is Windows-1252 whatever the decoder says, and
// its texts are written so that they come back byte for byte: a "~" with two hex digits stands for
// that byte (control bytes, "~" itself, a leading "-" of an ingredient, a comma in a category), and
// a "~" that ends a line after a blank stands for nothing (it keeps trailing blanks of head lines,
// and lines of blanks, from looking blank). Such a file is laid out as other programs expect the
// format: a Servings or Yield head line; one column of ingredients, an amount (and a unit code) in
// their columns when the line starts with them, the text from column 12 and at most 28 columns
// wide, going on in "-" lines that join it with a blank (a piece cut inside a word ends in "~" and
// joins without one; a trailing blank is the join to an empty last one); an empty ingredient line
// is a line of two blanks, and the blank line after the ingredients is a single blank when they end
// with a line end; then the directions, indented by two and wrapped at 79 columns: a line ending in
// a blank goes on in the next (or ends there when the next is empty), one ending in "~" after
// anything but a blank is a word cut in two.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/source_recipe.h"

namespace exchange {

inline constexpr std::string_view kMealMasterDeclaration =
    "Zestory export, Windows-1252 (~XX: the byte XX; a ~ ending a line: nothing)";

std::vector<SourceRecipe> ReadMealMaster(std::string_view bytes, const TextDecoder& decode);
bool LooksLikeMealMaster(std::string_view head);

// One piece of a larger file, cut at the start of a head line; `declared`: the file began with
// kMealMasterDeclaration.
std::vector<SourceRecipe> ReadMealMasterPart(std::string_view bytes, const TextDecoder& decode, bool declared);
// Whether a line of the file before its first recipe is kMealMasterDeclaration.
bool HasMealMasterDeclaration(std::string_view head);
// Whether a line (without its line end) opens a recipe.
bool IsMealMasterHead(std::string_view line);

// One category's recipes in the store's bytes (Windows-1252, CR LF), written as Meal-Master.
struct StoreRecipeText {
    std::string_view title;
    std::string_view ingredients;
    std::string_view directions;
};
// The line that starts an exported file (with its CR LF and a blank line).
std::string MealMasterFileStart();
// Appends one recipe of `category` to `out`.
void AppendMealMasterRecipe(std::string& out, std::string_view category, const StoreRecipeText& recipe);

} // namespace exchange
