// SPDX-License-Identifier: MIT
#pragma once
// The records as the files hold them: fixed fields, multi-byte integers little-endian whatever the
// host's own order. Every reader and writer of an index goes through these.
#include <cstddef>
#include <cstdint>

#include "store/records.h"

inline constexpr std::size_t kCountBytes = 2;
inline constexpr std::size_t kCategoryRecBytes = 154;
inline constexpr std::size_t kRecipeRecBytes = 128;

std::uint16_t ReadLittleEndian16(const char* bytes);
std::uint32_t ReadLittleEndian32(const char* bytes);
void WriteLittleEndian16(std::uint16_t value, char* bytes);
void WriteLittleEndian32(std::uint32_t value, char* bytes);

// `out` has room for the record's bytes (kCategoryRecBytes, kRecipeRecBytes).
void EncodeRecord(const CategoryRec& rec, char* out);
void EncodeRecord(const RecipeRec& rec, char* out);
void DecodeRecord(const char* in, CategoryRec& rec);
void DecodeRecord(const char* in, RecipeRec& rec);

template <class Rec>
inline constexpr std::size_t kRecordBytes = sizeof(Rec);
template <>
inline constexpr std::size_t kRecordBytes<CategoryRec> = kCategoryRecBytes;
template <>
inline constexpr std::size_t kRecordBytes<RecipeRec> = kRecipeRecBytes;
