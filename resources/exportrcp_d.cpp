// SPDX-License-Identifier: MIT
// EXPORTRCP_D: which categories to export, and in which format.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// Describes the export dialog as data, a multiple-choice category list above two format buttons,
// and registers that description during static initialization, so no call from elsewhere is
// needed.
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;

// The two radio buttons exclude each other because they share one group: it opens at the "Format:"
// label's WS_GROUP and ends at OK, which carries the next one. A control with that style put
// between them would split the pair. LBS_SORT orders the list by text, so a row's position need
// not be the order in which it was added.
const DialogTemplate kTemplate{
    "EXPORTRCP_D",
    "Export Recipes",
    103, 58, 250, 156,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    kTemplateFontFace,
    kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::BorShade, nullptr, 1, 115, 249, 3, kChild | BSS_HDIP},
        {kNoControlId, ControlKind::Static, "Select Categories to be Exported:", 7, 5, 120, 8,
         kChild | WS_GROUP | SS_LEFT},
        {IDC_EXPORT_LIST, ControlKind::ListBox, nullptr, 7, 17, 197, 69,
         kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT | LBS_MULTIPLESEL},
        {IDC_EXPORT_SELECT_ALL, ControlKind::BorBtn, "Select &All", 209, 32, 37, 25, kChild | WS_TABSTOP},
        {kNoControlId, ControlKind::Static, "Format:", 7, 93, 30, 8, kChild | WS_GROUP | SS_LEFT},
        {IDC_EXPORT_MEALMASTER, ControlKind::BorRadio, "&Meal-Master", 45, 92, 60, 10,
         kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {IDC_EXPORT_JSON, ControlKind::BorRadio, "schema.org &JSON", 110, 92, 80, 10,
         kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {IDOK, ControlKind::BorBtn, nullptr, 78, 124, 37, 25, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, ControlKind::BorBtn, nullptr, 134, 124, 37, 25, kChild | WS_TABSTOP},
    }};
// The comma expression exists for the call; it must stay below kTemplate, as objects in one source
// file are initialized from top to bottom.
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
