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
// with the index files; a recipe whose texts run past the end of its data file (a file cut short)
// keeps what is left of them, or is taken out of the index when nothing is left, its record kept in
// "<index stem>.lost" beside the category's files; then writes "category.idx" if that changed it.
// `done` receives what was
// done; the problems that remain come from CheckStore afterwards. False when the store could not
// be opened.
bool RepairStore(const std::string& dataDir, std::vector<std::string>& done);

} // namespace exchange
