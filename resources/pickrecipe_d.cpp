// SPDX-License-Identifier: MIT
// PICKRECIPE_D: which recipe of a file of several the recipe editor takes.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// Lays out a list with OK and Cancel as constant data, then registers it during static
// initialisation.
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
// Both labels share this style; WS_GROUP makes each begin a group of its own.
constexpr std::uint32_t kLabel = kChild | WS_GROUP | SS_LEFT;

// LBS_NOTIFY makes the list report selection changes and double clicks to the dialog. Without
// LBS_SORT, rows keep the order in which they are added.
const DialogTemplate kTemplate{
    "PICKRECIPE_D",
    "Select Recipe from File",
    60, 30, 230, 170,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    kTemplateFontFace,
    kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::Static, "Select Recipe to be Loaded:", 6, 7, 120, 8, kLabel},
        {IDC_PICKRECIPE_SOURCE, ControlKind::Static, nullptr, 6, 19, 218, 8, kLabel},
        {IDC_PICKRECIPE_LIST, ControlKind::ListBox, nullptr, 6, 31, 218, 92,
         kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
        {kNoControlId, ControlKind::BorShade, nullptr, 0, 131, 230, 2, kChild | BSS_HDIP},
        {IDOK, ControlKind::BorBtn, "OK", 62, 138, 37, 25, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, ControlKind::BorBtn, "Cancel", 131, 138, 37, 25, kChild | WS_TABSTOP | BS_PUSHBUTTON},
    },
};
// Keep this after kTemplate, which has to be initialised before it is registered.
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
