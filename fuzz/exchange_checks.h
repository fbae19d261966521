// SPDX-License-Identifier: MIT
#pragma once
// The promises every reader of another program's format keeps, checked on what it returned: a
// recipe read has a title, its texts are UTF-8 without stray control characters and its one-line
// fields hold no line break; a recipe not read says why and keeps bytes for the rejects file;
// reading the same bytes twice gives the same recipes.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/source_recipe.h"

namespace fuzz {

using ExchangeReader = std::vector<exchange::SourceRecipe> (*)(std::string_view, const exchange::TextDecoder&);

// Windows-1252 to UTF-8, as an importer's decoder would give.
const exchange::TextDecoder& TestDecoder();

// Reads `bytes` twice with `read`, checks the recipes and returns them. No verbatim text is longer
// than `verbatimLimit` (0: three times the input, as decoding to UTF-8 can make it).
std::vector<exchange::SourceRecipe> CheckReader(ExchangeReader read, std::string_view bytes,
                                                std::size_t verbatimLimit = 0);

} // namespace fuzz
