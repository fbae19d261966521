// SPDX-License-Identifier: MIT
#include "editing/pick_recipe_dialog.h"

#include "platform/listbox.h"
#include "platform/message_box.h"
#include "resources/ids.h"

// Lists the titles of a file's recipes and hands back the position of the one taken. Titles and
// Chosen are references, so the caller's objects must outlive the dialog. A double click runs CmOk
// like the button, so CanClose checks the selection either way, and it alone writes Chosen.
DLG_PICKRECIPE::DLG_PICKRECIPE(TWindow* parent, const char* resourceName, const std::vector<std::string>& titles,
                               std::string source, int& chosen)
    : TDialog(parent, resourceName), Titles(titles), Source(std::move(source)), Chosen(chosen) {}

const TResponseTable& DLG_PICKRECIPE::GetResponseTable() const {
    static const TResponseEntry entries[] = {
        EvListDblClk(IDC_PICKRECIPE_LIST, &DLG_PICKRECIPE::CmTakeSelected),
    };
    static const TResponseTable table(&TDialog::GetResponseTable(), entries);
    return table;
}

void DLG_PICKRECIPE::SetupWindow() {
    TDialog::SetupWindow();
    SetItemText(IDC_PICKRECIPE_SOURCE, Source.c_str());
    TListBox* list = GetListBox(IDC_PICKRECIPE_LIST);
    // A collection may hold many thousands: filled in one change of the list, in the file's order.
    std::size_t bytes = 0;
    for (const std::string& t : Titles) bytes += t.size();
    std::size_t next = 0;
    // Each call advances next without a bound check, so the list may ask for no more than the
    // Titles.size() entries announced here.
    list->FillList(Titles.size(), bytes, [&]() -> std::string_view { return Titles[next++]; });
    list->SetSelIndex(0);
    list->SetFocus();
}

void DLG_PICKRECIPE::CmTakeSelected() { CmOk(); }

bool DLG_PICKRECIPE::CanClose() {
    const int selected = GetListBox(IDC_PICKRECIPE_LIST)->GetSelIndex();
    // An empty list ends here too, since no position in it is valid.
    if (selected < 0 || selected >= static_cast<int>(Titles.size())) {
        MessageBox(this, "A Recipe must be selected", "Error", MB_OK | MB_ICONSTOP);
        GetListBox(IDC_PICKRECIPE_LIST)->SetFocus();
        return false;
    }
    Chosen = selected;
    return true;
}
