// SPDX-License-Identifier: MIT
#include "search/search_dialog.h"

#include <new>
#include <vector>

#include "platform/edit.h"
#include "platform/listbox.h"
#include "platform/message_box.h"
#include "resources/ids.h"
#include "store/store.h"

DLG_SEARCH::DLG_SEARCH(TWindow* parent, const char* resourceName, std::unique_ptr<std::uint16_t[]>& selIndices,
                       std::uint16_t& selCount, std::int16_t titleMode, char* searchText)
    : TDialog(parent, resourceName),
      SelIndices(selIndices),
      SelCount(selCount),
      TitleMode(titleMode),
      SearchText(searchText) {}

const TResponseTable& DLG_SEARCH::GetResponseTable() const {
    static const TResponseEntry entries[] = {
        EvCommand(IDC_SEARCH_SELECT_ALL, &DLG_SEARCH::CmSelectAll),
    };
    static const TResponseTable table(&TDialog::GetResponseTable(), entries);
    return table;
}

void DLG_SEARCH::SetupWindow() {
    TDialog::SetupWindow();
    SetCaption(TitleMode ? "Search Recipe Title" : "Search Recipe Ingredients");
    TEdit* text = GetEdit(IDC_SEARCH_TEXT);
    text->LimitText(static_cast<int>(kNameFieldSize));
    TListBox* list = GetListBox(IDC_SEARCH_CATEGORIES);
    // Inserted at the end, never sorted: a chosen position must be the category's place in CategoryList.
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next) list->InsertString(FieldText(n->Rec.Name).c_str(), -1);
    text->SetFocus();
}

bool DLG_SEARCH::CanClose() {
    TEdit* text = GetEdit(IDC_SEARCH_TEXT);
    text->GetText(SearchText, static_cast<int>(kNameFieldSize));
    // Spaces belong to the text: only an empty field is refused.
    if (SearchText[0] == '\0') {
        MessageBox(this, "Search Text must be specified", "Error", MB_OK | MB_ICONSTOP);
        text->SetFocus();
        return false;
    }
    const std::vector<int> selected = GetListBox(IDC_SEARCH_CATEGORIES)->GetSelIndexes();
    SelCount = static_cast<std::uint16_t>(selected.size());
    SelIndices.reset(new (std::nothrow) std::uint16_t[selected.size()]);
    if (SelIndices) {
        for (std::size_t i = 0; i < selected.size(); ++i) SelIndices[i] = static_cast<std::uint16_t>(selected[i]);
    }
    return true;
}

void DLG_SEARCH::CmSelectAll() {
    TListBox* list = GetListBox(IDC_SEARCH_CATEGORIES);
    // Every entry in one selection: row by row, each would be merged with all chosen before it.
    list->SetSel(-1, true);
}
