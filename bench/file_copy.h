// SPDX-License-Identifier: MIT
#pragma once
// The reference for compaction and export: a plain copy of a file, made durable as the store makes
// its own writes (data synced before the copy counts as done).
#include <string>

// Copies `from` to `to` through a large buffer and syncs the copy; false on any failure.
bool PlainCopy(const std::string& from, const std::string& to);
