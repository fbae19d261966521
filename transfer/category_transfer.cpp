// SPDX-License-Identifier: MIT
// Save Category and Load Category: whole categories, each with its two files, to and from an export
// directory that holds an exported category index.
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/zestory_win.h"
#include "platform/command_loop.h"
#include "search/search_win.h"
#include "store/store.h"
#include "transfer/counted_index.h"
#include "transfer/export_paths.h"
#include "transfer/export_records.h"
#include "transfer/load_category_list_dialog.h"
#include "transfer/load_category_source_dialog.h"
#include "transfer/save_category_dialog.h"
#include "transfer/transfer_defaults.h"
#include "transfer/transfer_messages.h"

namespace {

constexpr const char* kCannotOpenExportIndex = "Unable to Open Category Index";
constexpr const char* kCannotCreateExportIndex = "Unable to Create Category Index";
constexpr const char* kCannotCopyIndex = "Unable to Copy Index File";
constexpr const char* kCannotCopyData = "Unable to Copy Data File";
constexpr const char* kNoMemory = "Unable to allocate resources.";
// A failed write of the store's own index, in the words the category commands use for it.
constexpr const char* kCannotWriteCategoryIndex = "Unable to write the Category Index.";
constexpr const char* kDataFileExtension = ".rcp";
constexpr const char* kNothingLoaded = "None of the chosen categories has been loaded.";
// The fixed names of export directories. A category's copies never take one of them: a later save or
// load into the same directory would take the copy for the export's own index or data file.
const std::vector<std::string> kExportFixedNames = {kExportIndexAfterSeparator, kExportIndexWithoutSeparator,
                                                    kRecipeExportIndex, kRecipeExportData};
// The gauge moves three times per category: its index copy, its data copy, its record.
constexpr int kStepsPerCategory = 3;

// Gets the exported index of a save ready: an existing one is read (its count put right when its
// records do not bear it out), a missing one is created with count 0.
bool PrepareExportIndex(TWindow* owner, const std::string& dir, const std::string& path, CountedIndex& index) {
    const ExportFileState state = StateOf(path);
    // The data directory's own "category.idx" is the store's, not an export.
    if (IsDataDirectory(dir)) {
        ShowTransferError(owner, state == ExportFileState::Absent ? kCannotCreateExportIndex : kCannotOpenExportIndex,
                          path, 0);
        return false;
    }
    if (state != ExportFileState::Absent) {
        if (state != ExportFileState::Plain || !index.Read(path, OpenMode::Update) ||
            (index.WasInexact() && !index.Write(path))) {
            ShowTransferError(owner, kCannotOpenExportIndex, path, errno);
            return false;
        }
        return true;
    }
    // No rename and no directory sync: until the first record's write makes the directory durable, a
    // crash leaves the directory as it was or with an empty index, both an export without categories.
    if (!index.Create(path)) {
        ShowTransferError(owner, kCannotCreateExportIndex, path, errno);
        return false;
    }
    return true;
}

// A copy of a store file that failed because the file is a pipe, device or directory says so: the
// message then names the file, which the user must look at.
std::string CopyFailure(const char* message, const CategoryNode& node, const std::string& storeName) {
    struct stat st;
    const std::string path = StorePath(storeName);
    if (path.empty() || LookUpExactName(path, st, false) != 0 || S_ISREG(st.st_mode)) return message;
    return std::string(message) + "\n\nCategory \"" + FieldText(node.Rec.Name) + "\": " + storeName +
           " is not a plain file.";
}

// Copies one category's files into the export directory and records it there. Every record is on
// disk with its count before the next category starts. False (message shown) stops the save.
bool SaveOneCategory(TWindow& owner, const CategoryNode& node, const std::string& dir, const std::string& indexPath,
                     CountedIndex& index, TSearchWin& progress, int& steps) {
    CategoryRec rec{};
    SetField(rec.Name, FieldText(node.Rec.Name));
    rec.RecipeCount = node.Rec.RecipeCount;

    char indexName[kFileNameFieldSize] = {};
    MakeIndexFileName(rec.Name, indexName, dir.c_str(), kExportFixedNames);
    const std::string dataName = WithExtension(indexName, kDataFileExtension);
    const std::string indexCopy = JoinPath(dir, indexName);
    const std::string dataCopy = JoinPath(dir, dataName);

    // A category whose index and data file may not belong together (an interrupted write not yet
    // finished) is not exported as a mismatched pair.
    if (indexName[0] == '\0' || !RecoverCategoryFiles(node.Rec) ||
        CopyDataFile(StorePath(FieldText(node.Rec.IndexFile)).c_str(), indexCopy.c_str()) != 0) {
        const int error = errno;
        ShowTransferError(&owner, CopyFailure(kCannotCopyIndex, node, FieldText(node.Rec.IndexFile)).c_str(), indexCopy,
                          error);
        return false;
    }
    progress.SetProgress(++steps);
    SetField(rec.IndexFile, indexName);

    // A copy without its record would only litter the medium.
    if (CopyDataFile(StorePath(FieldText(node.Rec.DataFile)).c_str(), dataCopy.c_str()) != 0) {
        const int error = errno;
        RemoveFile(indexCopy);
        ShowTransferError(&owner, CopyFailure(kCannotCopyData, node, FieldText(node.Rec.DataFile)).c_str(), dataCopy,
                          error);
        return false;
    }
    progress.SetProgress(++steps);
    SetField(rec.DataFile, dataName);

    if (!index.Append(rec) || !index.Write(indexPath)) {
        const int error = errno;
        RemoveFile(indexCopy);
        RemoveFile(dataCopy);
        ShowTransferError(&owner, kCannotCreateExportIndex, indexPath, error);
        return false;
    }
    progress.SetProgress(++steps);
    return true;
}

// What stopped a load: the command's message, the category and why.
std::string LoadFailure(const char* message, const CategoryRec& rec, const std::string& problem) {
    return std::string(message) + "\n\nCategory \"" + FieldText(rec.Name) + "\": " + problem + ".\n" +
           kNothingLoaded;
}

// Copies one exported category into the data directory under fresh names and adds it to the list
// box and CategoryList at the place the list box gives it. Null stops the load; `failure` then says
// which category failed and why.
CategoryNode* LoadOneCategory(TZestoryWin& win, const std::string& dir, const CategoryRec& rec, std::string& failure) {
    StoreState& s = Store();
    CategoryRec local{};
    switch (ImportCategoryFiles(dir, rec, local)) {
    case ImportedFiles::IndexNotCopied:
        failure = LoadFailure(kCannotCopyIndex, rec, ExportFileProblem(dir, FieldText(rec.IndexFile)));
        return nullptr;
    case ImportedFiles::DataNotCopied:
        failure = LoadFailure(kCannotCopyData, rec, ExportFileProblem(dir, FieldText(rec.DataFile)));
        return nullptr;
    case ImportedFiles::Copied:
        break;
    }
    const std::string name = FieldText(local.Name);
    int position = s.CategoryCount < kMaxCategories ? win.CategoryListBox->AddString(name.c_str()) : -1;
    CategoryNode* node = position >= 0 ? InsertCategory(position) : nullptr;
    if (!node) {
        if (position >= 0) win.CategoryListBox->DeleteString(position);
        RemoveFile(JoinPath(s.DataDir, FieldText(local.IndexFile)));
        RemoveFile(JoinPath(s.DataDir, FieldText(local.DataFile)));
        failure = LoadFailure(kNoMemory, rec, "there is no room for it in the list");
        return nullptr;
    }
    node->Rec = local;
    ++s.CategoryCount;
    return node;
}

// Why a directory holds no export to load: it is not there (or no medium is), or it holds neither name.
std::string NoExportDetail(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) return TransferErrorDetail(dir, errno);
    return std::string("Neither ") + kExportIndexWithoutSeparator + " nor " + kExportIndexAfterSeparator + " is in " +
           dir + ".";
}

// Takes loaded categories back out of the list box and CategoryList and removes their copies, when
// "category.idx" could not be written to name them.
void TakeBackCategories(TZestoryWin& win, const std::vector<CategoryNode*>& loaded) {
    StoreState& s = Store();
    for (CategoryNode* node : loaded) {
        const int position = CategoryPosition(node);
        if (position < 0) continue;
        const CategoryRec rec = node->Rec;
        win.CategoryListBox->DeleteString(position);
        RemoveCategory(position);
        --s.CategoryCount;
        RemoveFile(JoinPath(s.DataDir, FieldText(rec.IndexFile)));
        RemoveFile(JoinPath(s.DataDir, FieldText(rec.DataFile)));
    }
    const int current = CategoryPosition(s.CurrentCategory);
    if (current >= 0) win.CategoryListBox->SetSelIndex(current);
}

}  // namespace

void TZestoryWin::CmSaveCategory() {
    StoreState& s = Store();
    std::vector<int> selection;
    char destination[kPathBufferSize] = {};
    if (ExecDialog(new DLG_SAVECAT(this, "SAVECAT_D", selection, destination)) != IDOK) return;

    const std::string dir = TypedDirectory(destination);
    const std::string indexPath = ExportFilePath(dir, ExportedCategoryIndexName(destination));
    CountedIndex index(sizeof(CategoryRec));
    if (!PrepareExportIndex(this, dir, indexPath, index)) return;
    if (index.Count() + selection.size() > CountedIndex::kMaxRecords) {
        ShowTransferError(this, kNoMemory);
        return;
    }

    ProgressRunning = 1;
    TSearchWin progress(this, "Saving Categories");
    progress.Create();
    progress.SetTotal(kStepsPerCategory * static_cast<std::int32_t>(selection.size()));
    int steps = 0;
    bool completed = true;
    // The save does not look at ProgressRunning: once started it runs to its end or its first error.
    for (int position : selection) {
        if (position < 0 || position >= s.CategoryCount) continue;
        if (!SaveOneCategory(*this, *GetCategory(position), dir, indexPath, index, progress, steps)) {
            completed = false;
            break;
        }
    }
    if (ProgressRunning) progress.Destroy();
    if (completed) ShowTransferInfo(this, "Categories have been Saved");
}

void TZestoryWin::CmLoadCategory() {
    StoreState& s = Store();
    char source[kPathBufferSize] = {};
    if (ExecDialog(new DLG_LOADCATSRC(this, "LOADCATSRC_D", source)) != IDOK) return;

    const std::string dir = TypedDirectory(source);
    const std::string indexPath = ExportedCategoryIndexToLoad(dir, source);
    if (StateOf(indexPath) == ExportFileState::Absent) {
        ShowTransferError(this, "Specified Directory does not contain any categories to load", NoExportDetail(dir));
        return;
    }
    std::vector<int> selection;
    if (ExecDialog(new DLG_LOADCATLIST(this, "LOADCATLIST_D", selection, indexPath)) != IDOK) return;
    TCommandLoop loop;

    std::vector<CategoryRec> records;
    if (!ReadExportedCategories(indexPath, records)) {
        ShowTransferError(this, "Unable to open Category Index File", indexPath, errno);
        return;
    }
    std::vector<CategoryNode*> loaded;
    for (int position : selection) {
        // Only records that were whole when listed can have been chosen; the file may have changed since.
        if (position < 0 || static_cast<std::size_t>(position) >= records.size()) continue;
        std::string failure;
        CategoryNode* node = LoadOneCategory(*this, dir, records[static_cast<std::size_t>(position)], failure);
        if (!node) {
            // All or nothing: a load that stopped halfway would leave the user to find out which of the
            // chosen categories came in.
            TakeBackCategories(*this, loaded);
            ShowTransferError(this, failure.c_str());
            return;
        }
        loaded.push_back(node);
    }
    if (loaded.empty()) return;
    // The loaded categories exist once "category.idx" names them; until then nothing else changes.
    if (!WriteCategoryIndexNow()) {
        const int error = errno;
        TakeBackCategories(*this, loaded);
        ShowTransferError(this, kCannotWriteCategoryIndex, DataDirPath(kCategoryIndexName), error);
        return;
    }

    CategoryNode* last = loaded.back();
    EnableCategoryControls();
    const int position = CategoryPosition(last);
    CategoryListBox->SetSelIndex(position);
    SelectCategory(position);
    // Coming from a window without categories, Add Recipe is still off when the imported category
    // has recipes (selecting such a category leaves it alone); a readable category allows adding.
    if (ViewRecipeButton->IsEnabled()) AddRecipeButton->Enable(true);
    s.CategoriesChanged = 1;
}
