// SPDX-License-Identifier: MIT
#pragma once
// A recipe of another program made into one of the store: Windows-1252 texts with CR LF lines,
// within the store's limits, in one category.
#include <cstddef>
#include <optional>
#include <string>

#include "exchange/source_recipe.h"

namespace exchange {

inline constexpr const char* kDefaultCategory = "Imported";

struct MappedRecipe {
    std::string category;     // Windows-1252
    std::string title;        // Windows-1252
    std::string ingredients;  // Windows-1252, CR LF between lines
    std::string directions;   // Windows-1252, CR LF between lines
    std::size_t replaced = 0; // characters the code page could not hold
    // Lines of the head before the directions that were shortened or left out so that the
    // directions fit their limit.
    std::size_t extrasShortened = 0, extrasLeftOut = 0;
    std::string problem;      // not empty: the recipe does not fit the store (why)
};

// The category is `category` when given (UTF-8), else the recipe's first category, else
// "Imported". The other categories and every extra become leading lines of the directions
// ("Label: value"), then a blank line. Where these lines would push directions that fit on their own
// over the limit, they give way: the longest are shortened to one length (ending in "..."), and left
// out when too little of them would be left. The recipe's own texts are never cut: a recipe over a
// limit gets a problem.
MappedRecipe MapRecipe(const SourceRecipe& source, const std::optional<std::string>& category);

} // namespace exchange
