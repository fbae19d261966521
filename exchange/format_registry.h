// SPDX-License-Identifier: MIT
#pragma once
// The formats the import knows, tried in order on the first 64 KiB of a file's content.
#include <cstddef>
#include <string_view>
#include <vector>

#include "exchange/source_recipe.h"

namespace exchange {

inline constexpr std::size_t kFormatHeadBytes = 64 * 1024;

struct InputFormat {
    const char* name;
    bool (*looksLike)(std::string_view head);
    std::vector<SourceRecipe> (*read)(std::string_view bytes, const TextDecoder& decode);
    // Meal-Master files may be read piece by piece, cut at a recipe's head line.
    bool pieceByPiece;
    // The program's own text file: "auto" reads it as "Load Recipe From Text File" does, UTF-8 by
    // the strict rule and otherwise the store's own Windows-1252, never a DOS code page.
    bool storeCodePage = false;
};

const std::vector<InputFormat>& InputFormats();
// The first format whose test accepts the head; null when none does.
const InputFormat* FormatOf(std::string_view head);

} // namespace exchange
