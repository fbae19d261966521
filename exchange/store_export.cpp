// SPDX-License-Identifier: MIT
#include "exchange/store_export.h"

#include <unordered_set>

#include <algorithm>
#include <cstring>

#include "exchange/json_writer.h"
#include "store/record_bytes.h"
#include "store/store.h"

namespace exchange {
namespace {

// Reads the categories of the open store and writes their recipes to a MealMaster or JSON file.
// ExportStore turns names into nodes for ExportCategories, which runs ForEachRecipe over each
// category and collects the output in one buffer, written out whenever it reaches kWritePiece. The
// temporary file is renamed only after a successful sync and close, so until then a file already
// at the target path stays as it was. OpenStoreReadOnly fills the CategoryList that the exports
// walk, so it or another load must come first.
constexpr std::size_t kWritePiece = 1 << 20;

// Reads at most `limit` bytes. A read that comes up short without an error is no failure; `out` is
// cut to what arrived.
bool ReadWhole(const std::string& path, std::string& out, std::size_t limit) {
    auto f = StoreFile::Open(path, OpenMode::Read);
    if (!f) return false;
    const std::int64_t size = f->Size();
    if (size < 0) return false;
    out.resize(std::min<std::size_t>(static_cast<std::size_t>(size), limit));
    const std::size_t got = out.empty() ? 0 : f->Read(out.data(), out.size());
    if (f->Failed()) return false;
    out.resize(got);
    f->Close();
    return true;
}

}  // namespace

// The text pieces are views into a local buffer, so the callback must copy what it wants to keep.
bool ForEachRecipe(const CategoryRec& category, const std::function<void(const StoreRecipeText&)>& recipe) {
    if (!CategoryFilesUsable(category)) return false;
    const std::string indexPath = StorePath(FieldText(category.IndexFile));
    const std::string dataPath = StorePath(FieldText(category.DataFile));
    if (indexPath.empty() || dataPath.empty()) return false;
    std::string index, data;
    // The limit leaves out index records past the category's count.
    if (!ReadWhole(indexPath, index, std::size_t{category.RecipeCount} * kRecipeRecBytes)) return false;
    if (!ReadWhole(dataPath, data, SIZE_MAX)) return false;
    const std::string_view all(data);
    // An offset past the end gives an empty text, a block running past it a short one. The text
    // also ends at `cap` or at its first NUL; without a NUL, `find` gives npos and `min` picks the
    // size.
    auto piece = [&](std::uint64_t at, std::size_t n, std::size_t cap) {
        if (at >= all.size()) return std::string_view();
        std::string_view s = all.substr(static_cast<std::size_t>(at), std::min(n, cap));
        return s.substr(0, std::min(s.find('\0'), s.size()));
    };
    // The condition skips a partial record at the end.
    for (std::size_t i = 0; i + kRecipeRecBytes <= index.size(); i += kRecipeRecBytes) {
        RecipeRec r;
        DecodeRecord(index.data() + i, r);
        TerminateField(r.Title);
        const std::string title = FieldText(r.Title);
        recipe({title, piece(r.TextOffset, r.IngredientsLen, kMaxIngredientsLen),
                piece(std::uint64_t{r.TextOffset} + r.IngredientsLen, r.DirectionsLen, kMaxDirectionsLen)});
    }
    return true;
}

ExportResult ExportStore(const std::string& outPath, ExportFormat format, const std::vector<std::string>& names,
                         const ExportProgress& progress) {
    ExportResult result;
    std::vector<const CategoryNode*> chosen;
    // The first category of a given name wins, and a name given twice is exported once. An unknown
    // name fails the export before any file is touched.
    for (const std::string& name : names) {
        const CategoryNode* found = nullptr;
        for (const CategoryNode* n = Store().CategoryList; n && !found; n = n->Next)
            if (FieldText(n->Rec.Name) == name) found = n;
        if (!found) {
            result.error = "no category " + name;
            return result;
        }
        if (std::find(chosen.begin(), chosen.end(), found) == chosen.end()) chosen.push_back(found);
    }
    if (names.empty())
        for (const CategoryNode* n = Store().CategoryList; n; n = n->Next) chosen.push_back(n);
    return ExportCategories(outPath, format, chosen, progress);
}

ExportResult ExportCategories(const std::string& outPath, ExportFormat format,
                              const std::vector<const CategoryNode*>& chosen, const ExportProgress& progress) {
    ExportResult result;
    // Store order whatever the order they come in; looked up in a set, as all 65,535 may be chosen.
    const std::unordered_set<const CategoryNode*> wanted(chosen.begin(), chosen.end());
    std::vector<const CategoryNode*> ordered;
    for (const CategoryNode* n = Store().CategoryList; n; n = n->Next)
        if (wanted.count(n)) ordered.push_back(n);

    const std::string temp = outPath + ".part";
    // Clears what an earlier, interrupted export may have left.
    RemoveFile(temp);
    auto out = StoreFile::Open(temp, OpenMode::Create);
    if (!out) {
        result.error = "cannot create " + temp;
        return result;
    }
    std::string buffer = format == ExportFormat::MealMaster ? MealMasterFileStart() : std::string(kJsonArrayStart);
    bool ok = true;
    // Does nothing once `ok` is false, so nothing more is written after a failure or a cancel.
    auto drain = [&](bool all) {
        if (ok && (all || buffer.size() >= kWritePiece)) {
            ok = buffer.empty() || out->Write(buffer.data(), buffer.size());
            // The medium takes each piece while the next is made, so the final sync has little left.
            if (ok && !all) out->StartWriteback();
            buffer.clear();
        }
    };
    bool first = true;
    for (const CategoryNode* n : ordered) {
        const std::string name = FieldText(n->Rec.Name);
        const bool read = ForEachRecipe(n->Rec, [&](const StoreRecipeText& r) {
            if (format == ExportFormat::MealMaster) AppendMealMasterRecipe(buffer, name, r);
            else AppendJsonRecipe(buffer, name, r, first);
            first = false;
            ++result.recipes;
            drain(false);
            if (ok && progress && !progress(result.recipes)) {
                result.cancelled = true;
                ok = false;
            }
        });
        if (result.cancelled) break;
        if (!read) {
            result.error = "cannot read the files of category " + name;
            ok = false;
            break;
        }
        ++result.categories;
    }
    // `first` is still true when no recipe was written; the array then needs only its bracket, not
    // the ending that follows a recipe.
    if (ok && format == ExportFormat::Json) buffer += first ? "]\n" : std::string(kJsonArrayEnd);
    drain(true);
    ok = ok && out->Sync();
    // Close stands first so that it runs even when an earlier step failed.
    ok = out->Close() && ok;
    if (!ok || !RenameFile(temp, outPath)) {
        RemoveFile(temp);
        // A more exact error set earlier is kept.
        if (result.error.empty()) result.error = result.cancelled ? "cancelled" : "cannot write " + outPath;
        return result;
    }
    // Comes after the rename, to make the new directory entry durable too.
    SyncDirectory(DirectoryOf(outPath));
    result.ok = true;
    return result;
}

} // namespace exchange

namespace exchange {

bool OpenStoreReadOnly(const std::string& dataDir) {
    ResetStore(dataDir);
    std::string bytes;
    if (!ReadWhole(DataDirPath(kCategoryIndexName), bytes, SIZE_MAX) || bytes.size() < 2) return false;
    const std::uint16_t count = ReadLittleEndian16(bytes.data());
    StoreState& s = Store();
    // Stops at the last whole record when the file is shorter than its count says.
    for (std::size_t k = 0; k < count && kCountBytes + (k + 1) * kCategoryRecBytes <= bytes.size(); ++k) {
        CategoryNode* n = AppendCategory();
        if (!n) return false;
        DecodeRecord(bytes.data() + kCountBytes + k * kCategoryRecBytes, n->Rec);
        TerminateField(n->Rec.Name);
        TerminateField(n->Rec.IndexFile);
        TerminateField(n->Rec.DataFile);
        // A negative result means that the index file could not be counted, and the count stored
        // in the record stays.
        const long records = RecipeRecordsOnDisk(n->Rec);
        if (records >= 0) n->Rec.RecipeCount = static_cast<std::uint16_t>(records);
        ++s.CategoryCount;
    }
    return true;
}

} // namespace exchange
