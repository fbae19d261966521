// SPDX-License-Identifier: MIT
#pragma once
// A whole store as the user sees it (category names, recipe titles and texts), written to a directory
// as the program leaves it, and read back through the store the way the program opens it, with the
// checks every reopened store must pass.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "store/store.h"
#include "tests/store/store_bytes.h"

struct Recipe {
    std::string title;
    std::string ingredients;
    std::string directions;
    bool operator==(const Recipe&) const = default;
};

struct CategoryImage {
    std::string name;
    std::vector<Recipe> recipes;
    bool operator==(const CategoryImage&) const = default;
};

using StoreImage = std::vector<CategoryImage>;

inline std::ostream& operator<<(std::ostream& os, const Recipe& r) {
    return os << "{" << r.title << " | " << r.ingredients << " | " << r.directions << "}";
}

inline std::ostream& operator<<(std::ostream& os, const CategoryImage& c) {
    os << c.name << ":";
    for (const Recipe& r : c.recipes) os << " " << r;
    return os;
}

inline std::string Describe(const StoreImage& image) {
    std::string out;
    for (const CategoryImage& c : image) {
        out += "\n  " + c.name + ":";
        for (const Recipe& r : c.recipes) out += " {" + r.title + "|" + r.ingredients + "|" + r.directions + "}";
    }
    return out.empty() ? "\n  (no categories)" : out;
}

inline std::string BlockOf(const Recipe& r) { return r.ingredients + r.directions; }

// Stem of a category's files: the name's letters, at most eight.
inline std::string StemFor(const std::string& name) {
    std::string stem;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) && stem.size() < 8) stem += c;
    return stem;
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The index records of `recipes` with their blocks packed from offset 0 in list order.
inline std::vector<RecordSpec> PackedRecords(const std::vector<Recipe>& recipes) {
    std::vector<RecordSpec> records;
    std::uint32_t offset = 0;
    for (const Recipe& r : recipes) {
        records.push_back({r.title, offset, static_cast<std::uint16_t>(r.ingredients.size()),
                           static_cast<std::uint16_t>(r.directions.size())});
        offset += static_cast<std::uint32_t>(BlockOf(r).size());
    }
    return records;
}

inline std::string PackedData(const std::vector<Recipe>& recipes) {
    std::string data;
    for (const Recipe& r : recipes) data += BlockOf(r);
    return data;
}

// Writes "category.idx" and each category's packed ".idx" and ".rcp" into `dir`.
inline void WriteStoreFiles(const std::string& dir, const StoreImage& image) {
    std::vector<CategorySpec> specs;
    for (const CategoryImage& c : image) {
        const std::string stem = StemFor(c.name);
        specs.push_back({c.name, stem + ".idx", stem + ".rcp", static_cast<std::uint16_t>(c.recipes.size())});
        WriteFileBytes(dir + "/" + stem + ".idx", RecipeIndexBytes(PackedRecords(c.recipes)));
        WriteFileBytes(dir + "/" + stem + ".rcp", BytesOf(PackedData(c.recipes)));
    }
    WriteFileBytes(dir + "/category.idx", CategoryIndexBytes(specs));
}

using DirSnapshot = std::map<std::string, Bytes>;

// The regular files directly in `dir` with their contents.
inline DirSnapshot SnapshotDir(const std::string& dir) {
    DirSnapshot snap;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) snap[e.path().filename().string()] = ReadFileBytes(e.path().string());
    return snap;
}

inline std::vector<std::string> FileNames(const DirSnapshot& snap) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : snap) names.push_back(name);
    return names;
}

// Makes the regular files of `dir` exactly those of `snap`.
inline void RestoreDir(const std::string& dir, const DirSnapshot& snap) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    for (const auto& f : files) std::filesystem::remove(f);
    for (const auto& [name, bytes] : snap) WriteFileBytes(dir + "/" + name, bytes);
}

// Files that an interrupted or failed write leaves behind (any letter case).
inline std::vector<std::string> TemporaryFilesIn(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".tmp" || ext == ".pnd" || ext == ".new") found.push_back(e.path().filename().string());
    }
    return found;
}

// Both directions of a list agree: each node's Next has it as Prev, the head has no Prev, the last node
// no Next, the recorded tail is the last node and the node count is right. Empty when all is well.
template <typename Node>
std::string ChainProblems(const Node* head, const Node* tail, std::uint32_t nodes) {
    std::uint32_t count = 0;
    const Node* last = nullptr;
    if (head && head->Prev) return "head has a Prev";
    for (const Node* n = head; n; n = n->Next) {
        if (n->Next && n->Next->Prev != n) return "Next->Prev broken at node " + std::to_string(count);
        last = n;
        if (++count > nodes + 1) return "more nodes than counted";
    }
    if (last != tail) return "tail is not the last node";
    if (count != nodes) return "node count " + std::to_string(nodes) + " but " + std::to_string(count) + " nodes";
    std::uint32_t back = 0;
    for (const Node* n = last; n; n = n->Prev) ++back;
    if (back != count) return "walking back gives " + std::to_string(back) + " nodes";
    return {};
}

inline std::string RecipeChainProblems() {
    return ChainProblems(Store().RecipeList, Store().RecipeTail, Store().RecipeNodes);
}

inline std::string CategoryChainProblems() {
    return ChainProblems(Store().CategoryList, Store().CategoryTail, Store().CategoryNodes);
}

inline std::vector<std::string> RecipeTitles() {
    std::vector<std::string> titles;
    for (RecipeNode* n = Store().RecipeList; n; n = n->Next) titles.push_back(n->Rec.Title);
    return titles;
}

inline std::vector<std::string> CategoryNames() {
    std::vector<std::string> names;
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next) names.push_back(n->Rec.Name);
    return names;
}

// Starts the store afresh in `dir` and reads "category.idx", as the program does at start-up.
inline bool OpenStore(const std::string& dir) {
    ResetStore(dir);
    return LoadCategoryIndex(nullptr) == CategoryLoadResult::Ok;
}

// Makes category `position` current and reads its recipes, releasing those of the previous one unwritten.
inline bool SelectCategoryAt(int position) {
    SaveRecipeIndex(0);
    Store().CurrentCategory = GetCategory(position);
    return Store().CurrentCategory && LoadRecipeIndex(nullptr) == RecipeLoadResult::Ok;
}

// The texts of a record, read into buffers of exactly the program's sizes (so the sanitizer sees any
// write past them).
inline Recipe ReadRecipe(const RecipeRec& rec, const std::string& dataFile) {
    std::vector<char> ingredients(kIngredientsBufferSize, 'x');
    std::vector<char> directions(kDirectionsBufferSize, 'x');
    ReadTextBlock(dataFile.c_str(), rec, ingredients.data(), directions.data());
    return {FieldText(rec.Title), std::string(ingredients.data()), std::string(directions.data())};
}

inline std::vector<Recipe> CurrentRecipes() {
    std::vector<Recipe> out;
    const std::string data = FieldText(Store().CurrentCategory->Rec.DataFile);
    for (RecipeNode* n = Store().RecipeList; n; n = n->Next) out.push_back(ReadRecipe(n->Rec, data));
    return out;
}

// Reopens the store in `dir` as the program does and reads every category; `problems` collects each
// broken rule: a category that does not load, a count out of step with its index, a block outside its
// data file, an index that is not whole records, a temporary file left behind.
inline StoreImage ReopenStore(const std::string& dir, std::vector<std::string>& problems) {
    StoreImage image;
    if (!OpenStore(dir)) {
        problems.push_back("category.idx does not load");
        return image;
    }
    for (int k = 0; GetCategory(k) && k < Store().CategoryCount; ++k) {
        CategoryImage c{GetCategory(k)->Rec.Name, {}};
        if (!SelectCategoryAt(k)) {
            problems.push_back(c.name + ": recipe index does not load");
            image.push_back(c);
            continue;
        }
        const CategoryRec& rec = Store().CurrentCategory->Rec;
        const std::string indexPath = StorePath(FieldText(rec.IndexFile));
        const std::string dataPath = StorePath(FieldText(rec.DataFile));
        const auto indexSize = std::filesystem::file_size(indexPath);
        const auto dataSize = std::filesystem::exists(dataPath) ? std::filesystem::file_size(dataPath) : 0;
        if (indexSize % kFormatRecipeRecordBytes != 0) problems.push_back(c.name + ": index has a partial record");
        if (rec.RecipeCount != indexSize / kFormatRecipeRecordBytes || rec.RecipeCount != Store().RecipeNodes)
            problems.push_back(c.name + ": RecipeCount out of step with the index");
        for (RecipeNode* n = Store().RecipeList; n; n = n->Next) {
            std::uint64_t end = std::uint64_t{n->Rec.TextOffset} + n->Rec.IngredientsLen + n->Rec.DirectionsLen;
            if (end > dataSize) problems.push_back(c.name + ": block of " + n->Rec.Title + " outside the data file");
        }
        c.recipes = CurrentRecipes();
        image.push_back(c);
    }
    SaveRecipeIndex(0);
    for (const std::string& t : TemporaryFilesIn(dir)) problems.push_back("temporary file left: " + t);
    return image;
}
