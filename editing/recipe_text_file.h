// SPDX-License-Identifier: MIT
#pragma once
// Recipe text files for "Load Recipe From Text File": the title, a blank line, the ingredients, a
// blank line, the directions. Files as people have them today are taken too: LF or CR LF line ends,
// UTF-8 (with or without a byte-order mark) or Windows-1252. They are first made into the program's
// text (Windows-1252, CR LF), then split exactly as the program always split them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "store/limits.h"

// How much of the program's text each block looks at.
inline constexpr std::size_t kTitleBlockBytes = 256;
inline constexpr std::size_t kIngredientsBlockBytes = kIngredientsBufferSize;
inline constexpr std::size_t kDirectionsBlockBytes = kDirectionsBufferSize;

// What the file gives each field. A title or ingredients block without its blank line leaves its
// field as it was (no value); the directions always take what was read.
struct RecipeTextBlocks {
    std::optional<std::string> Title;
    std::optional<std::string> Ingredients;
    std::string Directions;
};

// The file's bytes as the program's text. `cut` says the bytes end where reading stopped, so a
// character cut in two there does not make the file look like something other than UTF-8.
std::string ToProgramText(std::string_view raw, bool cut = false);

// Splits the program's text into the three blocks.
RecipeTextBlocks SplitRecipeText(std::string_view text);

// Reads and splits the file at a host path; no value when it cannot be opened.
std::optional<RecipeTextBlocks> ReadRecipeTextFile(const std::string& hostPath);
