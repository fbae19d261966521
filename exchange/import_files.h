// SPDX-License-Identifier: MIT
#pragma once
// The import of files and folders into the open store: each file's format decided by its content,
// its text decoded as asked, every recipe mapped, imported, skipped as a duplicate or rejected.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exchange/source_recipe.h"
#include "exchange/store_import.h"
#include "exchange/text_encoding.h"

namespace exchange {

struct ImportRequest {
    std::vector<std::string> paths;       // files and folders (read recursively)
    std::optional<std::string> category;  // UTF-8
    Encoding encoding = Encoding::Auto;
    bool keepDuplicates = false;
    bool dryRun = false;
    // Files not to read even when a folder holds them (the rejects file being written, say).
    std::vector<std::string> skip;
};

struct FileReport {
    std::string path;
    const char* format = nullptr;  // null: the file was not read (see `unreadable`)
    Encoding encoding = Encoding::Auto;
    std::string unreadable;        // why the file was skipped
    std::size_t imported = 0, duplicates = 0, rejected = 0;
};

struct ImportObserver {
    // Before each file and after each piece of one: bytes of all files read so far and in all.
    std::function<void(const std::string& path, std::size_t fileIndex, std::size_t files, std::uint64_t done,
                       std::uint64_t total, std::size_t recipes)>
        progress;
    std::function<void(const FileReport&)> fileDone;
    std::function<void(const std::string& path, const SourceRecipe& recipe, const std::string& reason)> rejected;
    // Asked after each piece and file and before each category is put in place: true ends the import
    // there. The categories already in place stay whole; nothing of the others is kept.
    std::function<bool()> stop;
};

struct ImportSummary {
    std::vector<CategoryTally> categories;
    std::size_t files = 0, unreadable = 0;
    std::size_t imported = 0, duplicates = 0, rejected = 0, replaced = 0;
    std::size_t shortened = 0;  // see CategoryTally::shortened
    bool stopped = false;  // an error stopped it; `error` says which
    std::string error;
    bool cancelled = false;  // `stop` ended it
};

// Files larger than this are refused unless they can be read piece by piece.
inline constexpr std::uint64_t kMaxWholeFileBytes = 256ull << 20;
// How much of a piece-by-piece file is read before a piece is cut off.
inline constexpr std::size_t kPieceBytes = 1u << 20;

// The store must be open and locked against other writers.
ImportSummary RunImport(const ImportRequest& request, const ImportObserver& observer);

// The regular files named by `paths`, folders walked recursively in name order; what is neither a
// folder nor a regular file is listed too (and refused when read).
std::vector<std::string> CollectFiles(const std::vector<std::string>& paths);

// Whether two paths name the same existing file (links followed).
bool SameFile(const std::string& a, const std::string& b);

} // namespace exchange
