// SPDX-License-Identifier: MIT
#pragma once
// Recipe text files for "Load Recipe From Text File": the title, a blank line, the ingredients, a
// blank line, the directions. Files as people have them today are taken too: LF or CR LF line ends,
// UTF-8 (with or without a byte-order mark, composed or decomposed accents) or Windows-1252. They are
// first made into the program's text (Windows-1252, CR LF), then split as the program always split
// them, except that a block longer than its field is cut at its last whole line that fits instead of
// running over into the next field.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "store/limits.h"

// How much of the program's text the title block looks at.
inline constexpr std::size_t kTitleBlockBytes = 256;
// The bytes of a text file that are read at most; a recipe's three fields hold a few kilobytes.
inline constexpr std::size_t kTextFileReadLimit = 1024 * 1024;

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

enum class TextFileEncoding { Windows1252, Utf8 };

// The strict rule: a byte-order mark, or well-formed UTF-8 with at least one multi-byte character
// whose characters are all assigned and none a C1 control, is UTF-8; anything else is Windows-1252
// (where UTF-8's lead and trail bytes are letters and signs such as "×½"). `cut` says the bytes end
// where reading stopped, so a character cut in two there does not decide.
TextFileEncoding DetectEncoding(std::string_view raw, bool cut = false);

// The file's bytes as the program's text.
std::string ToProgramText(std::string_view raw, bool cut = false);

// Splits the program's text into the three blocks.
RecipeTextBlocks SplitRecipeText(std::string_view text);

enum class TextFileProblem {
    None,
    CannotOpen,  // the file is not there or may not be read
    NotRegular,  // a directory, a FIFO, a device: never opened for reading, so nothing can block
    CannotRead,  // opened, but reading failed
};

struct RecipeTextFile {
    TextFileProblem Problem = TextFileProblem::None;
    int Error = 0;  // errno of the failure
    RecipeTextBlocks Blocks;
};

// The longest start of `text` that fits `limit` and ends at a line end; without any line end within
// the limit, the first `limit` characters. Sets `leftOut` to what remains.
std::string FitWholeLines(std::string_view text, std::size_t limit, std::size_t& leftOut);

// Opens a regular file for reading without ever waiting in the open; otherwise -1, and the problem
// and its errno are set (they are left alone on success).
int OpenTextFile(const std::string& hostPath, TextFileProblem& problem, int& error);
// Reads on from an open descriptor until `out` holds `limit` bytes or the file ends; false (errno
// set) on a read error, with what was read before it in `out`.
bool ReadTextFileBytes(int fd, std::size_t limit, std::string& out);

// Reads and splits the file at a host path.
RecipeTextFile ReadRecipeTextFile(const std::string& hostPath);
