// SPDX-License-Identifier: MIT
#include "collection/export_recipes_dialog.h"

#include "platform/button.h"
#include "platform/listbox.h"
#include "platform/message_box.h"
#include "resources/ids.h"
#include "store/store.h"

// Lets the user pick categories and one of two formats, and hands both back through references, so
// the caller's variables must outlive the dialog. SetupWindow fills the list in the store's order
// and checks the button for the incoming format; CanClose copies the choices back and refuses an
// empty selection.
DLG_EXPORTRCP::DLG_EXPORTRCP(TWindow* parent, const char* resourceName, std::vector<int>& selection,
                             exchange::ExportFormat& format)
    : TDialog(parent, resourceName), Selection(selection), Format(format) {}

// Built once, at the first call, and chained to TDialog's table so that the base class still
// handles its own commands.
const TResponseTable& DLG_EXPORTRCP::GetResponseTable() const {
    static const TResponseEntry entries[] = {
        EvCommand(IDC_EXPORT_SELECT_ALL, &DLG_EXPORTRCP::CmSelectAll),
    };
    static const TResponseTable table(&TDialog::GetResponseTable(), entries);
    return table;
}

void DLG_EXPORTRCP::SetupWindow() {
    TDialog::SetupWindow();
    TListBox* list = GetListBox(IDC_EXPORT_LIST);
    // Appended, never sorted: a chosen position must be the category's place in CategoryList.
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next) list->InsertString(FieldText(n->Rec.Name).c_str(), -1);
    const bool json = Format == exchange::ExportFormat::Json;
    // Both buttons are set, so one ends up checked and the other not, whatever state they started
    // in.
    GetRadioButton(json ? IDC_EXPORT_MEALMASTER : IDC_EXPORT_JSON)->Uncheck();
    GetRadioButton(json ? IDC_EXPORT_JSON : IDC_EXPORT_MEALMASTER)->Check();
    list->SetFocus();
}

bool DLG_EXPORTRCP::CanClose() {
    // Written to the caller's vector even when the dialog then stays open; a later attempt
    // overwrites it.
    Selection = GetListBox(IDC_EXPORT_LIST)->GetSelIndexes();
    // Unlike Save Category, nothing chosen is refused: an export of no recipes helps nobody.
    if (Selection.empty()) {
        MessageBox(this, "Select the Categories to be Exported", "Error", MB_OK | MB_ICONSTOP);
        GetListBox(IDC_EXPORT_LIST)->SetFocus();
        return false;
    }
    Format = GetRadioButton(IDC_EXPORT_JSON)->GetCheck() == BF_CHECKED ? exchange::ExportFormat::Json
                                                                       : exchange::ExportFormat::MealMaster;
    return true;
}

// Index -1 addresses every entry, as in the Windows list box message.
void DLG_EXPORTRCP::CmSelectAll() { GetListBox(IDC_EXPORT_LIST)->SetSel(-1, true); }
