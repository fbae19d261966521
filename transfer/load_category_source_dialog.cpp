// SPDX-License-Identifier: MIT
#include "transfer/load_category_source_dialog.h"

#include "platform/edit.h"
#include "platform/message_box.h"
#include "resources/ids.h"
#include "transfer/path_fields.h"
#include "transfer/transfer_defaults.h"

// Asks for the source directory and hands the typed text back through the caller's buffer.
// SetupWindow offers a default path, and CanClose lets the dialog end only once the field holds
// text.
DLG_LOADCATSRC::DLG_LOADCATSRC(TWindow* parent, const char* resourceName, char* source)
    : TDialog(parent, resourceName), Source(source) {}

void DLG_LOADCATSRC::SetupWindow() {
    TDialog::SetupWindow();
    TEdit* source = GetEdit(IDC_LOADCAT_SOURCE);
    source->LimitText(kPathFieldLimit);
    MakeDirectoryField(*source, "Load Category From");
    source->SetText(kDefaultTransferPath);
    source->SetFocus();
}

bool DLG_LOADCATSRC::CanClose() {
    TEdit* source = GetEdit(IDC_LOADCAT_SOURCE);
    // Source is overwritten before the check, so a refused close leaves an empty string in the
    // caller's buffer.
    source->GetText(Source, kPathBufferSize);
    if (Source[0] == '\0') {
        MessageBox(this, "A Load From source must be specified", "Error", MB_OK | MB_ICONSTOP);
        source->SetFocus();
        return false;
    }
    return true;
}
