// SPDX-License-Identifier: MIT
#pragma once
// The directories of the transfer targets: a small store in data/ (one category "Soups" with one
// recipe, so fresh names collide with names in use), the export directory export/ filled from the
// input, and out/ standing for every other place, which nothing may touch.
#include <cstddef>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "transfer/counted_index.h"

namespace fuzz {

struct TransferDirs {
    explicit TransferDirs(const TempDir& temp);
    std::string data;
    std::string exportDir;
    std::string out;
};

// Loads the store in data/ through the sorted list control `names`; the first category becomes current.
void LoadTransferStore(const std::string& data, SortedNames& names);

// The end of a save into an export index: one record added behind `before` others and written out.
// When that worked, the file read back holds exactly that many whole records, the new one last.
template <typename Rec>
void AppendAndCheck(CountedIndex& index, const std::string& indexPath, const Rec& rec) {
    const std::size_t before = index.Count();
    if (index.IsFull() || !index.Append(rec) || !index.Write(indexPath)) return;
    CountedIndex reread(sizeof(Rec));
    FUZZ_CHECK(reread.Read(indexPath));
    FUZZ_CHECK(reread.Count() == before + 1);
    FUZZ_CHECK(!reread.WasInexact());
    const Rec last = reread.RecordAs<Rec>(before);
    FUZZ_CHECK(std::memcmp(&last, &rec, sizeof rec) == 0);
}

}  // namespace fuzz
