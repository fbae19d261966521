// SPDX-License-Identifier: MIT
// IMPORTREPORT_D: what an import brought in, per category, and the recipes it rejected.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// Builds the constant description of a report dialog with two lists and registers it during static
// initialisation. The controls only reserve places: the summary text and the list rows are not set
// here.
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;

// SS_NOPREFIX shows an ampersand in the summary as it is instead of underlining the next letter.
// LBS_USETABSTOPS lets a row's tab characters line up columns. The single button is centred: (300
// - 37) / 2 gives 131.
const DialogTemplate kTemplate{
    "IMPORTREPORT_D",
    "Import Report",
    40, 20, 300, 226,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    kTemplateFontFace,
    kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::BorShade, nullptr, 0, 190, 300, 3, kChild | BSS_HDIP},
        {IDC_REPORT_SUMMARY, ControlKind::Static, nullptr, 7, 5, 286, 17, kChild | SS_LEFT | SS_NOPREFIX},
        {kNoControlId, ControlKind::Static, "Categories:", 7, 25, 120, 8, kChild | WS_GROUP | SS_LEFT},
        {IDC_REPORT_CATEGORIES, ControlKind::ListBox, nullptr, 7, 35, 286, 60,
         kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_USETABSTOPS},
        {kNoControlId, ControlKind::Static, "Rejected Recipes:", 7, 100, 120, 8, kChild | WS_GROUP | SS_LEFT},
        {IDC_REPORT_REJECTED, ControlKind::ListBox, nullptr, 7, 110, 286, 58,
         kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_USETABSTOPS},
        {IDC_REPORT_SAVE_REJECTED, ControlKind::Button, "Save &Rejected...", 7, 172, 66, 14, kChild | WS_TABSTOP},
        {IDOK, ControlKind::BorBtn, nullptr, 131, 197, 37, 25, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
    }};
// Initialised after kTemplate because it is defined after it; the call needs the finished
// template.
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
