// SPDX-License-Identifier: MIT
// LOADRCPLIST_D: which recipes of an export to load into the current category.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// The layout of LOADCATLIST_D made 20 units taller: list, Select All, dividing line and the OK and
// Cancel buttons each sit 20 lower (the list at 39 instead of 19). The gap holds
// IDC_LOADRCP_CATEGORY at 22, a blank line for the name of the receiving category.
const DialogTemplate kTemplate{
    "LOADRCPLIST_D", "Load Recipe Selection", 6, 0, 257, 170, 0x90C800C0, kTemplateFontFace,
    kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::BorShade, nullptr, 0, 131, 257, 1, 0x50000002},
        {kNoControlId, ControlKind::Static, "Select Recipe to be Loaded to Category:", 5, 9, 139, 8, 0x50020000},
        {IDC_LOADRCP_LIST, ControlKind::ListBox, nullptr, 6, 39, 199, 80, 0x50A1000B},
        {IDC_LOADRCP_SELECT_ALL, ControlKind::BorBtn, "Select &All", 213, 62, 37, 25, 0x50010000},
        {IDOK, ControlKind::BorBtn, nullptr, 82, 138, 37, 25, 0x50010001},
        {IDCANCEL, ControlKind::BorBtn, nullptr, 138, 138, 37, 25, 0x50010000},
        {IDC_LOADRCP_CATEGORY, ControlKind::Static, nullptr, 7, 22, 192, 8, 0x50020000},
    }};
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
