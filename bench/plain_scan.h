// SPDX-License-Identifier: MIT
#pragma once
// The floor for the searches: the same recipes read straight from the files (each file in one read)
// and tested with a plain case-folded compare, in the same program.
#include <cstddef>
#include <string>
#include <vector>

#include "store/records.h"

struct ScanCategory {
    std::string Name;
    std::string DataFile;
    std::string IndexPath;
    std::string DataPath;
    std::size_t Recipes = 0;
};

// The categories of "category.idx" in `dataDir`, in display order.
std::vector<ScanCategory> ReadScanCategories(const std::string& dataDir);

struct PlainHit {
    const ScanCategory* Category;
    RecipeRec Rec;
};

// Case-folded search of the ASCII letters, as the program's text test does.
bool FoldedContains(const char* text, std::size_t n, const std::string& pattern);

std::size_t PlainTitleScan(const std::vector<ScanCategory>& categories, const std::string& pattern,
                           std::vector<PlainHit>& hits);
std::size_t PlainIngredientScan(const std::vector<ScanCategory>& categories, const std::string& pattern,
                                std::vector<PlainHit>& hits);

// Reads a whole file into `bytes` (reused between calls); false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<char>& bytes);
