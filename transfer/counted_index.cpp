// SPDX-License-Identifier: MIT
#include "transfer/counted_index.h"

#include <algorithm>

#include "store/atomic_write.h"
#include "store/store_paths.h"

// Keeps an index file as one byte image in bytes_, the count first and the records behind it, so
// Write and Create hand the buffer over as it stands. Read rebuilds that image from a file,
// keeping only the whole records its count covers. SetCount stores the number in count_ and in the
// two leading bytes together, so the two never differ.
CountedIndex::CountedIndex(std::size_t recordSize) : recordSize_(recordSize), bytes_(kCountSize, '\0') {}

bool CountedIndex::Read(const std::string& path, OpenMode mode) {
    count_ = 0;
    inexact_ = false;
    bytes_.assign(kCountSize, '\0');
    auto file = StoreFile::Open(path, mode);
    if (!file) return false;
    const std::int64_t size = file->Size();
    if (size < 0) return false;
    const std::size_t limit = kCountSize + kMaxRecords * recordSize_;
    // Bytes past the largest countable record are not loaded, which bounds the buffer.
    const std::size_t wanted = std::min(static_cast<std::size_t>(size), limit);
    std::vector<char> raw(wanted);
    if (wanted > 0 && file->Read(raw.data(), wanted) != wanted) return false;
    file->Close();

    std::uint16_t stated = 0;
    if (raw.size() >= kCountSize) stated = ReadLittleEndian16(raw.data());
    const std::size_t whole = raw.size() >= kCountSize ? (raw.size() - kCountSize) / recordSize_ : 0;
    count_ = std::min<std::size_t>(stated, whole);
    // Compares the real size, not the capped one. With 10-byte records, a count of 5 and 34 bytes,
    // 3 records are kept and 34 differs from 52, so the index is inexact.
    inexact_ = static_cast<std::size_t>(size) != kCountSize + std::size_t{stated} * recordSize_;
    if (count_ > 0) {
        const auto first = raw.begin() + static_cast<std::ptrdiff_t>(kCountSize);
        bytes_.insert(bytes_.end(), first, first + static_cast<std::ptrdiff_t>(count_ * recordSize_));
    }
    SetCount(count_);
    return true;
}

void CountedIndex::SetCount(std::size_t count) {
    count_ = count;
    WriteLittleEndian16(static_cast<std::uint16_t>(count_), bytes_.data());
}

bool CountedIndex::Write(const std::string& path) const {
    return ReplaceFileAtomically(path, WithExtension(path, kPlainWriteExtension), bytes_.data(), bytes_.size());
}

bool CountedIndex::Create(const std::string& path) const {
    return WriteWholeFile(path, bytes_.data(), bytes_.size());
}
