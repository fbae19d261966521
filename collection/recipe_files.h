// SPDX-License-Identifier: MIT
#pragma once
// What the windows show of recipe files before and after an import: each file as the import reads
// it, the recipes it rejected, and the texts of both as the dialogs show them.
#include <cstddef>
#include <string>
#include <vector>

#include "exchange/import_files.h"

class TWindow;

struct FoundFile {
    exchange::FileReport Report;  // format, code page, or why it cannot be read
    std::size_t Recipes = 0;      // the recipes the import would meet in it
};

// Reads the files named (folders walked as the import walks them) exactly as the import will,
// writing nothing, behind the progress window, and appends each one not already in `found`.
// False when the progress window's Cancel ended it (what was read before stays appended).
bool ScanRecipeFiles(TWindow* owner, const std::vector<std::string>& paths, std::vector<FoundFile>& found);

// Host bytes (UTF-8 file names) as the windows show them (Windows-1252).
std::string ShownPath(const std::string& path);
// Where each path is shown from: the folder all of them lie in, with its separator.
std::string CommonFolder(const std::vector<std::string>& paths);

// The file dialog's questions of the import and export.
struct FileChoice;
FileChoice RecipeFilesChoice(bool folder);
