// SPDX-License-Identifier: MIT
#include "store/record_bytes.h"

#include <cstring>

namespace {

// The unsigned char step stops sign extension: a byte 0xFF gives 255, not a negative value whose
// high bits would spill into the ORs below.
unsigned Byte(const char* bytes, int i) { return static_cast<unsigned char>(bytes[i]); }

// Copies all N bytes, whatever follows a terminator included, and moves the caller's pointer on,
// so the order of calls sets the file layout.
template <std::size_t N>
void CopyOut(const char (&field)[N], char*& out) {
    std::memcpy(out, field, N);
    out += N;
}

template <std::size_t N>
void CopyIn(const char*& in, char (&field)[N]) {
    std::memcpy(field, in, N);
    in += N;
}

}  // namespace

std::uint16_t ReadLittleEndian16(const char* bytes) {
    // Bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(Byte(bytes, 0) | Byte(bytes, 1) << 8);
}

std::uint32_t ReadLittleEndian32(const char* bytes) {
    return static_cast<std::uint32_t>(Byte(bytes, 0)) | static_cast<std::uint32_t>(Byte(bytes, 1)) << 8 |
           static_cast<std::uint32_t>(Byte(bytes, 2)) << 16 | static_cast<std::uint32_t>(Byte(bytes, 3)) << 24;
}

void WriteLittleEndian16(std::uint16_t value, char* bytes) {
    bytes[0] = static_cast<char>(value & 0xFF);
    bytes[1] = static_cast<char>(value >> 8);
}

void WriteLittleEndian32(std::uint32_t value, char* bytes) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void EncodeRecord(const CategoryRec& rec, char* out) {
    CopyOut(rec.Name, out);
    CopyOut(rec.IndexFile, out);
    CopyOut(rec.DataFile, out);
    // The three copies have moved `out` by 120 + 16 + 16 = 152, so the count fills the last two of
    // the 154 bytes.
    WriteLittleEndian16(rec.RecipeCount, out);
}

void EncodeRecord(const RecipeRec& rec, char* out) {
    CopyOut(rec.Title, out);
    // The integer writers leave `out` at 120, hence the explicit +4 and +6 for bytes 124 and 126.
    WriteLittleEndian32(rec.TextOffset, out);
    WriteLittleEndian16(rec.IngredientsLen, out + 4);
    WriteLittleEndian16(rec.DirectionsLen, out + 6);
}

void DecodeRecord(const char* in, CategoryRec& rec) {
    // Same field order as in EncodeRecord; no terminator is added here.
    CopyIn(in, rec.Name);
    CopyIn(in, rec.IndexFile);
    CopyIn(in, rec.DataFile);
    rec.RecipeCount = ReadLittleEndian16(in);
}

void DecodeRecord(const char* in, RecipeRec& rec) {
    CopyIn(in, rec.Title);
    rec.TextOffset = ReadLittleEndian32(in);
    rec.IngredientsLen = ReadLittleEndian16(in + 4);
    rec.DirectionsLen = ReadLittleEndian16(in + 6);
}
