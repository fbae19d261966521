// SPDX-License-Identifier: MIT
#pragma once
// The file of rejected recipes that an import can write: each one as it stood in its file, after a
// line that names the file and the reason, so that it can be mended and imported again.
#include <string>

#include "exchange/source_recipe.h"

namespace exchange {

// One entry: "Rejected from PATH: REASON" CR LF, the recipe's own bytes (ended by a line end), a blank line.
std::string RejectEntry(const std::string& path, const SourceRecipe& recipe, const std::string& reason);

} // namespace exchange
