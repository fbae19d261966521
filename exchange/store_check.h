// SPDX-License-Identifier: MIT
#pragma once
// Reads every file of a store and reports what breaks its rules, without writing anything.
#include <string>
#include <vector>

namespace exchange {

// One line per problem, empty for a sound store. Works on the data directory `dataDir` (it resets
// the store state to it).
std::vector<std::string> CheckStore(const std::string& dataDir);

// Lets the store's own recovery finish or undo interrupted writes and bring the counts in step
// with the index files, then writes "category.idx" if that changed it. `done` receives what was
// done; the problems that remain come from CheckStore afterwards. False when the store could not
// be opened.
bool RepairStore(const std::string& dataDir, std::vector<std::string>& done);

} // namespace exchange
