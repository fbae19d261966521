// SPDX-License-Identifier: MIT
#include "transfer/load_recipe_list_dialog.h"

#include "platform/listbox.h"
#include "resources/ids.h"
#include "store/store.h"
#include "transfer/export_records.h"

DLG_LOADRCPLIST::DLG_LOADRCPLIST(TWindow* parent, const char* resourceName, std::vector<int>& selection,
                                 std::string indexPath)
    : TDialog(parent, resourceName), Selection(selection), IndexPath(std::move(indexPath)) {}

const TResponseTable& DLG_LOADRCPLIST::GetResponseTable() const {
    static const TResponseEntry entries[] = {
        EvCommand(IDC_LOADRCP_SELECT_ALL, &DLG_LOADRCPLIST::CmSelectAll),
    };
    static const TResponseTable table(&TDialog::GetResponseTable(), entries);
    return table;
}

void DLG_LOADRCPLIST::SetupWindow() {
    TDialog::SetupWindow();
    if (const CategoryNode* current = Store().CurrentCategory)
        SetItemText(IDC_LOADRCP_CATEGORY, FieldText(current->Rec.Name).c_str());
    // An index that cannot be read leaves the list empty; the load then has nothing to choose.
    std::vector<RecipeRec> records;
    ReadExportedRecipes(IndexPath, records);
    TListBox* list = GetListBox(IDC_LOADRCP_LIST);
    // Appended in file order, never sorted: a chosen position is the record's place in the file.
    for (const RecipeRec& rec : records) list->InsertString(rec.Title, -1);
}

bool DLG_LOADRCPLIST::CanClose() {
    Selection = GetListBox(IDC_LOADRCP_LIST)->GetSelIndexes();
    return true;
}

void DLG_LOADRCPLIST::CmSelectAll() { GetListBox(IDC_LOADRCP_LIST)->SetSel(-1, true); }
