// SPDX-License-Identifier: MIT
#include "collection/import_found_dialog.h"

#include "exchange/text_encoding.h"
#include "platform/button.h"
#include "platform/edit.h"
#include "platform/listbox.h"
#include "platform/message_box.h"
#include "platform/static.h"
#include "resources/ids.h"
#include "store/store.h"

namespace {
// Columns of the file list, in dialog units: name, format, code page, recipes.
constexpr int kFileTabs[] = {110, 190, 245};
}  // namespace

// Adds up the counts that ScanRecipeFiles stored per file, rejected recipes included. The summary
// line, CanClose's test and the total of the import's progress window all rest on this sum; an
// empty list gives 0.
std::size_t RecipesIn(const std::vector<FoundFile>& files) {
    std::size_t n = 0;
    for (const FoundFile& f : files) n += f.Recipes;
    return n;
}

// Choice is the caller's own object, held by reference, so it must outlive the dialog. AddFiles
// has to append to that same object's Files, because ShowFiles reads nothing else.
DLG_IMPORTFOUND::DLG_IMPORTFOUND(TWindow* parent, const char* resourceName, ImportChoice& choice,
                                 AddFilesAction addFiles)
    : TDialog(parent, resourceName), Choice(choice), AddFiles(std::move(addFiles)) {}

const TResponseTable& DLG_IMPORTFOUND::GetResponseTable() const {
    static const TResponseEntry entries[] = {
        EvCommand(IDC_IMPORT_ADD_FILES, &DLG_IMPORTFOUND::CmAddFiles),
        EvCommand(IDC_IMPORT_ADD_FOLDER, &DLG_IMPORTFOUND::CmAddFolder),
        EvListSelChange(IDC_IMPORT_CATEGORY_LIST, &DLG_IMPORTFOUND::CategoryPicked),
        EvEditChange(IDC_IMPORT_CATEGORY_NAME, &DLG_IMPORTFOUND::CategoryTyped),
    };
    // Built on the first call and returned by reference, hence static. Chaining to TDialog's table
    // keeps the base dialog's own responses working.
    static const TResponseTable table(&TDialog::GetResponseTable(), entries);
    return table;
}

void DLG_IMPORTFOUND::SetupWindow() {
    TDialog::SetupWindow();
    GetListBox(IDC_IMPORT_FILES)->SetTabStops(static_cast<int>(std::size(kFileTabs)), kFileTabs);
    // One less than the field size leaves room for the terminating zero in the name buffers of
    // CategoryPicked and CanClose.
    GetEdit(IDC_IMPORT_CATEGORY_NAME)->LimitText(kNameFieldSize - 1);
    TListBox* categories = GetListBox(IDC_IMPORT_CATEGORY_LIST);
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next) categories->InsertString(FieldText(n->Rec.Name).c_str(), -1);
    GetEdit(IDC_IMPORT_CATEGORY_NAME)->SetText(Choice.Category.c_str());
    // Set after the edit's text, so that Choice.OneCategory has the last word even if filling the
    // edit runs CategoryTyped.
    GetRadioButton(Choice.OneCategory ? IDC_IMPORT_OWN_CATEGORIES : IDC_IMPORT_ONE_CATEGORY)->Uncheck();
    GetRadioButton(Choice.OneCategory ? IDC_IMPORT_ONE_CATEGORY : IDC_IMPORT_OWN_CATEGORIES)->Check();
    ShowFiles();
    GetButton(IDOK)->SetFocus();
}

void DLG_IMPORTFOUND::ShowFiles() {
    TListBox* list = GetListBox(IDC_IMPORT_FILES);
    list->ClearList();
    std::vector<std::string> paths;
    for (const FoundFile& f : Choice.Files) paths.push_back(f.Report.path);
    // The folder is a prefix of each path, so cutting its length is always in range: /r/a.txt and
    // /r/sub/b.txt share /r/ and show as a.txt and sub/b.txt. The cut comes before ShownPath
    // because the conversion can change the number of bytes.
    const std::string folder = CommonFolder(paths);
    std::size_t unreadable = 0;
    for (const FoundFile& f : Choice.Files) {
        std::string row = ShownPath(f.Report.path.substr(folder.size()));
        // A null format must take this branch, as the other one appends it to a string.
        if (!f.Report.unreadable.empty() || !f.Report.format) {
            ++unreadable;
            row += "\tnot read: " + f.Report.unreadable;
        } else {
            row += std::string("\t") + f.Report.format + "\t" + exchange::EncodingName(f.Report.encoding) + "\t" +
                   std::to_string(f.Recipes) + (f.Recipes == 1 ? " recipe" : " recipes");
        }
        list->InsertString(row.c_str(), -1);
    }
    const std::size_t files = Choice.Files.size();
    const std::size_t recipes = RecipesIn(Choice.Files);
    std::string summary = std::to_string(recipes) + (recipes == 1 ? " recipe in " : " recipes in ") +
                          std::to_string(files - unreadable) +
                          (files - unreadable == 1 ? " file" : " files");
    // Files of 4 and 1 recipes plus an unreadable one give "5 recipes in 2 files, 1 not read".
    if (unreadable) summary += ", " + std::to_string(unreadable) + " not read";
    SetItemText(IDC_IMPORT_SUMMARY, summary.c_str());
}

void DLG_IMPORTFOUND::CmAddFiles() {
    AddFiles(this, false);
    // Redrawn whatever the outcome: a cancelled scan still leaves the files it had finished in
    // Choice.Files.
    ShowFiles();
}

void DLG_IMPORTFOUND::CmAddFolder() {
    AddFiles(this, true);
    ShowFiles();
}

void DLG_IMPORTFOUND::CategoryPicked() {
    TListBox* list = GetListBox(IDC_IMPORT_CATEGORY_LIST);
    const int at = list->GetSelIndex();
    // Without a selection the typed name and the radio buttons stay as they are.
    if (at < 0) return;
    char name[kNameFieldSize] = {};
    list->GetString(name, sizeof name, at);
    GetEdit(IDC_IMPORT_CATEGORY_NAME)->SetText(name);
    GetRadioButton(IDC_IMPORT_OWN_CATEGORIES)->Uncheck();
    GetRadioButton(IDC_IMPORT_ONE_CATEGORY)->Check();
}

// Emptying the field does not switch back to the files' own categories; only the radio button does
// that.
void DLG_IMPORTFOUND::CategoryTyped() {
    // Typing a name means the one category.
    if (GetEdit(IDC_IMPORT_CATEGORY_NAME)->GetTextLen() == 0) return;
    GetRadioButton(IDC_IMPORT_OWN_CATEGORIES)->Uncheck();
    GetRadioButton(IDC_IMPORT_ONE_CATEGORY)->Check();
}

bool DLG_IMPORTFOUND::CanClose() {
    if (RecipesIn(Choice.Files) == 0) {
        MessageBox(this, "None of the files holds a recipe that can be imported.", "Error", MB_OK | MB_ICONSTOP);
        GetButton(IDC_IMPORT_ADD_FILES)->SetFocus();
        return false;
    }
    // Both fields are stored before the name is tested, so a refused close has already changed
    // Choice; the next attempt overwrites them. ImportPaths uses Category only when OneCategory is
    // set.
    Choice.OneCategory = GetRadioButton(IDC_IMPORT_ONE_CATEGORY)->GetCheck() == BF_CHECKED;
    char name[kNameFieldSize] = {};
    GetItemText(IDC_IMPORT_CATEGORY_NAME, name, sizeof name);
    Choice.Category = name;
    // An empty name and one of spaces alone both give npos and are refused, while " Soups" passes
    // with its leading space kept.
    if (Choice.OneCategory && Choice.Category.find_first_not_of(' ') == std::string::npos) {
        MessageBox(this, "A Category Name must be specified", "Error", MB_OK | MB_ICONSTOP);
        GetEdit(IDC_IMPORT_CATEGORY_NAME)->SetFocus();
        return false;
    }
    return true;
}
