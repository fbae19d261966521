// SPDX-License-Identifier: MIT
#pragma once
// Export indexes: a 16-bit count followed by that many fixed-size records (the exported category
// index, "recipe.idx"). The files come from other installations and removable media, so the count is
// believed only as far as the file holds whole records. A writer replaces the whole file each time
// it adds a record (temporary file beside it, then rename), so on disk the count always equals the
// records that follow it, whenever the save stops.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "store/file_layer.h"
#include "store/record_bytes.h"

class CountedIndex {
public:
    explicit CountedIndex(std::size_t recordSize);

    // Reads an existing file. mode Update also proves that the file may be written (as a save
    // needs). False when it cannot be opened or read; the index is then empty.
    bool Read(const std::string& path, OpenMode mode = OpenMode::Read);

    std::size_t Count() const { return count_; }
    // Whether the file said something other than Count() whole records (a count beyond its records,
    // bytes beyond its last counted record, or no count at all).
    bool WasInexact() const { return inexact_; }
    bool IsFull() const { return count_ >= kMaxRecords; }

    template <class Rec>
    Rec RecordAs(std::size_t k) const {
        Rec rec{};
        if (kRecordBytes<Rec> == recordSize_) DecodeRecord(bytes_.data() + kCountSize + k * recordSize_, rec);
        return rec;
    }
    // Adds a record behind the others (in memory; Write puts it on disk). False when the count is full.
    template <class Rec>
    bool Append(const Rec& rec) {
        if (IsFull() || kRecordBytes<Rec> != recordSize_) return false;
        bytes_.resize(bytes_.size() + recordSize_);
        EncodeRecord(rec, bytes_.data() + bytes_.size() - recordSize_);
        SetCount(count_ + 1);
        return true;
    }

    // Replaces the file at path with the count and the records held.
    bool Write(const std::string& path) const;
    // Makes the file at path, which does not exist yet, with the count and the records held, written
    // in place and synced: with no earlier file to keep, a crash leaves it either whole or not there.
    bool Create(const std::string& path) const;

    static constexpr std::size_t kCountSize = sizeof(std::uint16_t);
    static constexpr std::size_t kMaxRecords = 65535;

private:
    void SetCount(std::size_t count);

    std::size_t recordSize_;
    std::size_t count_ = 0;
    bool inexact_ = false;
    std::vector<char> bytes_;  // the file as it will be written: count, then the records
};
