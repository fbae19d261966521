// SPDX-License-Identifier: MIT
#pragma once
// The printout as text appended to a file: the title, an empty line, the ingredients, the
// directions and an empty line, in UTF-8 with the platform's line end (LF) throughout, as the
// desktop's other text files are.
#include <string>

enum class TextFileResult { Written, CannotOpen, CannotWrite };

// The host path of a typed print file name (Windows-1252): a name without a directory lies in the
// data directory, and so does any relative path, as it did when the data directory was current.
std::string PrintFilePath(const char* typedName);

// The bytes appended for one recipe (UTF-8); the stored CR LF line ends become LF.
std::string RecipeText(const char* title, const char* ingredients, const char* directions);

// Appends the recipe to the named file, creating it when missing.
TextFileResult AppendRecipeText(const char* typedName, const char* title, const char* ingredients,
                                const char* directions);
