// SPDX-License-Identifier: MIT
#include "editing/edit_category_name_dialog.h"

#include <cstring>

#include "platform/edit.h"
#include "platform/message_box.h"
#include "resources/ids.h"
#include "store/limits.h"

// Edits one category name in the caller's buffer, whose first byte on entry decides both the
// caption and the starting text. CanClose writes to that buffer only after it has read a non-empty
// name, so a refused close leaves the old name in place.
DLG_EDITCATNAME::DLG_EDITCATNAME(TWindow* parent, const char* resourceName, char* name)
    : TDialog(parent, resourceName), Name(name) {}

void DLG_EDITCATNAME::SetupWindow() {
    TDialog::SetupWindow();
    TEdit* field = GetEdit(IDC_CATEGORY_NAME);
    field->LimitText(static_cast<int>(kNameFieldSize));
    if (Name[0] != '\0') {
        field->SetText(Name);
        SetCaption("Edit Category");
    } else {
        field->SetText("");
        SetCaption("Add Category");
    }
    field->SetFocus();
}

bool DLG_EDITCATNAME::CanClose() {
    char typed[kNameFieldSize] = {};
    GetItemText(IDC_CATEGORY_NAME, typed, sizeof typed);
    if (typed[0] == '\0') {
        MessageBox(this, "At least one character must be entered for the category name", "Error",
                   MB_OK | MB_ICONSTOP);
        GetEdit(IDC_CATEGORY_NAME)->SetFocus();
        return false;
    }
    // Copies the whole array, not just the string, so no tail of a longer old name stays behind
    // the new one.
    std::memcpy(Name, typed, sizeof typed);
    return true;
}
