// SPDX-License-Identifier: MIT
#pragma once
// Where the store's files are: names in records are bare names inside the data directory.
#include <string>

inline constexpr const char* kCategoryIndexName = "category.idx";

std::string JoinPath(const std::string& dir, const std::string& name);

// A name from a record or another outside source may be used only when it is a bare file name:
// not empty, no separator, no drive, not "." or "..".
bool IsBareFileName(const std::string& name);

// The path of `name` in `dir`, looked up as its exact bytes, then as their UTF-8 spelling (a medium that
// takes only UTF-8 names holds it so), then whatever the letter case of either on disk (files from old
// FAT media carry upper-case names). When no file matches, the path with the name as given.
std::string FindInDirectory(const std::string& dir, const std::string& name);

// Path of a file named by a record (a category's index or data file) in the data directory, found
// case-insensitively as above. Empty, so that opening it fails, for a name that is not bare or that
// names one of the store's own files: "category.idx" or a temporary file of an interrupted write.
std::string StorePath(const std::string& name);
// Whether a record may name this file (the test of StorePath).
bool IsRecordFileName(const std::string& name);
// Whether both file names of a category record may be used; a category naming anything else is
// treated as one whose files cannot be opened.
struct CategoryRec;
bool CategoryFilesUsable(const CategoryRec& rec);
// Path of a file the store names itself (the category index, temporary files) in the data directory.
std::string DataDirPath(const std::string& name);

// The name with everything from its last "." replaced by `extension` (".tmp", ".rcp", ...).
std::string WithExtension(const std::string& name, const std::string& extension);
