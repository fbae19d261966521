// SPDX-License-Identifier: MIT
#pragma once
// Writes the sample collection as a store, through the store's own operations, so that the files are
// exactly what the program itself would have written.
#include <optional>
#include <string>
#include <string_view>

#include "tools/sample_recipes.h"

enum class SampleStoreResult {
    Written,
    AlreadyThere,  // the directory holds a "category.idx" (any letter case): nothing was touched
    Failed,
};

// Which store the collection may go into.
enum class SampleInto {
    NoStore,     // only a directory without "category.idx" (make run: a store emptied by hand stays empty)
    EmptyStore,  // also one whose "category.idx" holds no category (a new collection the program just opened)
};

// Creates `dataDir` (and its parents) when missing and writes the collection into it, unless it already
// holds a store (see SampleInto). On failure `error` says what went wrong and the directory is as it
// was. Uses and then resets the process's Store().
SampleStoreResult WriteSampleStore(const std::string& dataDir, const std::vector<SampleCategory>& collection,
                                   std::string* error, SampleInto into = SampleInto::NoStore);

// UTF-8 with LF line ends to Windows-1252 with CR LF. Empty when the text holds a character that
// Windows-1252 cannot hold (only the Latin-1 range is taken) or is not valid UTF-8.
std::optional<std::string> StoreText(std::string_view utf8);
