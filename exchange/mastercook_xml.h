// SPDX-License-Identifier: MIT
#pragma once
// MasterCook's XML export (".mx2"): one <RcpE> element per recipe under <mx2>. The files are not
// well-formed XML (declaration out of order, raw quotes and ampersands in attributes, Windows-1252
// bytes under an ISO-8859-1 declaration, control bytes), so they are read by a tolerant scanner.
#include <string_view>
#include <vector>

#include "exchange/source_recipe.h"

namespace exchange {

std::vector<SourceRecipe> ReadMasterCookXml(std::string_view bytes, const TextDecoder& decode);
bool LooksLikeMasterCookXml(std::string_view head);

} // namespace exchange
