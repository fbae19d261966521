// SPDX-License-Identifier: MIT
#pragma once
// Export directories as the user types them, and the fixed names of the files in them.
#include <string>

// The exported category index of a directory typed with a closing separator...
inline constexpr const char* kExportIndexAfterSeparator = "category.idx";
// ...and typed without one. The misspelling is the name exports made by other copies carry.
inline constexpr const char* kExportIndexWithoutSeparator = "catgeory.idx";
inline constexpr const char* kRecipeExportIndex = "recipe.idx";
inline constexpr const char* kRecipeExportData = "recipe.rcp";

// The host directory a typed path names. A relative path is relative to the data directory, which
// was the current directory of the program whose exports these are.
std::string TypedDirectory(const char* typed);

// Name of the exported category index, by how the path was typed (the separator rule counts either
// separator as the user typed it, before any mapping).
const char* ExportedCategoryIndexName(const char* typed);

// The exported category index a load reads: the one named by how the path was typed, else the one
// named the other way (an export typed with the other ending), each whatever its letter case on
// disk. When neither is there, the path of the first.
std::string ExportedCategoryIndexToLoad(const std::string& dir, const char* typed);

// Path of a file in an export directory, found whatever the letter case of its name on disk (files
// copied from FAT media may carry upper-case names).
std::string ExportFilePath(const std::string& dir, const std::string& name);

// Whether dir is the data directory itself. Nothing is exported there: a "recipe.idx" or
// "category.idx" in it is a file of the store, not of an export.
bool IsDataDirectory(const std::string& dir);

// What an export file's name stands for. Decided by looking at the directory entry itself, so a
// failed open is never mistaken for a missing file (which a save would create afresh), and a
// symbolic link that leads nowhere is not followed to create a file somewhere else.
enum class ExportFileState {
    Absent,    // no entry of that name
    Plain,     // a regular file (or a link to one)
    Unusable,  // a directory, pipe, device or dangling link
};
ExportFileState StateOf(const std::string& path);

// Whether path is a regular file that can be read without waiting (not a directory, pipe or device).
// followLinks false: a symbolic link does not count, so a name from an export cannot lead outside
// the directory it was found in.
bool IsPlainFile(const std::string& path, bool followLinks);

// Why a file named by an exported record could not be copied, naming it: "X is not a plain file", ...
std::string ExportFileProblem(const std::string& dir, const std::string& name);
