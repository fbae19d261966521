// SPDX-License-Identifier: MIT
// Add Category, Delete Category and Edit Category (rename) of the main window.
//
// Each command leaves the store complete on disk, ordered so that a crash between any two file steps
// leaves a store that loads with the category as before or as after the command: the files of a new
// category exist before "category.idx" names them; a deleted category leaves "category.idx" before its
// files go; a renamed category's files are copied to their new names, "category.idx" switches to them,
// and only then do the old files go.
#include <cstring>
#include <string>

#include "app/zestory_win.h"
#include "editing/edit_category_name_dialog.h"
#include "platform/message_box.h"
#include "store/store.h"

namespace {

constexpr const char* kNoResources = "Unable to allocate resources.";
constexpr const char* kCannotWriteCategoryIndex = "Unable to write the Category Index.";
constexpr const char* kCannotRename = "Unable to rename the category files";

void ShowStop(TWindow* owner, const char* text) { MessageBox(owner, text, "Error", MB_OK | MB_ICONSTOP); }

// A new, empty file of the store, on the medium before anything names it.
bool CreateEmptyStoreFile(const std::string& name) {
    const std::string path = StorePath(name);
    if (path.empty()) return false;
    auto file = StoreFile::Open(path, OpenMode::Create);
    if (!file) return false;
    bool ok = file->Sync();
    ok = file->Close() && ok;
    if (!ok) RemoveFile(path);
    return ok;
}

void RemoveStoreFile(const std::string& name) {
    const std::string path = StorePath(name);
    if (!path.empty()) RemoveFile(path);
}

bool CopyStoreFile(const std::string& from, const std::string& to) {
    const std::string fromPath = StorePath(from);
    const std::string toPath = StorePath(to);
    return !fromPath.empty() && !toPath.empty() && CopyDataFile(fromPath.c_str(), toPath.c_str()) == 0;
}

// Gives the category at `from` the record `rec`, moving it to where its name sorts and selecting it.
// The new entry and node go in before the old ones come out, so a failed allocation leaves the list
// box and CategoryList as they were. Returns the new position, or -1 on that failure.
int MoveCategoryEntry(TListBox& list, int from, const CategoryRec& rec) {
    const int added = list.AddString(rec.Name);
    if (added < 0) return -1;
    CategoryNode* node = InsertCategory(added);
    if (!node) {
        list.DeleteString(added);
        return -1;
    }
    node->Rec = rec;
    const int old = added <= from ? from + 1 : from;
    list.DeleteString(old);
    RemoveCategory(old);
    const int position = added > from ? added - 1 : added;
    list.SetSelIndex(position);
    Store().CurrentCategory = node;
    return position;
}

}  // namespace

void TZestoryWin::CmAddCategory() {
    StoreState& s = Store();
    // CategoryCount is 16-bit: one more would wrap it round to no categories.
    if (s.CategoryCount >= kMaxCategories) {
        ShowStop(this, kNoResources);
        return;
    }
    char name[kNameFieldSize] = {};
    if (ExecDialog(new DLG_EDITCATNAME(this, "EDITCATNAME_D", name)) != IDOK) return;

    char indexFile[kFileNameFieldSize] = {};
    MakeIndexFileName(name, indexFile);
    // No unique name left counts as a file that cannot be created.
    if (indexFile[0] == '\0' || !CreateEmptyStoreFile(indexFile)) {
        ShowStop(this, "Unable to create category index file");
        return;
    }
    const std::string dataFile = DataFileNameFor(indexFile);
    if (!CreateEmptyStoreFile(dataFile)) {
        // The index file alone would only be a stray file that no category names.
        RemoveStoreFile(indexFile);
        ShowStop(this, "Unable to create category recipe data file");
        return;
    }

    const int i = CategoryListBox->AddString(name);
    CategoryNode* node = i < 0 ? nullptr : InsertCategory(i);
    if (!node) {
        // Take everything back so that the list box and CategoryList stay in step.
        if (i >= 0) CategoryListBox->DeleteString(i);
        RemoveStoreFile(indexFile);
        RemoveStoreFile(dataFile);
        ShowStop(this, kNoResources);
        return;
    }
    SetField(node->Rec.Name, name);
    SetField(node->Rec.IndexFile, indexFile);
    SetField(node->Rec.DataFile, dataFile);
    node->Rec.RecipeCount = 0;
    ++s.CategoryCount;
    if (!WriteCategoryIndexNow()) {
        RemoveCategory(i);
        CategoryListBox->DeleteString(i);
        --s.CategoryCount;
        RemoveStoreFile(indexFile);
        RemoveStoreFile(dataFile);
        ShowStop(this, kCannotWriteCategoryIndex);
        return;
    }

    if (!CategoryListBox->IsEnabled()) CategoryListBox->Enable(true);
    CategoryListBox->SetSelIndex(i);
    SelectCategory(i);
    EnableCategoryControls();
    s.CategoriesChanged = 1;
}

void TZestoryWin::CmDeleteCategory() {
    StoreState& s = Store();
    int i = CategoryPosition(s.CurrentCategory);
    if (i < 0) return;
    const std::string question = "Deleting Category " + FieldText(s.CurrentCategory->Rec.Name) +
                                 " will remove all the recipes in this category. Do you wish to continue?";
    // Enter keeps the category; deleting it takes a deliberate Y.
    if (MessageBox(this, question.c_str(), "Warning", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;

    const CategoryRec deleted = s.CurrentCategory->Rec;
    RemoveCategory(i);
    --s.CategoryCount;
    bool removeFiles = true;
    if (!WriteCategoryIndexNow()) {
        // "category.idx" still names the category: put it back as it was.
        CategoryNode* back = InsertCategory(i);
        if (back) {
            back->Rec = deleted;
            ++s.CategoryCount;
            s.CurrentCategory = back;
            ShowStop(this, kCannotWriteCategoryIndex);
            return;
        }
        // Without memory to put it back the deletion stands in memory; the files stay for as long as
        // the index on disk names them.
        removeFiles = false;
    }

    // The recipes go with the files: nothing of the list is written back.
    SaveRecipeIndex(0);
    s.RecipesChanged = 0;
    s.CurrentCategory = nullptr;
    if (removeFiles) {
        RemoveStoreFile(FieldText(deleted.IndexFile));
        RemoveStoreFile(FieldText(deleted.DataFile));
    }
    CategoryListBox->DeleteString(i);

    if (s.CategoryCount == 0) {
        EnterNoCategoriesState();
    } else {
        if (i == s.CategoryCount) --i;
        CategoryListBox->SetSelIndex(i);
        SelectCategory(i);
    }
    s.CategoriesChanged = 1;
}

void TZestoryWin::CmEditCategory() {
    StoreState& s = Store();
    const int i = CategoryPosition(s.CurrentCategory);
    if (i < 0) return;
    const CategoryRec old = s.CurrentCategory->Rec;
    char name[kNameFieldSize] = {};
    std::memcpy(name, old.Name, sizeof name);
    name[kNameFieldSize - 1] = '\0';
    if (ExecDialog(new DLG_EDITCATNAME(this, "EDITCATNAME_D", name)) != IDOK) return;
    if (std::strcmp(name, old.Name) == 0) return;

    // The old files still exist while the new name is formed, so the new names always differ from them.
    char indexFile[kFileNameFieldSize] = {};
    MakeIndexFileName(name, indexFile);
    const std::string dataFile = DataFileNameFor(indexFile);
    CategoryRec renamed{};
    SetField(renamed.Name, name);
    SetField(renamed.IndexFile, indexFile);
    SetField(renamed.DataFile, dataFile);
    renamed.RecipeCount = old.RecipeCount;

    auto dropCopies = [&] {
        RemoveStoreFile(indexFile);
        RemoveStoreFile(dataFile);
    };
    if (indexFile[0] == '\0' || !CopyStoreFile(FieldText(old.IndexFile), indexFile) ||
        !CopyStoreFile(FieldText(old.DataFile), dataFile)) {
        if (indexFile[0] != '\0') dropCopies();
        ShowStop(this, kCannotRename);
        return;
    }

    const int j = MoveCategoryEntry(*CategoryListBox, i, renamed);
    if (j < 0) {
        dropCopies();
        ShowStop(this, kNoResources);
        return;
    }
    if (!WriteCategoryIndexNow()) {
        // "category.idx" still names the old files: the category goes back to them.
        if (MoveCategoryEntry(*CategoryListBox, j, old) >= 0) {
            dropCopies();
            ShowStop(this, kCannotRename);
            return;
        }
        // Without memory to go back, the new name stands in memory and both sets of files stay.
        s.CategoriesChanged = 1;
        return;
    }
    RemoveStoreFile(FieldText(old.IndexFile));
    RemoveStoreFile(FieldText(old.DataFile));
    s.CategoriesChanged = 1;
}
