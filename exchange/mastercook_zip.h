// SPDX-License-Identifier: MIT
#pragma once
// MasterCook's compressed export (".mz2"): a zip archive holding an ".mx2" file. Members are stored
// or deflated; what they inflate to is capped in size and in ratio, so an archive built to explode
// (a zip bomb) is refused instead of filling memory.
#include <cstddef>
#include <string_view>
#include <vector>

#include "exchange/source_recipe.h"

namespace exchange {

// No member is inflated past this many bytes, nor past this many times its compressed size once it
// passes kZipRatioFloor: MasterCook's XML packs five to ten times.
inline constexpr std::size_t kMaxZipMemberBytes = std::size_t{128} << 20;
inline constexpr std::size_t kMaxZipRatio = 200;
inline constexpr std::size_t kZipRatioFloor = std::size_t{1} << 20;

std::vector<SourceRecipe> ReadMasterCookZip(std::string_view bytes, const TextDecoder& decode);
bool LooksLikeMasterCookZip(std::string_view head);

} // namespace exchange
