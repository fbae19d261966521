// SPDX-License-Identifier: MIT
#pragma once
// The program's own recipe text file, one recipe a file: the title, a blank line, the ingredients,
// a blank line, the directions. CR LF or LF line ends. Read as "Load Recipe From Text File" reads it
// (recipe_text_blocks.h), so that a recipe imported from it is stored with the same bytes: the
// ingredients keep their last line end (an empty last line here), the directions end where the
// editor's end. A block longer than its field is the recipe's problem, not cut.
#include <string_view>
#include <vector>

#include "exchange/source_recipe.h"

namespace exchange {

std::vector<SourceRecipe> ReadRecipeText(std::string_view bytes, const TextDecoder& decode);
bool LooksLikeRecipeText(std::string_view head);

} // namespace exchange
