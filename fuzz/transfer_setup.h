#pragma once
// The directories of the transfer targets: a small store in data/ (one category "Soups" with one
// recipe, so fresh names collide with names in use), the export directory export/ filled from the
// input, and out/ standing for every other place, which nothing may touch.
#include <string>

#include "fuzz/fuzz_support.h"

namespace fuzz {

struct TransferDirs {
    explicit TransferDirs(const TempDir& temp);
    std::string data;
    std::string exportDir;
    std::string out;
};

// Loads the store in data/ through the sorted list control `names`; the first category becomes current.
void LoadTransferStore(const std::string& data, SortedNames& names);

}  // namespace fuzz
