// SPDX-License-Identifier: MIT
#include "transfer/path_dialog.h"

#include "platform/edit.h"
#include "platform/message_box.h"
#include "resources/ids.h"
#include "store/limits.h"
#include "transfer/path_fields.h"

// Runs one path field for both saving and loading. Mode picks the label, captions and error text,
// while Kind picks whether the field offers directories or files. CanClose copies the text into
// the caller's buffer and refuses an empty one.
DLG_LOADSAVERCP::DLG_LOADSAVERCP(TWindow* parent, const char* resourceName, char* path, int mode,
                                 TypedPathKind kind)
    : TDialog(parent, resourceName), Path(path), Mode(mode), Kind(kind) {}

void DLG_LOADSAVERCP::SetupWindow() {
    TDialog::SetupWindow();
    if (IsSaveMode()) {
        SetItemText(IDC_PATH_LABEL, "Save To:");
        SetCaption("Save Recipe Destination");
    } else {
        SetItemText(IDC_PATH_LABEL, "Load From:");
        SetCaption("Load Recipe Source");
    }
    TEdit* field = GetEdit(IDC_PATH_FIELD);
    field->LimitText(static_cast<int>(kNameFieldSize));
    // Kind is tested before the mode, so a file field gets the load caption even in save mode.
    if (Kind == TypedPathKind::FileToRead)
        MakeFileToReadField(*field, "Load Recipe From Text File");
    else
        MakeDirectoryField(*field, IsSaveMode() ? "Save Recipe To" : "Load Recipe From");
    field->SetText("A:\\");
    field->SetFocus();
}

bool DLG_LOADSAVERCP::CanClose() {
    GetItemText(IDC_PATH_FIELD, Path, static_cast<int>(kNameFieldSize));
    // Only an empty text is refused here; a path that does not exist still closes the dialog.
    if (Path[0] == '\0') {
        MessageBox(this, IsSaveMode() ? "A Destination must be specified" : "A Source must be specified", "Error",
                   MB_OK | MB_ICONSTOP);
        GetEdit(IDC_PATH_FIELD)->SetFocus();
        return false;
    }
    return true;
}
