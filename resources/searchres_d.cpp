// SPDX-License-Identifier: MIT
// SEARCHRES_D: the hits of a search, with View and Print.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// As designed, only the list is a tab stop: Enter, Alt+V and Alt+P reach the buttons.
const DialogTemplate kTemplate{
    "SEARCHRES_D", "Search Results", 141, 96, 332, 186, 0x90C800C0, kTemplateFontFace, kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::BorShade, nullptr, 0, 146, 332, 2, 0x50000002},
        {IDC_RESULTS_LIST, ControlKind::ListBox, nullptr, 15, 18, 306, 123, 0x50A10081},
        {kNoControlId, ControlKind::Static, "Category", 20, 4, 45, 8, 0x50000000},
        {kNoControlId, ControlKind::Static, "Recipe", 160, 4, 60, 8, 0x50000000},
        {IDOK, ControlKind::BorBtn, nullptr, 74, 153, 37, 25, 0x50000001},
        {IDC_RESULTS_VIEW, ControlKind::Button, "&View", 147, 154, 38, 24, 0x50000000},
        {IDC_RESULTS_PRINT, ControlKind::Button, "&Print", 220, 153, 38, 24, 0x50000000},
    }};
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
