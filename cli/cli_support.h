// SPDX-License-Identifier: MIT
#pragma once
// What the commands of zestory-cli share: where the store is, the lock, the exit codes, output.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "store/store_lock.h"

namespace cli {

enum ExitCode { kExitOk = 0, kExitIncomplete = 1, kExitError = 2 };

// The data directory of the program started in `dir`: out of a companion's own directory, then
// "recipes" beneath it when that is a directory, else `dir` itself.
std::string DataDirectoryFor(const std::string& dir);

// The directory the desktop's menu entry starts Zestory in: $XDG_DATA_HOME/zestory, or
// ~/.local/share/zestory when XDG_DATA_HOME is unset, empty or relative. Empty when there is no home.
std::string DesktopCollectionDir();

// Whether Zestory started in `dir` would find a store: a "recipes" folder, or a "category.idx" in the
// data directory (any letter case).
bool HoldsStore(const std::string& dir);

// The data directory a command works on. With -C (`dirGiven`), or when the current directory holds a
// store, the one of `dir`; otherwise the desktop's collection, said on standard error. A desktop
// collection not made yet is made when `mayCreate` (as the launcher makes it); else it is said that
// there is none. Empty, the reason printed, when there is no data directory to work on.
std::string ChooseDataDirectory(const std::string& dir, bool dirGiven, bool mayCreate);

// Store bytes (Windows-1252) for the terminal (UTF-8).
std::string Shown(std::string_view storeText);

// Text from files made safe for a terminal: control characters become "?".
std::string Printable(std::string_view text);

// Takes the store's lock for `command`; on failure prints why and returns false.
bool LockStore(StoreLock& lock, const std::string& dataDir);

// Prints "zestory-cli: message" on standard error.
void Complain(const std::string& message);

using Args = std::vector<std::string>;
bool WantsHelp(const Args& args);

int ImportCommand(const std::string& dataDir, const Args& args);
int ExportCommand(const std::string& dataDir, const Args& args);
int ListCommand(const std::string& dataDir, const Args& args);
int CheckCommand(const std::string& dataDir, const Args& args);

extern const char* const kImportHelp;
extern const char* const kExportHelp;
extern const char* const kListHelp;
extern const char* const kCheckHelp;

} // namespace cli
