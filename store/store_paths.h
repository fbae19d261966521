#pragma once
// Where the store's files are: names in records are bare names inside the data directory.
#include <string>

inline constexpr const char* kCategoryIndexName = "category.idx";

std::string JoinPath(const std::string& dir, const std::string& name);

// A name from a record or another outside source may be used only when it is a bare file name:
// not empty, no separator, no drive, not "." or "..".
bool IsBareFileName(const std::string& name);

// The path of `name` in `dir`, found whatever the letter case of the name on disk (files from old FAT
// media carry upper-case names). When no file matches, the path with the name as given.
std::string FindInDirectory(const std::string& dir, const std::string& name);

// Path of a store file in the data directory (case-insensitive as above). Empty for a name that is not
// bare, so that opening it fails.
std::string StorePath(const std::string& name);

// The name with everything from its last "." replaced by `extension` (".tmp", ".rcp", ...).
std::string WithExtension(const std::string& name, const std::string& extension);
