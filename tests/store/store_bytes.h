// SPDX-License-Identifier: MIT
#pragma once
// Store files built byte by byte from the file format, so that tests compare what the code writes with
// the format itself rather than with the code's own structures.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<char>;

// Field sizes of the format, spelled out here independently of the store's headers.
inline constexpr std::size_t kFormatNameBytes = 120;
inline constexpr std::size_t kFormatFileNameBytes = 16;
inline constexpr std::size_t kFormatCategoryRecordBytes = 154;
inline constexpr std::size_t kFormatRecipeRecordBytes = 128;

inline void PutLE16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
}

inline void PutLE32(Bytes& b, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<char>((v >> shift) & 0xff));
}

// Exactly `size` bytes: the text (cut to the field, so a text of `size` bytes has no terminator), then zeros.
inline void PutField(Bytes& b, const std::string& text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) b.push_back(i < text.size() ? text[i] : '\0');
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct CategorySpec {
    std::string name;
    std::string indexFile;
    std::string dataFile;
    std::uint16_t recipeCount = 0;
};

inline Bytes CategoryRecordBytes(const CategorySpec& c) {
    Bytes b;
    PutField(b, c.name, kFormatNameBytes);
    PutField(b, c.indexFile, kFormatFileNameBytes);
    PutField(b, c.dataFile, kFormatFileNameBytes);
    PutLE16(b, c.recipeCount);
    return b;
}

// "category.idx": the count (by default the number of records), then the records.
inline Bytes CategoryIndexBytes(const std::vector<CategorySpec>& cats, int count = -1) {
    Bytes b;
    PutLE16(b, static_cast<std::uint16_t>(count < 0 ? cats.size() : static_cast<std::size_t>(count)));
    for (const CategorySpec& c : cats) {
        Bytes rec = CategoryRecordBytes(c);
        b.insert(b.end(), rec.begin(), rec.end());
    }
    return b;
}

struct RecordSpec {
    std::string title;
    std::uint32_t offset = 0;
    std::uint16_t ingredientsLen = 0;
    std::uint16_t directionsLen = 0;
};

inline Bytes RecipeRecordBytes(const RecordSpec& r) {
    Bytes b;
    PutField(b, r.title, kFormatNameBytes);
    PutLE32(b, r.offset);
    PutLE16(b, r.ingredientsLen);
    PutLE16(b, r.directionsLen);
    return b;
}

inline Bytes RecipeIndexBytes(const std::vector<RecordSpec>& records) {
    Bytes b;
    for (const RecordSpec& r : records) {
        Bytes rec = RecipeRecordBytes(r);
        b.insert(b.end(), rec.begin(), rec.end());
    }
    return b;
}
