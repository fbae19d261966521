// SPDX-License-Identifier: MIT
#pragma once
// schema.org Recipe objects in JSON (UTF-8), one array for a whole export.
#include <string>
#include <string_view>

#include "exchange/mealmaster.h"

namespace exchange {

// A JSON string literal of UTF-8 text.
void AppendJsonString(std::string& out, std::string_view utf8);

// Appends one Recipe object of `category` (store bytes: Windows-1252, CR LF) to `out`; `first`:
// no comma before it.
void AppendJsonRecipe(std::string& out, std::string_view category, const StoreRecipeText& recipe, bool first);

inline constexpr std::string_view kJsonArrayStart = "[\n";
inline constexpr std::string_view kJsonArrayEnd = "\n]\n";

} // namespace exchange
