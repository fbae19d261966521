// SPDX-License-Identifier: MIT
// Save Recipe and Load Recipe: single recipes to and from the "recipe.idx" / "recipe.rcp" pair of an
// export directory.
#include <cstring>
#include <string>
#include <vector>

#include "app/zestory_win.h"
#include "platform/command_loop.h"
#include "store/store.h"
#include "transfer/counted_index.h"
#include "transfer/export_paths.h"
#include "transfer/export_records.h"
#include "transfer/load_recipe_list_dialog.h"
#include "transfer/path_dialog.h"
#include "transfer/text_block.h"
#include "transfer/transfer_defaults.h"
#include "transfer/transfer_messages.h"

namespace {

constexpr const char* kCannotOpenExportData = "Unable to open data file";
constexpr const char* kCannotCreateExportData = "Unable to create data file";
constexpr const char* kCannotWriteExportData = "Unable to write data file";
constexpr const char* kCannotOpenExportIndex = "Unable to open index file";
constexpr const char* kCannotCreateExportIndex = "Unable to create index file";
constexpr const char* kCannotOpenSourceData = "Unable to open recipe data file.";
constexpr const char* kNoMemory = "Unable to allocate resources.";
// A failed write of the current category's index (our wording, after the one for "category.idx").
constexpr const char* kCannotWriteRecipeIndex = "Unable to write the Recipe Index.";

// The length of a text as read into its zeroed buffer: what the buffer holds is what is written, so a
// length from a file is never trusted past the buffer or the bytes that were really there.
std::uint16_t TextLength(const char* buffer, std::size_t maxLength) {
    return static_cast<std::uint16_t>(strnlen(buffer, maxLength));
}

}  // namespace

void TZestoryWin::CmSaveRecipe() {
    StoreState& s = Store();
    if (!s.CurrentCategory || !s.CurrentRecipe) return;
    char destination[kPathBufferSize] = {};
    if (ExecDialog(new DLG_LOADSAVERCP(this, "LOADSAVERCP_D", destination, kPathDialogSave)) != IDOK) return;
    TCommandLoop loop;

    if (!ReadTextBlockChecked(StorePath(FieldText(s.CurrentCategory->Rec.DataFile)), s.CurrentRecipe->Rec,
                              s.IngredientsBuffer, s.DirectionsBuffer)) {
        ShowTransferError(this, "Unable to open the data file");
        return;
    }
    const std::uint16_t ingredientsLen = TextLength(s.IngredientsBuffer, kMaxIngredientsLen);
    const std::uint16_t directionsLen = TextLength(s.DirectionsBuffer, kMaxDirectionsLen);

    const std::string dir = TypedDirectory(destination);
    const std::string dataPath = ExportFilePath(dir, kRecipeExportData);
    const std::string indexPath = ExportFilePath(dir, kRecipeExportIndex);
    const ExportFileState dataState = StateOf(dataPath);
    const bool dataExisted = dataState != ExportFileState::Absent;
    // A category named "Recipe" owns a "recipe.idx" in the data directory: never treat it as an export.
    if (IsDataDirectory(dir) || dataState == ExportFileState::Unusable) {
        ShowTransferError(this, dataExisted ? kCannotOpenExportData : kCannotCreateExportData, dataPath, 0);
        return;
    }
    auto data = StoreFile::Open(dataPath, dataExisted ? OpenMode::Update : OpenMode::Create);
    if (!data) {
        ShowTransferError(this, dataExisted ? kCannotOpenExportData : kCannotCreateExportData, dataPath, errno);
        return;
    }
    // The index is read before the text block is written, so a "recipe.idx" that cannot be used
    // leaves "recipe.rcp" as it was.
    const ExportFileState indexState = StateOf(indexPath);
    const bool indexExisted = indexState != ExportFileState::Absent;
    CountedIndex index(sizeof(RecipeRec));
    if (indexExisted && (indexState != ExportFileState::Plain || !index.Read(indexPath, OpenMode::Update))) {
        const int error = indexState == ExportFileState::Plain ? errno : 0;
        data->Close();
        if (!dataExisted) RemoveFile(dataPath);
        ShowTransferError(this, kCannotOpenExportIndex, indexPath, error);
        return;
    }
    if (index.IsFull()) {
        data->Close();
        if (!dataExisted) RemoveFile(dataPath);
        ShowTransferError(this, kNoMemory);
        return;
    }

    const std::int64_t offset = data->SeekEnd() ? data->Tell() : -1;
    bool written = offset >= 0 && offset + ingredientsLen + directionsLen <= std::int64_t{UINT32_MAX} &&
                   data->Write(s.IngredientsBuffer, ingredientsLen) &&
                   data->Write(s.DirectionsBuffer, directionsLen) && data->Sync();
    written = data->Close() && written;
    if (!written) {
        const int error = errno;
        if (!dataExisted) RemoveFile(dataPath);
        ShowTransferError(this, kCannotWriteExportData, dataPath, error);
        return;
    }

    RecipeRec rec{};
    SetField(rec.Title, FieldText(s.CurrentRecipe->Rec.Title));
    rec.TextOffset = static_cast<std::uint32_t>(offset);
    rec.IngredientsLen = ingredientsLen;
    rec.DirectionsLen = directionsLen;
    // Count and records change together: the index is replaced whole.
    index.Append(rec);
    if (!index.Write(indexPath)) {
        ShowTransferError(this, indexExisted ? kCannotOpenExportIndex : kCannotCreateExportIndex, indexPath, errno);
        return;
    }
    ShowTransferInfo(this, "Recipe has been Saved");
}

void TZestoryWin::CmLoadRecipe() {
    StoreState& s = Store();
    if (!s.CurrentCategory) return;
    char source[kPathBufferSize] = {};
    if (ExecDialog(new DLG_LOADSAVERCP(this, "LOADSAVERCP_D", source, kPathDialogLoad)) != IDOK) return;

    const std::string dir = TypedDirectory(source);
    const std::string indexPath = ExportFilePath(dir, kRecipeExportIndex);
    const std::string dataPath = ExportFilePath(dir, kRecipeExportData);
    if (StateOf(indexPath) == ExportFileState::Absent) {
        ShowTransferError(this, "Specified Directory does not contain any recipes to load", indexPath, ENOENT);
        return;
    }
    std::vector<int> selection;
    if (ExecDialog(new DLG_LOADRCPLIST(this, "LOADRCPLIST_D", selection, indexPath)) != IDOK) return;
    TCommandLoop loop;

    std::vector<RecipeRec> records;
    if (!ReadExportedRecipes(indexPath, records)) {
        ShowTransferError(this, "Unable to open recipe index file.", indexPath, errno);
        return;
    }
    if (!IsPlainFile(dataPath, true) || !StoreFile::Open(dataPath, OpenMode::Read)) {
        ShowTransferError(this, kCannotOpenSourceData, dataPath, errno);
        return;
    }
    const std::string ownData = StorePath(FieldText(s.CurrentCategory->Rec.DataFile));
    if (ownData.empty() || !StoreFile::Open(ownData, OpenMode::Update)) {
        ShowTransferError(this, kCannotOpenSourceData, ownData, errno);
        return;
    }

    CategoryNode& category = *s.CurrentCategory;
    int added = 0;
    for (int position : selection) {
        // Only records that were whole when listed can have been chosen; the file may have changed since.
        if (position < 0 || static_cast<std::size_t>(position) >= records.size()) continue;
        const RecipeRec& rec = records[static_cast<std::size_t>(position)];
        if (category.Rec.RecipeCount >= kMaxRecipesPerCategory) {
            ShowTransferError(this, kNoMemory);
            break;
        }
        if (!ReadTextBlockChecked(dataPath, rec, s.IngredientsBuffer, s.DirectionsBuffer)) {
            ShowTransferError(this, kCannotOpenSourceData, dataPath, errno);
            break;
        }
        const std::uint16_t ingredientsLen = TextLength(s.IngredientsBuffer, kMaxIngredientsLen);
        const std::uint16_t directionsLen = TextLength(s.DirectionsBuffer, kMaxDirectionsLen);
        // The block goes to the end of the category's data file first; it is referenced only once
        // the recipe index is written.
        std::uint32_t offset = 0;
        if (!AppendTextBlock(category.Rec.DataFile, s.IngredientsBuffer, ingredientsLen, s.DirectionsBuffer,
                             directionsLen, &offset)) {
            ShowTransferError(this, kCannotOpenSourceData, ownData, errno);
            break;
        }
        const std::string title = FieldText(rec.Title);
        const int at = RecipeListBox->AddString(title.c_str());
        RecipeNode* node = at >= 0 ? InsertRecipe(at) : nullptr;
        if (!node) {
            if (at >= 0) RecipeListBox->DeleteString(at);
            ShowTransferError(this, kNoMemory);
            break;
        }
        SetField(node->Rec.Title, title);
        node->Rec.TextOffset = offset;
        node->Rec.IngredientsLen = ingredientsLen;
        node->Rec.DirectionsLen = directionsLen;
        s.CurrentRecipe = node;
        RecipeListBox->SetSelIndex(at);
        if (category.Rec.RecipeCount == 0) EnableRecipeControls(true);
        ++category.Rec.RecipeCount;
        ++added;
    }
    s.CategoriesChanged = 1;
    s.RecipesChanged = 1;
    if (added == 0) return;
    // The files hold the loaded recipes when the command returns: the recipe index first, then the count.
    if (!WriteRecipeIndexNow()) {
        // The index on disk is still the one before: reading it again takes the loaded recipes back
        // out, so the window never shows recipes that the next start would not find.
        category.Rec.RecipeCount = static_cast<std::uint16_t>(category.Rec.RecipeCount - added);
        s.RecipesChanged = 0;
        const int error = errno;
        SelectCategory(CategoryPosition(&category));
        ShowTransferError(this, kCannotWriteRecipeIndex, StorePath(FieldText(category.Rec.IndexFile)), error);
        return;
    }
    // Should this write fail, the count on disk is put right from the index when the store is read.
    WriteCategoryIndexNow();
}
