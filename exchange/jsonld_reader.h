// SPDX-License-Identifier: MIT
#pragma once
// schema.org Recipe objects in JSON-LD: ".json" files and saved web pages with
// <script type="application/ld+json"> blocks, read with our own JSON parser (json_parser.h).
#include <string_view>
#include <vector>

#include "exchange/json_parser.h"
#include "exchange/source_recipe.h"

namespace exchange {

// The limits of the JSON it reads are kMaxJsonDepth and kMaxJsonNodes (json_parser.h); a top-level
// array is read one element at a time, so its length does not count.
std::vector<SourceRecipe> ReadJsonLd(std::string_view bytes, const TextDecoder& decode);
bool LooksLikeJsonLd(std::string_view head);

} // namespace exchange
