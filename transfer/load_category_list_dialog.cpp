// SPDX-License-Identifier: MIT
#include "transfer/load_category_list_dialog.h"

#include "platform/listbox.h"
#include "resources/ids.h"
#include "transfer/export_records.h"

DLG_LOADCATLIST::DLG_LOADCATLIST(TWindow* parent, const char* resourceName, std::vector<int>& selection,
                                 std::string indexPath)
    : TDialog(parent, resourceName), Selection(selection), IndexPath(std::move(indexPath)) {}

const TResponseTable& DLG_LOADCATLIST::GetResponseTable() const {
    static const TResponseEntry entries[] = {
        EvCommand(IDC_LOADCAT_SELECT_ALL, &DLG_LOADCATLIST::CmSelectAll),
    };
    static const TResponseTable table(&TDialog::GetResponseTable(), entries);
    return table;
}

void DLG_LOADCATLIST::SetupWindow() {
    TDialog::SetupWindow();
    // An index that cannot be read leaves the list empty; the load then has nothing to choose.
    std::vector<CategoryRec> records;
    ReadExportedCategories(IndexPath, records);
    TListBox* list = GetListBox(IDC_LOADCAT_LIST);
    // Appended in file order, never sorted: a chosen position is the record's place in the file.
    for (const CategoryRec& rec : records) list->InsertString(rec.Name, -1);
}

bool DLG_LOADCATLIST::CanClose() {
    Selection = GetListBox(IDC_LOADCAT_LIST)->GetSelIndexes();
    return true;
}

void DLG_LOADCATLIST::CmSelectAll() { GetListBox(IDC_LOADCAT_LIST)->SetSel(-1, true); }
