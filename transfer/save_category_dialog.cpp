// SPDX-License-Identifier: MIT
#include "transfer/save_category_dialog.h"

#include "platform/edit.h"
#include "platform/listbox.h"
#include "platform/message_box.h"
#include "resources/ids.h"
#include "store/store.h"
#include "transfer/destination_folder.h"
#include "transfer/path_fields.h"
#include "transfer/transfer_defaults.h"

// Lets the user pick categories and a directory, and writes both into variables the caller owns,
// which must outlive the dialog. SetupWindow lists the categories in CategoryList order, so the
// positions CanClose hands back count along that same chain and hold only while it stays
// unchanged.
DLG_SAVECAT::DLG_SAVECAT(TWindow* parent, const char* resourceName, std::vector<int>& selection,
                         char* destination)
    : TDialog(parent, resourceName), Selection(selection), Destination(destination) {}

const TResponseTable& DLG_SAVECAT::GetResponseTable() const {
    // Static, like the table below, because the function returns a reference that has to stay
    // valid after the call.
    static const TResponseEntry entries[] = {
        EvCommand(IDC_SAVECAT_SELECT_ALL, &DLG_SAVECAT::CmSelectAll),
    };
    static const TResponseTable table(&TDialog::GetResponseTable(), entries);
    return table;
}

void DLG_SAVECAT::SetupWindow() {
    TDialog::SetupWindow();
    TEdit* destination = GetEdit(IDC_SAVECAT_DESTINATION);
    destination->LimitText(kPathFieldLimit);
    MakeDirectoryField(*destination, "Save Category To");
    TListBox* list = GetListBox(IDC_SAVECAT_LIST);
    // Appended, never sorted: a chosen position must be the category's place in CategoryList.
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next)
        list->InsertString(FieldText(n->Rec.Name).c_str(), -1);
    destination->SetText(kDefaultTransferPath);
    destination->SetFocus();
}

// Destination is overwritten before the checks, so it changes even when closing is refused.
// Selection is replaced only after both checks pass, and may then be empty.
bool DLG_SAVECAT::CanClose() {
    TEdit* destination = GetEdit(IDC_SAVECAT_DESTINATION);
    destination->GetText(Destination, kPathBufferSize);
    if (Destination[0] == '\0') {
        MessageBox(this, "A Save To destination must be specified", "Error", MB_OK | MB_ICONSTOP);
        destination->SetFocus();
        return false;
    }
    if (!ConfirmDestinationFolder(this, Destination)) {
        destination->SetFocus();
        return false;
    }
    Selection = GetListBox(IDC_SAVECAT_LIST)->GetSelIndexes();
    return true;
}

// Here -1 means every row, whereas InsertString in SetupWindow takes it as the end of the list.
void DLG_SAVECAT::CmSelectAll() { GetListBox(IDC_SAVECAT_LIST)->SetSel(-1, true); }
