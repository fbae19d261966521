#pragma once
// The records of an export as the lists and the loads use them: only whole records, at most as many
// as the count says, every string field terminated within its field.
#include <string>
#include <vector>

#include "store/records.h"

// False when the file is not a plain file or cannot be read; out is then empty.
bool ReadExportedCategories(const std::string& path, std::vector<CategoryRec>& out);
bool ReadExportedRecipes(const std::string& path, std::vector<RecipeRec>& out);
