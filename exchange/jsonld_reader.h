// SPDX-License-Identifier: MIT
#pragma once
// schema.org Recipe objects in JSON-LD: ".json" files and saved web pages with
// <script type="application/ld+json"> blocks. The JSON parser is our own: it bounds nesting and
// size, tolerates the raw line ends pages put into strings, and keeps what it read before an error.
#include <cstddef>
#include <string_view>
#include <vector>

#include "exchange/source_recipe.h"

namespace exchange {

// Deeper JSON is refused as malformed (nothing in a recipe comes near it); so is a single JSON value
// of more than this many parts (a top-level array is read one element at a time).
inline constexpr std::size_t kMaxJsonDepth = 200;
inline constexpr std::size_t kMaxJsonNodes = 1'000'000;

std::vector<SourceRecipe> ReadJsonLd(std::string_view bytes, const TextDecoder& decode);
bool LooksLikeJsonLd(std::string_view head);

} // namespace exchange
