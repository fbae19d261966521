// SPDX-License-Identifier: MIT
#include "transfer/export_records.h"

#include "store/category_index.h"
#include "store/file_layer.h"
#include "store/file_utils.h"
#include "store/store_paths.h"
#include "store/store_state.h"
#include "transfer/counted_index.h"
#include "transfer/export_paths.h"

bool ReadExportedCategories(const std::string& path, std::vector<CategoryRec>& out) {
    out.clear();
    CountedIndex index(sizeof(CategoryRec));
    if (!IsPlainFile(path, true) || !index.Read(path)) return false;
    for (std::size_t k = 0; k < index.Count(); ++k) {
        CategoryRec rec = index.RecordAs<CategoryRec>(k);
        TerminateField(rec.Name);
        TerminateField(rec.IndexFile);
        TerminateField(rec.DataFile);
        out.push_back(rec);
    }
    return true;
}

bool ReadExportedRecipes(const std::string& path, std::vector<RecipeRec>& out) {
    out.clear();
    CountedIndex index(sizeof(RecipeRec));
    if (!IsPlainFile(path, true) || !index.Read(path)) return false;
    for (std::size_t k = 0; k < index.Count(); ++k) {
        RecipeRec rec = index.RecordAs<RecipeRec>(k);
        TerminateField(rec.Title);
        out.push_back(rec);
    }
    return true;
}

bool CopyFromExport(const std::string& dir, const std::string& name, const std::string& target) {
    if (!IsBareFileName(name)) return false;
    const std::string path = ExportFilePath(dir, name);
    if (!IsPlainFile(path, false)) return false;
    return CopyDataFile(path.c_str(), target.c_str()) == 0;
}

ImportedFiles ImportCategoryFiles(const std::string& dir, const CategoryRec& exported, CategoryRec& local) {
    local = CategoryRec{};
    char indexName[kFileNameFieldSize] = {};
    MakeIndexFileName(exported.Name, indexName);
    const std::string dataName = DataFileNameFor(indexName);
    const std::string indexTarget = JoinPath(Store().DataDir, indexName);
    const std::string dataTarget = JoinPath(Store().DataDir, dataName);

    if (indexName[0] == '\0' || !CopyFromExport(dir, FieldText(exported.IndexFile), indexTarget))
        return ImportedFiles::IndexNotCopied;
    // Copies of a category that does not enter the list are removed again, so no file is left
    // in the data directory that no category names.
    if (!CopyFromExport(dir, FieldText(exported.DataFile), dataTarget)) {
        RemoveFile(indexTarget);
        return ImportedFiles::DataNotCopied;
    }
    SetField(local.Name, FieldText(exported.Name));
    SetField(local.IndexFile, indexName);
    SetField(local.DataFile, dataName);
    // The copied index decides how many recipes there are, as it does whenever the store is read. A
    // copy whose size cannot be had would enter with no recipes, and the next recipe added there
    // would write an index without the copied ones.
    const long records = RecipeRecordsOnDisk(local);
    if (records < 0) {
        RemoveFile(indexTarget);
        RemoveFile(dataTarget);
        return ImportedFiles::IndexNotCopied;
    }
    local.RecipeCount = static_cast<std::uint16_t>(records);
    return ImportedFiles::Copied;
}
