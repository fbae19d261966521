// SPDX-License-Identifier: MIT
#pragma once
// Index files are replaced, never rewritten in place: the new contents go to a temporary file beside the
// old one, reach the medium, and a rename puts them in its place. A failure leaves the old file as it was.
#include <cstddef>
#include <string>

// Temporary name of a plain index write: the stem with ".new" (no category file ends so).
inline constexpr const char* kPlainWriteExtension = ".new";
// A compaction's index waiting for its data file to be renamed into place.
inline constexpr const char* kPendingIndexExtension = ".pnd";
// A compaction's new data file.
inline constexpr const char* kCompactionExtension = ".tmp";

// Writes `size` bytes to `tempPath`, syncs, renames it over `path` and syncs the directory.
bool ReplaceFileAtomically(const std::string& path, const std::string& tempPath, const void* data,
                           std::size_t size);

// Writes `size` bytes to a new file `path` and syncs it (no rename).
bool WriteWholeFile(const std::string& path, const void* data, std::size_t size);
