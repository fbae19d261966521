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

// Checks a store's category index, recipe indexes and data files against one another, and mends
// what the files still allow. CheckStore reads the category index as raw bytes and hands each
// decoded record to CheckCategory, which appends a line per problem. RepairStore takes such a
// list, loads the categories through the store, lets TrimTextsPastTheEnd fit each index to its
// data file, writes the category index if the changed flag is set, and checks again. Both work on
// the one global store state and reset it to the data directory first.
std::string Folded(std::string s) {
    // Changes only ASCII a to z, whatever the locale; other bytes must match exactly.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Taking the array by reference makes N the field's full size, so the search ends at the field's
// edge even when it holds no NUL.
template <std::size_t N>
bool Terminated(const char (&field)[N]) {
    return std::memchr(field, '\0', N) != nullptr;
}

// A leftover of an interrupted write beside `name`.
void Leftover(const std::string& name, const char* extension, std::vector<std::string>& problems) {
    const std::string temp = WithExtension(name, extension);
    // An empty DataDir stands for the current directory.
    const std::string path = FindInDirectory(Store().DataDir.empty() ? "." : Store().DataDir, temp);
    if (FileExists(path)) problems.push_back("an interrupted write left " + temp + " (check --repair finishes or undoes it)");
}

// Each early return stands where the next tests would lack their ground: no file is looked for
// without usable names, and no record is read without an index file. `k` counts from 0, the
// messages from 1.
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
    if (!CategoryFilesUsable(rec)) {
        problems.push_back(label + ": file names " + indexName + ", " + dataName + " break the rules");
        return;
    }
    // A data file carries its index file's stem, compared without ASCII case: "SOUPS.RCP" fits
    // "soups.idx". A mismatch is reported, and the checks go on with the name in the record.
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
    // A negative size does not end the checks: titles and lengths can still be judged, and the
    // loop below skips its range test.
    const std::int64_t dataSize = FileSizeOf(StorePath(dataName));
    if (dataSize < 0) problems.push_back(label + ": data file " + dataName + " is missing or no regular file");
    if (indexSize % static_cast<std::int64_t>(kRecipeRecBytes) != 0)
        problems.push_back(label + ": index file " + indexName + " ends in a partial record (" +
                           std::to_string(indexSize) + " bytes)");
    // Whole records only: three records and some stray bytes give 3. The value stays at 64 bits,
    // so an index of more than 65,535 records cannot wrap round to match the count.
    const std::int64_t records = indexSize / static_cast<std::int64_t>(kRecipeRecBytes);
    if (records != rec.RecipeCount)
        problems.push_back(label + ": count " + std::to_string(rec.RecipeCount) + " but " + indexName + " holds " +
                           std::to_string(records) + " records");
    auto file = StoreFile::Open(StorePath(indexName), OpenMode::Read);
    if (!file) {
        problems.push_back(label + ": index file " + indexName + " cannot be read");
        return;
    }
    // Goes by the records in the file, not by the count, so records past the count are checked
    // too.
    for (std::int64_t i = 0; i < records; ++i) {
        RecipeRec r;
        char raw[kRecipeRecBytes];
        if (file->Read(raw, sizeof raw) != sizeof raw) {
            problems.push_back(label + ": index file " + indexName + " cannot be read");
            return;
        }
        DecodeRecord(raw, r);
        const std::string where = label + ", recipe " + std::to_string(i + 1);
        // The title is tested as decoded, without TerminateField, which would hide a missing
        // terminator.
        if (!Terminated(r.Title)) problems.push_back(where + ": title has no terminator");
        else if (r.Title[0] == '\0') problems.push_back(where + ": empty title");
        if (r.IngredientsLen > kMaxIngredientsLen)
            problems.push_back(where + ": ingredients length " + std::to_string(r.IngredientsLen) + " over 2047");
        if (r.DirectionsLen > kMaxDirectionsLen)
            problems.push_back(where + ": directions length " + std::to_string(r.DirectionsLen) + " over 4095");
        // Added at 64 bits: offset 4294967000 with 500 bytes of text ends at 4294967500, where 32
        // bits would wrap to 204 and pass. An end equal to the file's size is in range.
        const std::uint64_t end = std::uint64_t{r.TextOffset} + r.IngredientsLen + r.DirectionsLen;
        if (dataSize >= 0 && end > static_cast<std::uint64_t>(dataSize))
            problems.push_back(where + ": text at offset " + std::to_string(r.TextOffset) + ", length " +
                               std::to_string(r.IngredientsLen + r.DirectionsLen) + " runs past the end of " +
                               dataName + " (" + std::to_string(dataSize) + " bytes)");
    }
}

// The whole file at `path`; false when it cannot be read (a missing file is empty).
bool ReadAll(const std::string& path, std::string& bytes) {
    bytes.clear();
    if (!FileExists(path)) return true;
    auto file = StoreFile::Open(path, OpenMode::Read);
    // -1 also stands for a file that could not be opened, so one test covers both failures.
    const std::int64_t size = file ? file->Size() : -1;
    if (size < 0) return false;
    bytes.resize(static_cast<std::size_t>(size));
    // A short read is a failure: the caller rewrites whole files from these bytes, and a part of
    // them would drop records.
    return bytes.empty() || file->Read(bytes.data(), bytes.size()) == bytes.size();
}

// Recipes whose texts run past the end of a data file cut short keep what is left of them; one
// with nothing left is taken out of the index, its record kept in "<index stem>.lost" beside the
// category's files (in the index file's own format), so that nothing is thrown away. Each file is
// replaced as the store replaces its files: the records to keep reach the medium first, then the
// index, then the counts.
void TrimTextsPastTheEnd(CategoryNode& node, int k, std::vector<std::string>& done) {
    const CategoryRec& rec = node.Rec;
    // Recovery can change the files on disk, so it has to come before their sizes and bytes are
    // read.
    if (!CategoryFilesUsable(rec) || !RecoverCategoryFiles(rec)) return;
    const std::string label = "category " + std::to_string(k + 1) + " (" + FieldText(rec.Name) + ")";
    const std::string indexName = FieldText(rec.IndexFile), dataName = FieldText(rec.DataFile);
    const std::string indexPath = StorePath(indexName);
    const std::int64_t dataSize = FileSizeOf(StorePath(dataName));
    std::string index;
    // A missing data file ends the work here with the index untouched; treated as size 0, it would
    // send every recipe that has text to the ".lost" file.
    if (indexPath.empty() || dataSize < 0 || !ReadAll(indexPath, index)) return;
    // Only whole records within the count are judged. Whatever follows them in the file is
    // appended unchanged before the index is written.
    const std::size_t records = std::min<std::size_t>(index.size() / kRecipeRecBytes, rec.RecipeCount);
    std::string kept, lost;
    // Held back until the new index is in place, so that a failed write does not report trims that
    // never happened.
    std::vector<std::string> said;
    for (std::size_t i = 0; i < records; ++i) {
        const char* raw = index.data() + i * kRecipeRecBytes;
        RecipeRec r;
        DecodeRecord(raw, r);
        // Changes the decoded copy only, for the message below; the bytes written come from `raw`.
        TerminateField(r.Title);
        const std::uint64_t size = std::uint64_t{r.IngredientsLen} + r.DirectionsLen;
        const std::uint64_t end = std::uint64_t{r.TextOffset} + size;
        if (end <= static_cast<std::uint64_t>(dataSize)) {
            kept.append(raw, kRecipeRecBytes);
            continue;
        }
        const std::string where = label + ", recipe " + std::to_string(i + 1) + " \"" + FieldText(r.Title) + "\"";
        // The comparison guards the unsigned subtraction, which would wrap to a huge number for an
        // offset past the end.
        const std::uint64_t left =
            r.TextOffset < static_cast<std::uint64_t>(dataSize) ? static_cast<std::uint64_t>(dataSize) - r.TextOffset : 0;
        if (left == 0) {
            lost.append(raw, kRecipeRecBytes);
            said.push_back(where + ": nothing of its text is left in " + dataName + "; taken out, its record kept in " +
                           WithExtension(indexName, ".lost"));
            continue;
        }
        // The ingredients come first in the block, so a cut takes the directions first. With 1000
        // bytes of data, offset 900 and lengths 60 and 80, 100 bytes are left: 60 for ingredients,
        // 40 for directions. At offset 960 only 40 are left, all ingredients. Neither result
        // exceeds the old length, so the casts lose nothing.
        const std::uint16_t ingredients = static_cast<std::uint16_t>(std::min<std::uint64_t>(r.IngredientsLen, left));
        const std::uint16_t directions = static_cast<std::uint16_t>(std::min<std::uint64_t>(r.DirectionsLen, left - ingredients));
        said.push_back(where + ": its text ran past the end of " + dataName + "; kept the " + std::to_string(left) +
                       " of " + std::to_string(size) + " bytes that are left (ingredients " +
                       std::to_string(ingredients) + " of " + std::to_string(r.IngredientsLen) + ", directions " +
                       std::to_string(directions) + " of " + std::to_string(r.DirectionsLen) + ")");
        r.IngredientsLen = ingredients;
        r.DirectionsLen = directions;
        char out[kRecipeRecBytes];
        EncodeRecord(r, out);
        // The title's bytes after its terminator are kept as they were.
        std::memcpy(out, raw, kNameFieldSize);
        kept.append(out, kRecipeRecBytes);
    }
    // Every record changed or taken out has left a line in `said`; without one the index would be
    // rewritten with the same bytes.
    if (said.empty()) return;
    if (!lost.empty()) {
        const std::string lostPath = DataDirPath(WithExtension(indexName, ".lost"));
        std::string before;
        if (!ReadAll(lostPath, before)) {
            done.push_back(label + ": " + WithExtension(indexName, ".lost") + " cannot be read; nothing changed");
            return;
        }
        // A repair cut short after this write is done again: records kept already are not kept twice.
        std::string all = before;
        // Compared with what the file held before this run, not with `all`, so two identical
        // records taken out together are both added if neither was there.
        for (std::size_t at = 0; at < lost.size(); at += kRecipeRecBytes) {
            const std::string_view one(lost.data() + at, kRecipeRecBytes);
            bool known = false;
            for (std::size_t b = 0; !known && b + kRecipeRecBytes <= before.size(); b += kRecipeRecBytes)
                known = std::string_view(before).substr(b, kRecipeRecBytes) == one;
            if (!known) all.append(one);
        }
        // Equal sizes mean that every record was already kept, and the write is skipped.
        if (all.size() != before.size() &&
            !ReplaceFileAtomically(lostPath, DataDirPath(WithExtension(indexName, ".lsn")), all.data(), all.size())) {
            done.push_back(label + ": " + WithExtension(indexName, ".lost") + " could not be written; nothing changed");
            return;
        }
    }
    // The records past the count, if any, stay as they were.
    kept.append(index, records * kRecipeRecBytes, std::string::npos);
    if (!ReplaceFileAtomically(indexPath, DataDirPath(WithExtension(indexName, kPlainWriteExtension)), kept.data(),
                               kept.size())) {
        done.push_back(label + ": the index file " + indexName + " could not be written; nothing changed");
        return;
    }
    // `lost` holds whole records, so the division is exact: a count of 12 with 2 taken out becomes
    // 10. It cannot fall below zero, as no more records than the count were judged.
    node.Rec.RecipeCount = static_cast<std::uint16_t>(node.Rec.RecipeCount - lost.size() / kRecipeRecBytes);
    // Leaves the write to RepairStore, which does it once after the last category.
    Store().CategoriesChanged = 1;
    done.insert(done.end(), said.begin(), said.end());
}

}  // namespace

// Only an unreadable category index, or one too short for its count, ends the check early; a wrong
// length is reported and the records present are still examined.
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
    if (size < 0 || (!bytes.empty() && file->Read(bytes.data(), bytes.size()) != bytes.size())) {
        problems.push_back(std::string(kCategoryIndexName) + " cannot be read");
        return problems;
    }
    // An empty file passes the read test above and is stopped here, before the two count bytes are
    // read.
    if (bytes.size() < 2) {
        problems.push_back(std::string(kCategoryIndexName) + " is shorter than its count (" +
                           std::to_string(bytes.size()) + " bytes)");
        return problems;
    }
    const std::uint16_t count = ReadLittleEndian16(bytes.data());
    const std::size_t expected = kCountBytes + std::size_t{count} * kCategoryRecBytes;
    if (bytes.size() != expected)
        problems.push_back(std::string(kCategoryIndexName) + " holds " + std::to_string(bytes.size()) +
                           " bytes; its count " + std::to_string(count) + " needs " + std::to_string(expected));
    std::map<std::string, int> owners;
    // Bounded by the count and by the bytes present: a count of 5 with three whole records checks
    // three.
    for (std::size_t k = 0; k < count && kCountBytes + (k + 1) * kCategoryRecBytes <= bytes.size(); ++k) {
        CategoryRec rec;
        DecodeRecord(bytes.data() + kCountBytes + k * kCategoryRecBytes, rec);
        CheckCategory(static_cast<int>(k), rec, problems);
        if (Terminated(rec.IndexFile)) {
            // The stem is compared because a category's other files are named from it.
            const std::string stem = Folded(WithExtension(FieldText(rec.IndexFile), ""));
            // `emplace` keeps the first owner, so three categories on one stem are reported as 1
            // and 2, then 1 and 3.
            auto [it, fresh] = owners.emplace(stem, static_cast<int>(k));
            if (!fresh)
                problems.push_back("categories " + std::to_string(it->second + 1) + " and " + std::to_string(k + 1) +
                                   " share the files " + FieldText(rec.IndexFile));
        }
    }
    return problems;
}

// Appends to `done` without clearing it, failed writes included. True means that the store could
// be opened and the repair ran, not that each step succeeded.
bool RepairStore(const std::string& dataDir, std::vector<std::string>& done) {
    ResetStore(dataDir);
    if (!FileExists(DataDirPath(kCategoryIndexName))) return false;
    // Taken before LoadCategoryIndex and the trimming, which can change what there is to find.
    const std::vector<std::string> before = CheckStore(dataDir);
    ResetStore(dataDir);
    if (LoadCategoryIndex(nullptr) != CategoryLoadResult::Ok) return false;
    // Read before the trimming, which sets the same flag, so that the message about counts speaks
    // only of what loading changed.
    const bool countsChanged = Store().CategoriesChanged;
    int k = 0;
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next, ++k) TrimTextsPastTheEnd(*n, k, done);
    if (Store().CategoriesChanged) {
        if (!WriteCategoryIndexNow()) done.push_back("category.idx could not be written");
        else if (countsChanged) done.push_back("category counts brought in step with the index files");
    }
    const std::vector<std::string> after = CheckStore(dataDir);
    // A problem counts as repaired when its exact line is absent from the second list.
    for (const std::string& p : before)
        if (std::find(after.begin(), after.end(), p) == after.end()) done.push_back("repaired: " + p);
    // The caller gets an empty state and must open the store again to use it.
    ResetStore(dataDir);
    return true;
}

} // namespace exchange
