// SPDX-License-Identifier: MIT
// SAVECAT_D: which categories to save, and where to.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// Puts both questions of a save into one dialog, which loading splits between LOADCATSRC_D and
// LOADCATLIST_D. The list ends at 86 (17 + 69), just above the destination row at 91, so a taller
// list means moving everything below it.
const DialogTemplate kTemplate{
    "SAVECAT_D", "Save Category", 103, 58, 250, 156, 0x90C800C0, kTemplateFontFace, kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::BorShade, nullptr, 1, 115, 249, 3, 0x50000002},
        {kNoControlId, ControlKind::Static, "Select Cateogories to be Saved:", 7, 5, 107, 8, 0x50020000},
        {IDC_SAVECAT_LIST, ControlKind::ListBox, nullptr, 7, 17, 197, 69, 0x50A1000B},
        {kNoControlId, ControlKind::Static, "Save To:", 6, 92, 31, 8, 0x50020000},
        {IDC_SAVECAT_SELECT_ALL, ControlKind::BorBtn, "Select &All", 209, 32, 37, 25, 0x50010000},
        {IDC_SAVECAT_DESTINATION, ControlKind::Edit, nullptr, 45, 91, 196, 12, 0x50810000},
        {IDOK, ControlKind::BorBtn, nullptr, 78, 124, 37, 25, 0x50010001},
        {IDCANCEL, ControlKind::BorBtn, nullptr, 134, 124, 37, 25, 0x50010000},
    }};
// The value is never read; the initialiser is there for its call, which runs during static
// initialisation.
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
