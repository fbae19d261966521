// SPDX-License-Identifier: MIT
#pragma once
// The printout as text appended to a file: the title, an empty line, the ingredients, the
// directions and an empty line, in UTF-8 with the platform's line end (LF) throughout, as the
// desktop's other text files are.
#include <string>

enum class TextFileResult { Written, CannotOpen, CannotWrite, InDataDirectory };

// The folder a print file name without a folder (or any relative one) is taken from: the folder
// last printed to in this run, at first the home folder. Host bytes.
std::string PrintFolder();
// For tests: the next run's start, printing in the home folder again.
void ForgetPrintFolder();

// The host path of a typed print file name (Windows-1252), relative ones taken from PrintFolder().
std::string PrintFilePath(const char* typedName);

// The bytes appended for one recipe (UTF-8); the stored CR LF line ends become LF.
std::string RecipeText(const char* title, const char* ingredients, const char* directions);

// Appends the recipe to the file at hostPath, creating it when missing; errno tells why it failed.
// Once written there, its folder is the one later names without a folder go to. A file in the data
// directory is never written: the collection's folder holds the collection's files only.
TextFileResult AppendRecipeText(const std::string& hostPath, const char* title, const char* ingredients,
                                const char* directions);
