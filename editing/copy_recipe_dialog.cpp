// SPDX-License-Identifier: MIT
#include "editing/copy_recipe_dialog.h"

#include <string>

#include "platform/listbox.h"
#include "resources/ids.h"
#include "store/store.h"

// Offers the categories other than the current one as targets for a copy and reports the pick
// through two pointers that must stay valid while the dialog runs. SetupWindow fills the list box
// and Listed in step, so CanClose can use one selected index for both the name and the node.
DLG_COPYRECIPE::DLG_COPYRECIPE(TWindow* parent, const char* resourceName, char* destinationName,
                               CategoryNode** destination)
    : TDialog(parent, resourceName), DestinationName(destinationName), Destination(destination) {}

void DLG_COPYRECIPE::SetupWindow() {
    TDialog::SetupWindow();
    const StoreState& s = Store();
    SetItemText(IDC_COPY_FROM_CATEGORY, s.CurrentCategory ? FieldText(s.CurrentCategory->Rec.Name).c_str() : "");
    SetItemText(IDC_COPY_TITLE, s.CurrentRecipe ? FieldText(s.CurrentRecipe->Rec.Title).c_str() : "");
    TListBox* list = GetListBox(IDC_COPY_TO_LIST);
    // Every category but the current one itself, in the main list's order (appended, not sorted).
    for (CategoryNode* node = s.CategoryList; node; node = node->Next) {
        if (node == s.CurrentCategory)
            continue;
        list->InsertString(FieldText(node->Rec.Name).c_str(), -1);
        Listed.push_back(node);
    }
    list->SetSelIndex(0);
    list->SetFocus();
}

bool DLG_COPYRECIPE::CanClose() {
    TListBox* list = GetListBox(IDC_COPY_TO_LIST);
    const int selected = list->GetSelIndex();
    // When the current category is the only one, Listed is empty and no index passes this test.
    // The name buffer then keeps its old contents, so the null node alone tells that nothing was
    // picked.
    if (selected >= 0 && selected < static_cast<int>(Listed.size())) {
        list->GetString(DestinationName, static_cast<int>(kNameFieldSize), selected);
        *Destination = Listed[static_cast<std::size_t>(selected)];
    } else {
        *Destination = nullptr;
    }
    return true;
}
