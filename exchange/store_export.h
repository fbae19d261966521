// SPDX-License-Identifier: MIT
#pragma once
// Reading the open store's categories for export and listing, and writing an export file.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "exchange/mealmaster.h"
#include "store/records.h"

namespace exchange {

enum class ExportFormat { MealMaster, Json };

// Calls `recipe` for each recipe of the category, in the store's order, with its texts as the
// program reads them. False when its files cannot be read.
bool ForEachRecipe(const CategoryRec& category, const std::function<void(const StoreRecipeText&)>& recipe);

struct ExportResult {
    bool ok = false;
    std::string error;
    std::size_t categories = 0, recipes = 0;
    bool cancelled = false;  // the progress function ended it; nothing was written
};

// Told the number of recipes written so far after each recipe; false ends the export there.
using ExportProgress = std::function<bool(std::size_t recipes)>;

// Writes the categories named (Windows-1252; all when empty) to `outPath`: into a temporary file
// beside it that reaches the medium and then takes its name, so a failed export leaves no half file.
ExportResult ExportStore(const std::string& outPath, ExportFormat format, const std::vector<std::string>& names,
                         const ExportProgress& progress = {});
// The same for these categories of CategoryList, in the store's order whatever their order here (two
// categories of one name are told apart, as a list of names cannot).
ExportResult ExportCategories(const std::string& outPath, ExportFormat format,
                              const std::vector<const CategoryNode*>& categories, const ExportProgress& progress = {});

} // namespace exchange

namespace exchange {

// Reads "category.idx" of the store in `dataDir` into CategoryList without writing anything and
// without the recovery of interrupted writes (which belongs to whoever writes the store): counts
// are taken from the index files as the program's start would. False when there is no readable
// "category.idx".
bool OpenStoreReadOnly(const std::string& dataDir);

} // namespace exchange
