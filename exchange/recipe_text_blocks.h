// SPDX-License-Identifier: MIT
#pragma once
// The program's own recipe text file split into its three blocks, as "Load Recipe From Text File"
// splits it: one implementation for the editor and the import. The text is the program's
// (Windows-1252, CR LF); a block longer than its field is cut at its last whole line that fits
// instead of running over into the next field.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// How much of the program's text the title block looks at.
inline constexpr std::size_t kTitleBlockBytes = 256;

// What the file gives each field. A title or ingredients block without its blank line leaves its
// field as it was (no value); the directions always take what was read.
struct RecipeTextBlocks {
    std::optional<std::string> Title;
    std::optional<std::string> Ingredients;
    std::string Directions;
    // Characters of a block that its field could not hold and that were left out.
    std::size_t IngredientsLeftOut = 0;
    std::size_t DirectionsLeftOut = 0;
};

// The longest start of `text` that fits `limit` and ends at a line end; without any line end within
// the limit, the first `limit` characters. Sets `leftOut` to what remains.
std::string FitWholeLines(std::string_view text, std::size_t limit, std::size_t& leftOut);

// Splits the program's text into the three blocks.
RecipeTextBlocks SplitRecipeText(std::string_view text);

// LF alone becomes CR LF; CR LF and a lone CR stay as they are.
std::string WithCrLf(std::string_view text);

// A recipe text file's UTF-8 bytes (no byte-order mark) as the program's text: each character as
// the import stores it (a decomposed accent composed, what the code page lacks replaced), LF as
// CR LF. `cut`: the bytes end where reading stopped, so a character cut in two there is dropped.
// `replaced` counts the characters the code page could not hold.
std::string Utf8RecipeTextAsProgramText(std::string_view utf8, bool cut, std::size_t* replaced = nullptr);

}  // namespace exchange
