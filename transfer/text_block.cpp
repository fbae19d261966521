// SPDX-License-Identifier: MIT
#include "transfer/text_block.h"

#include <algorithm>
#include <cstring>

#include "store/file_layer.h"
#include "store/limits.h"

bool ReadTextBlockChecked(const std::string& path, const RecipeRec& rec, char* ingredients, char* directions) {
    std::memset(ingredients, 0, kIngredientsBufferSize);
    std::memset(directions, 0, kDirectionsBufferSize);
    if (path.empty()) return false;
    auto file = StoreFile::Open(path, OpenMode::Read);
    if (!file) return false;
    file->Seek(rec.TextOffset);
    file->Read(ingredients, std::min<std::size_t>(rec.IngredientsLen, kMaxIngredientsLen));
    // The directions start behind the whole ingredients text, even when that was cut to the buffer.
    file->Seek(std::uint64_t{rec.TextOffset} + rec.IngredientsLen);
    file->Read(directions, std::min<std::size_t>(rec.DirectionsLen, kMaxDirectionsLen));
    return !file->Failed();
}
