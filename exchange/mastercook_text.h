// SPDX-License-Identifier: MIT
#pragma once
// MasterCook's text export (".mxp"): recipes, each opened by a centred "* Exported from MasterCook *"
// line, with labelled head lines, a fixed-column ingredient table, free directions and, after a line
// of spaced hyphens, notes and nutrition.
#include <string_view>
#include <vector>

#include "exchange/source_recipe.h"

namespace exchange {

std::vector<SourceRecipe> ReadMasterCookText(std::string_view bytes, const TextDecoder& decode);
bool LooksLikeMasterCookText(std::string_view head);

} // namespace exchange
