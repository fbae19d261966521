// SPDX-License-Identifier: MIT
#pragma once
// Reading a recipe's texts for a transfer. As the store reads them (zeroed buffers of 2048 and 4096
// bytes, lengths cut to the buffers, a block reaching past the end of the file read as far as it
// goes), but a read that fails is reported, so a transfer never passes on texts it did not get.
#include <string>

#include "store/records.h"

bool ReadTextBlockChecked(const std::string& path, const RecipeRec& rec, char* ingredients, char* directions);
