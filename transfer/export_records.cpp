#include "transfer/export_records.h"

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
