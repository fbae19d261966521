// SPDX-License-Identifier: MIT
// LOADCATLIST_D: which categories of an export to load.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// Lays out a list with a Select All button beside it and OK and Cancel below a dividing line. The
// list has no entries here, so the dialog's code must fill it through IDC_LOADCAT_LIST.
const DialogTemplate kTemplate{
    "LOADCATLIST_D", "Load Category Selection", 6, 20, 257, 150, 0x90C800C0, kTemplateFontFace,
    kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::BorShade, nullptr, 0, 111, 257, 1, 0x50000002},
        {kNoControlId, ControlKind::Static, "Select Categories to be Loaded:", 5, 5, 91, 8, 0x50020000},
        {IDC_LOADCAT_LIST, ControlKind::ListBox, nullptr, 6, 19, 199, 80, 0x50A1000B},
        {IDC_LOADCAT_SELECT_ALL, ControlKind::BorBtn, "Select &All", 213, 42, 37, 25, 0x50010000},
        {IDOK, ControlKind::BorBtn, nullptr, 82, 118, 37, 25, 0x50010001},
        {IDCANCEL, ControlKind::BorBtn, nullptr, 138, 118, 37, 25, 0x50010000},
    }};
// Must stay below kTemplate: within a file, globals are initialised from top to bottom.
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
