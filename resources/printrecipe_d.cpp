// SPDX-License-Identifier: MIT
// PRINTRECIPE_D: where a recipe is printed, the printer or a text file.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// Shared by the controls below. OK and Cancel add no WS_TABSTOP to it, so they are not tab stops.
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;

// Offers two destinations as radio buttons, with the file name indented under the second. WS_GROUP
// on the "Text File Name:" label starts a new group there, which ends the radio buttons' group.
// Neither button is checked in this table, so the dialog's code has to set the first choice.
const DialogTemplate kTemplate{
    "PRINTRECIPE_D",
    "Print Recipe",
    6, 18, 189, 124,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    kTemplateFontFace,
    kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::BorShade, nullptr, 0, 83, 189, 3, kChild | BSS_HDIP},
        {IDC_PRINT_TO_PRINTER, ControlKind::BorRadio, "Send Recipe to Printer", 12, 11, 106, 10,
         kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {IDC_PRINT_TO_FILE, ControlKind::BorRadio, "Send Recipe to Text File", 12, 29, 101, 10,
         kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {kNoControlId, ControlKind::Static, "Text File Name:", 24, 43, 60, 8, kChild | WS_GROUP | SS_LEFT},
        {IDC_PRINT_FILE_NAME, ControlKind::Edit, nullptr, 24, 54, 151, 12, kChild | WS_BORDER | WS_TABSTOP},
        {IDOK, ControlKind::BorBtn, nullptr, 20, 92, 37, 25, kChild | BS_DEFPUSHBUTTON},
        {IDCANCEL, ControlKind::BorBtn, nullptr, 127, 92, 37, 25, kChild | BS_PUSHBUTTON},
    },
};
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
