// SPDX-License-Identifier: MIT
// An exported category index and the files it names, as Load Category and Save Category meet them on
// a medium from elsewhere: the index is listed, its categories are imported into a small store (which
// then loads with every recipe read), and a save adds a record to it. Nothing outside the data and the
// export directory may change, and the store's own files stay as they were.
//
// Input: a control byte (bit 0: the directory was typed with a closing separator, so the index is
// "category.idx" rather than "catgeory.idx"), then named entries for the export directory, with kinds
// (see fuzz_support.h).
#include <algorithm>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "fuzz/store_checks.h"
#include "fuzz/transfer_setup.h"
#include "store/store.h"
#include "transfer/counted_index.h"
#include "transfer/export_paths.h"
#include "transfer/export_records.h"

namespace {

constexpr std::size_t kMaxEntries = 16;
constexpr std::size_t kMaxImports = 8;
constexpr std::size_t kDosNameLength = 12;  // 8 + "." + 3

using Entries = std::vector<std::pair<std::string, std::string>>;

void CheckListed(const std::vector<CategoryRec>& records) {
    FUZZ_CHECK(records.size() <= CountedIndex::kMaxRecords);
    for (const CategoryRec& rec : records) {
        FUZZ_CHECK(strnlen(rec.Name, sizeof rec.Name) < sizeof rec.Name);
        FUZZ_CHECK(strnlen(rec.IndexFile, sizeof rec.IndexFile) < sizeof rec.IndexFile);
        FUZZ_CHECK(strnlen(rec.DataFile, sizeof rec.DataFile) < sizeof rec.DataFile);
    }
}

void CheckImported(const std::string& exportDir, const CategoryRec& exported, const CategoryRec& local) {
    const std::string indexName = FieldText(local.IndexFile);
    const std::string dataName = FieldText(local.DataFile);
    FUZZ_CHECK(CategoryFilesUsable(local));
    FUZZ_CHECK(indexName.size() <= kDosNameLength && dataName.size() <= kDosNameLength);
    FUZZ_CHECK(FieldText(local.Name) == FieldText(exported.Name));
    const std::string index = fuzz::ReadFile(StorePath(indexName));
    FUZZ_CHECK(index == fuzz::ReadFile(ExportFilePath(exportDir, FieldText(exported.IndexFile))));
    FUZZ_CHECK(fuzz::ReadFile(StorePath(dataName)) == fuzz::ReadFile(ExportFilePath(exportDir, FieldText(exported.DataFile))));
    FUZZ_CHECK(local.RecipeCount == std::min<std::size_t>(index.size() / sizeof(RecipeRec), kMaxRecipesPerCategory));
}

void LoadCategories(const fuzz::TransferDirs& dirs, const std::vector<CategoryRec>& listed) {
    StoreState& s = Store();
    fuzz::SortedNames names;
    fuzz::LoadTransferStore(dirs.data, names);
    for (std::size_t k = 0; k < listed.size() && k < kMaxImports; ++k) {
        const Entries before = fuzz::Snapshot(dirs.data);
        CategoryRec local{};
        if (ImportCategoryFiles(dirs.exportDir, listed[k], local) != ImportedFiles::Copied) {
            FUZZ_CHECK(fuzz::Snapshot(dirs.data) == before);
            break;
        }
        CheckImported(dirs.exportDir, listed[k], local);
        CategoryNode* node = InsertCategory(names.Add(local.Name));
        FUZZ_CHECK(node);
        node->Rec = local;
        ++s.CategoryCount;
        FUZZ_CHECK(fuzz::OwnsItsFiles(node));
    }
    fuzz::CheckCategoryList();
    FUZZ_CHECK(WriteCategoryIndexNow());

    // The store with its new categories loads, and every recipe reads.
    fuzz::SortedNames again;
    fuzz::LoadTransferStore(dirs.data, again);
    for (int p = 0; p < s.CategoryCount; ++p) {
        s.CurrentCategory = GetCategory(p);
        fuzz::SelectAndRead();
        SaveRecipeIndex(0);
    }
    ResetStore();
}

// What Save Category does to an export index it finds: the count is put right, then a record is added.
void SaveIntoIndex(const std::string& indexPath) {
    CountedIndex index(sizeof(CategoryRec));
    const ExportFileState state = StateOf(indexPath);
    if (state == ExportFileState::Unusable) return;
    if (state == ExportFileState::Plain) {
        if (!index.Read(indexPath, OpenMode::Update)) return;
        if (index.WasInexact() && !index.Write(indexPath)) return;
    }
    CategoryRec rec{};
    SetField(rec.Name, "Saved");
    SetField(rec.IndexFile, "saved.idx");
    SetField(rec.DataFile, "saved.rcp");
    fuzz::AppendAndCheck(index, indexPath, rec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::TempDir temp;
    const fuzz::TransferDirs dirs(temp);
    fuzz::InputReader in(data, size);
    const std::uint8_t control = in.Byte();
    fuzz::WriteNamedFiles(in, dirs.exportDir, kMaxEntries, true);
    const Entries outBefore = fuzz::Snapshot(dirs.out);
    const Entries dataBefore = fuzz::Snapshot(dirs.data);

    const std::string indexPath =
        ExportFilePath(dirs.exportDir, (control & 1) ? kExportIndexAfterSeparator : kExportIndexWithoutSeparator);
    std::vector<CategoryRec> listed;
    const bool readable = ReadExportedCategories(indexPath, listed);
    if (!readable) FUZZ_CHECK(listed.empty());
    CheckListed(listed);
    if (readable) LoadCategories(dirs, listed);

    // The store's own files are as they were; only "category.idx" and the new copies differ.
    const Entries dataAfter = fuzz::Snapshot(dirs.data);
    for (const auto& entry : dataBefore)
        if (entry.first != kCategoryIndexName)
            FUZZ_CHECK(std::find(dataAfter.begin(), dataAfter.end(), entry) != dataAfter.end());

    SaveIntoIndex(indexPath);
    FUZZ_CHECK(fuzz::Snapshot(dirs.out) == outBefore);
    return 0;
}
