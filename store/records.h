// SPDX-License-Identifier: MIT
#pragma once
// The records: the fields of the files' records (store/record_bytes.h puts them into the files'
// little-endian bytes and back).
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/limits.h"

struct CategoryRec {
    char Name[kNameFieldSize];
    char IndexFile[kFileNameFieldSize];
    char DataFile[kFileNameFieldSize];
    std::uint16_t RecipeCount;
};
static_assert(sizeof(CategoryRec) == 154);
static_assert(offsetof(CategoryRec, IndexFile) == 120);
static_assert(offsetof(CategoryRec, DataFile) == 136);
static_assert(offsetof(CategoryRec, RecipeCount) == 152);

struct RecipeRec {
    char Title[kNameFieldSize];
    std::uint32_t TextOffset;
    std::uint16_t IngredientsLen;
    std::uint16_t DirectionsLen;
};
static_assert(sizeof(RecipeRec) == 128);
static_assert(offsetof(RecipeRec, TextOffset) == 120);
static_assert(offsetof(RecipeRec, IngredientsLen) == 124);
static_assert(offsetof(RecipeRec, DirectionsLen) == 126);

struct CategoryNode {
    CategoryRec Rec;
    CategoryNode* Next;
    CategoryNode* Prev;
};

struct RecipeNode {
    RecipeRec Rec;
    RecipeNode* Next;
    RecipeNode* Prev;
};

// A string field read from a file may lack its terminator: take it up to the NUL or the field's end.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0') ++n;
    return std::string(field, n);
}

// Copies text into a fixed field, cut so that the terminator fits; the rest of the field is zeroed.
template <std::size_t N>
void SetField(char (&field)[N], const std::string& text) {
    std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (std::size_t i = 0; i < N; ++i) field[i] = i < n ? text[i] : '\0';
}

// Makes a field read from outside a proper C string: the last byte becomes a terminator if none is there.
template <std::size_t N>
void TerminateField(char (&field)[N]) {
    field[N - 1] = '\0';
}
