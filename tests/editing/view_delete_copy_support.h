// SPDX-License-Identifier: MIT
#pragma once
// Shared by the View, Delete and Copy Recipe tests: reading dialog fields and the store's files.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/main_window_fixture.h"

namespace view_delete_copy {

inline std::string TextOf(TDialog& d, int id) {
    std::string text(8192, '\0');
    const int n = d.GetItemText(id, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
    return text;
}

inline std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct DiskCategory {
    std::string Name;
    int Count;
    std::string IndexFile;
    std::string DataFile;
    bool operator==(const DiskCategory&) const = default;
};

// "category.idx" as it is on disk: a 16-bit count, then the records.
inline std::vector<DiskCategory> CategoriesOnDisk(const std::string& dataDir) {
    const std::vector<char> bytes = Bytes(dataDir + "/category.idx");
    std::vector<DiskCategory> out;
    for (std::size_t at = 2; at + sizeof(CategoryRec) <= bytes.size(); at += sizeof(CategoryRec)) {
        CategoryRec rec;
        std::memcpy(&rec, bytes.data() + at, sizeof rec);
        out.push_back({FieldText(rec.Name), rec.RecipeCount, FieldText(rec.IndexFile), FieldText(rec.DataFile)});
    }
    return out;
}

// The records of a recipe index file as they are on disk.
inline std::vector<RecipeRec> RecipesOnDisk(const std::string& dataDir, const std::string& indexFile) {
    const std::vector<char> bytes = Bytes(dataDir + "/" + indexFile);
    std::vector<RecipeRec> out(bytes.size() / sizeof(RecipeRec));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(RecipeRec));
    return out;
}

inline std::vector<std::string> TitlesOf(const std::vector<RecipeRec>& recs) {
    std::vector<std::string> titles;
    for (const RecipeRec& r : recs) titles.push_back(FieldText(r.Title));
    return titles;
}

// The texts of a record in a data file on disk.
inline std::string BlockAt(const std::string& dataDir, const std::string& dataFile, const RecipeRec& rec) {
    const std::vector<char> bytes = Bytes(dataDir + "/" + dataFile);
    const std::size_t n = std::size_t{rec.IngredientsLen} + rec.DirectionsLen;
    if (rec.TextOffset + n > bytes.size()) return "<outside the file>";
    return std::string(bytes.data() + rec.TextOffset, n);
}

}  // namespace view_delete_copy
