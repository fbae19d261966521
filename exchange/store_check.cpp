// SPDX-License-Identifier: MIT
#include "exchange/store_check.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <map>

#include "store/record_bytes.h"
#include "store/atomic_write.h"
#include "store/store.h"

namespace exchange {
namespace {

// Checks a store by reading its category index and then the index file of each category,
// collecting findings as lines of text. CheckStore decodes the category records and passes them to
// CheckCategory, which compares names, sizes, counts and text ranges; CheckStore itself looks for
// categories that share files. RepairStore runs the same check before and after LoadCategoryIndex
// and reports the difference. They share the global store state, which must be reset to the data
// directory before paths are built from it.
std::string Folded(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// N is deduced from the array, so the search stays inside the field even when no terminator is
// there.
template <std::size_t N>
bool Terminated(const char (&field)[N]) {
    return std::memchr(field, '\0', N) != nullptr;
}

// A leftover of an interrupted write beside `name`.
void Leftover(const std::string& name, const char* extension, std::vector<std::string>& problems) {
    const std::string temp = WithExtension(name, extension);
    const std::string path = FindInDirectory(Store().DataDir.empty() ? "." : Store().DataDir, temp);
    if (FileExists(path)) problems.push_back("an interrupted write left " + temp + " (check --repair finishes or undoes it)");
}

// `k` is 0-based and shown 1-based. Findings that leave later checks something to work with are
// only added; those that leave no usable file name or index end the function.
void CheckCategory(int k, const CategoryRec& rec, std::vector<std::string>& problems) {
    const std::string label = "category " + std::to_string(k + 1) + " (" + FieldText(rec.Name) + ")";
    if (!Terminated(rec.Name)) problems.push_back(label + ": name has no terminator");
    else if (rec.Name[0] == '\0') problems.push_back(label + ": empty name");
    if (!Terminated(rec.IndexFile) || !Terminated(rec.DataFile)) {
        problems.push_back(label + ": file name has no terminator");
        return;
    }
    const std::string indexName = FieldText(rec.IndexFile);
    const std::string dataName = FieldText(rec.DataFile);
    // The names come from the file, so they must pass the rules before paths are built from them.
    if (!CategoryFilesUsable(rec)) {
        problems.push_back(label + ": file names " + indexName + ", " + dataName + " break the rules");
        return;
    }
    // Upper and lower case count as equal: SOUP.idx becomes SOUP.rcp, which matches soup.RCP once
    // both are folded.
    if (Folded(WithExtension(indexName, ".rcp")) != Folded(dataName))
        problems.push_back(label + ": data file " + dataName + " does not match index file " + indexName);
    Leftover(indexName, kPlainWriteExtension, problems);
    Leftover(indexName, kPendingIndexExtension, problems);
    Leftover(dataName, kCompactionExtension, problems);

    const std::int64_t indexSize = FileSizeOf(StorePath(indexName));
    if (indexSize < 0) {
        problems.push_back(label + ": index file " + indexName + " is missing or no regular file");
        return;
    }
    const std::int64_t dataSize = FileSizeOf(StorePath(dataName));
    // No return here: the index can still be checked without its data file. The negative size
    // switches off the range check in the loop below.
    if (dataSize < 0) problems.push_back(label + ": data file " + dataName + " is missing or no regular file");
    if (indexSize % static_cast<std::int64_t>(kRecipeRecBytes) != 0)
        problems.push_back(label + ": index file " + indexName + " ends in a partial record (" +
                           std::to_string(indexSize) + " bytes)");
    // The division drops a partial record at the end, so two records and a few stray bytes count
    // as 2.
    const std::int64_t records = indexSize / static_cast<std::int64_t>(kRecipeRecBytes);
    if (records != rec.RecipeCount)
        problems.push_back(label + ": count " + std::to_string(rec.RecipeCount) + " but " + indexName + " holds " +
                           std::to_string(records) + " records");
    auto file = StoreFile::Open(StorePath(indexName), OpenMode::Read);
    if (!file) {
        problems.push_back(label + ": index file " + indexName + " cannot be read");
        return;
    }
    for (std::int64_t i = 0; i < records; ++i) {
        RecipeRec r;
        char raw[kRecipeRecBytes];
        if (file->Read(raw, sizeof raw) != sizeof raw) {
            problems.push_back(label + ": index file " + indexName + " cannot be read");
            return;
        }
        DecodeRecord(raw, r);
        const std::string where = label + ", recipe " + std::to_string(i + 1);
        if (!Terminated(r.Title)) problems.push_back(where + ": title has no terminator");
        else if (r.Title[0] == '\0') problems.push_back(where + ": empty title");
        if (r.IngredientsLen > kMaxIngredientsLen)
            problems.push_back(where + ": ingredients length " + std::to_string(r.IngredientsLen) + " over 2047");
        if (r.DirectionsLen > kMaxDirectionsLen)
            problems.push_back(where + ": directions length " + std::to_string(r.DirectionsLen) + " over 4095");
        // Added in 64 bits because the sum can exceed 32: offset 4294967290 with lengths 10 and 20
        // ends at 4294967320, where 32 bits would wrap to 24 and seem to fit. An end equal to the
        // file size is still within it.
        const std::uint64_t end = std::uint64_t{r.TextOffset} + r.IngredientsLen + r.DirectionsLen;
        if (dataSize >= 0 && end > static_cast<std::uint64_t>(dataSize))
            problems.push_back(where + ": text at offset " + std::to_string(r.TextOffset) + ", length " +
                               std::to_string(r.IngredientsLen + r.DirectionsLen) + " runs past the end of " +
                               dataName + " (" + std::to_string(dataSize) + " bytes)");
    }
}

}  // namespace

// Works from the raw bytes of the category index and does not fill the store's category list, so a
// damaged index can still be described record by record.
std::vector<std::string> CheckStore(const std::string& dataDir) {
    ResetStore(dataDir);
    std::vector<std::string> problems;
    const std::string path = DataDirPath(kCategoryIndexName);
    if (FileExists(DataDirPath(WithExtension(kCategoryIndexName, kPlainWriteExtension))))
        problems.push_back("an interrupted write left " + WithExtension(kCategoryIndexName, kPlainWriteExtension) +
                           " (check --repair removes it)");
    auto file = StoreFile::Open(path, OpenMode::Read);
    if (!file) {
        problems.push_back(std::string(kCategoryIndexName) + (errno == ENOENT ? " is missing" : " cannot be read"));
        return problems;
    }
    const std::int64_t size = file->Size();
    std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    // An empty file skips the read and is reported as too short below.
    if (size < 0 || (!bytes.empty() && file->Read(bytes.data(), bytes.size()) != bytes.size())) {
        problems.push_back(std::string(kCategoryIndexName) + " cannot be read");
        return problems;
    }
    if (bytes.size() < 2) {
        problems.push_back(std::string(kCategoryIndexName) + " is shorter than its count (" +
                           std::to_string(bytes.size()) + " bytes)");
        return problems;
    }
    const std::uint16_t count = ReadLittleEndian16(bytes.data());
    const std::size_t expected = kCountBytes + std::size_t{count} * kCategoryRecBytes;
    // A wrong size does not stop the check; the records that are there still get examined.
    if (bytes.size() != expected)
        problems.push_back(std::string(kCategoryIndexName) + " holds " + std::to_string(bytes.size()) +
                           " bytes; its count " + std::to_string(count) + " needs " + std::to_string(expected));
    std::map<std::string, int> owners;
    // Bounded by the count and by the bytes present: with a count of 3 and room for two records, k
    // = 2 fails the second test and two are checked.
    for (std::size_t k = 0; k < count && kCountBytes + (k + 1) * kCategoryRecBytes <= bytes.size(); ++k) {
        CategoryRec rec;
        DecodeRecord(bytes.data() + kCountBytes + k * kCategoryRecBytes, rec);
        CheckCategory(static_cast<int>(k), rec, problems);
        if (Terminated(rec.IndexFile)) {
            // The key is the folded name without its extension, as a category's index and data
            // files share one stem. emplace keeps the first owner, so a third category with that
            // stem is reported against the first.
            const std::string stem = Folded(WithExtension(FieldText(rec.IndexFile), ""));
            auto [it, fresh] = owners.emplace(stem, static_cast<int>(k));
            if (!fresh)
                problems.push_back("categories " + std::to_string(it->second + 1) + " and " + std::to_string(k + 1) +
                                   " share the files " + FieldText(rec.IndexFile));
        }
    }
    return problems;
}

bool RepairStore(const std::string& dataDir, std::vector<std::string>& done) {
    ResetStore(dataDir);
    if (!FileExists(DataDirPath(kCategoryIndexName))) return false;
    // Taken before loading, since LoadCategoryIndex may change what the check would find.
    const std::vector<std::string> before = CheckStore(dataDir);
    // Loading starts from a fresh state, not from what the check left behind.
    ResetStore(dataDir);
    if (LoadCategoryIndex(nullptr) != CategoryLoadResult::Ok) return false;
    if (Store().CategoriesChanged) {
        // A failed write is told in `done` and the function still returns true; false is kept for
        // a store that could not be opened.
        if (WriteCategoryIndexNow()) done.push_back("category counts brought in step with the index files");
        else done.push_back("category.idx could not be written");
    }
    const std::vector<std::string> after = CheckStore(dataDir);
    // Problems are matched by their whole text: a line of the first check that the second no
    // longer gives counts as repaired.
    for (const std::string& p : before)
        if (std::find(after.begin(), after.end(), p) == after.end()) done.push_back("repaired: " + p);
    ResetStore(dataDir);
    return true;
}

} // namespace exchange
