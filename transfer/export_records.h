// SPDX-License-Identifier: MIT
#pragma once
// The records of an export as the lists and the loads use them: only whole records, at most as many
// as the count says, every string field terminated within its field.
#include <string>
#include <vector>

#include "store/records.h"

// False when the file is not a plain file or cannot be read; out is then empty.
bool ReadExportedCategories(const std::string& path, std::vector<CategoryRec>& out);
bool ReadExportedRecipes(const std::string& path, std::vector<RecipeRec>& out);

// Copies a file named by an exported record out of the export directory. The name must be a bare
// name of a plain file there: an export from elsewhere must not reach any other file.
bool CopyFromExport(const std::string& dir, const std::string& name, const std::string& target);

enum class ImportedFiles { Copied, IndexNotCopied, DataNotCopied };

// Copies the two files of an exported category from `dir` into the data directory under fresh names,
// made from its name as for a new category. On Copied, `local` is the record the category list takes:
// the name, the two local names and the recipe count the copied index bears out. Otherwise nothing
// is left in the data directory.
ImportedFiles ImportCategoryFiles(const std::string& dir, const CategoryRec& exported, CategoryRec& local);
