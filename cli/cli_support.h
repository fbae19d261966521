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
