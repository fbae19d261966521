// SPDX-License-Identifier: MIT
// SEARCH_D: the search text and the categories to search.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// As designed, Tab moves between the text and the list only: Enter, Escape and Alt+A reach the buttons.
const DialogTemplate kTemplate{
    "SEARCH_D", "Search Parameters", 187, 93, 189, 145, 0x90C800C0, kTemplateFontFace, kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::BorShade, nullptr, 0, 104, 189, 3, 0x50000002},
        {kNoControlId, ControlKind::Static, "Search Text:", 7, 7, 45, 8, 0x50000000},
        {IDC_SEARCH_TEXT, ControlKind::Edit, nullptr, 56, 5, 128, 12, 0x50810000},
        {kNoControlId, ControlKind::Static, "Categories to Search:", 6, 25, 72, 8, 0x50000000},
        {IDC_SEARCH_CATEGORIES, ControlKind::ListBox, nullptr, 7, 38, 136, 58, 0x50A1000B},
        {IDC_SEARCH_SELECT_ALL, ControlKind::BorBtn, "Select &All", 149, 49, 37, 25, 0x50000000},
        {IDOK, ControlKind::BorBtn, nullptr, 48, 113, 37, 25, 0x50000001},
        {IDCANCEL, ControlKind::BorBtn, nullptr, 104, 113, 37, 25, 0x50000000},
    }};
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
