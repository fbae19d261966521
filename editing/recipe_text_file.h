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

#include "exchange/recipe_text_blocks.h"
#include "store/limits.h"

// The splitting is the import's too, so that both store the same bytes.
using exchange::kTitleBlockBytes;
using exchange::RecipeTextBlocks;
using exchange::SplitRecipeText;

// The bytes of a text file that are read at most; a recipe's three fields hold a few kilobytes.
inline constexpr std::size_t kTextFileReadLimit = 1024 * 1024;

enum class TextFileEncoding { Windows1252, Utf8 };

// The strict rule: a byte-order mark, or well-formed UTF-8 with at least one multi-byte character
// whose characters are all assigned and none a C1 control, is UTF-8; anything else is Windows-1252
// (where UTF-8's lead and trail bytes are letters and signs such as "×½"). `cut` says the bytes end
// where reading stopped, so a character cut in two there does not decide.
TextFileEncoding DetectEncoding(std::string_view raw, bool cut = false);

// The file's bytes as the program's text; UTF-8 characters as the import stores them.
std::string ToProgramText(std::string_view raw, bool cut = false);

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

using exchange::FitWholeLines;

// Opens a regular file for reading without ever waiting in the open; otherwise -1, and the problem
// and its errno are set (they are left alone on success).
int OpenTextFile(const std::string& hostPath, TextFileProblem& problem, int& error);
// Reads on from an open descriptor until `out` holds `limit` bytes or the file ends; false (errno
// set) on a read error, with what was read before it in `out`.
bool ReadTextFileBytes(int fd, std::size_t limit, std::string& out);

// Reads and splits the file at a host path.
RecipeTextFile ReadRecipeTextFile(const std::string& hostPath);
