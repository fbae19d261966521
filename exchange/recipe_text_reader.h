// SPDX-License-Identifier: MIT
#pragma once
// The program's own recipe text file, one recipe a file: the title, a blank line, the ingredients,
// a blank line, the directions. CR LF or LF line ends.
#include <string_view>
#include <vector>

#include "exchange/source_recipe.h"

namespace exchange {

std::vector<SourceRecipe> ReadRecipeText(std::string_view bytes, const TextDecoder& decode);
bool LooksLikeRecipeText(std::string_view head);

} // namespace exchange
