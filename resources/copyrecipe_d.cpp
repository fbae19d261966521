// SPDX-License-Identifier: MIT
// COPYRECIPE_D: the category a recipe is copied to.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// Describes the Copy Recipe dialog as data, with two fixed fields for the recipe and its present
// category above a list of target categories, and registers it during static initialization. The
// style constants come first because the template's rows are built from them.
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t kLabel = kChild | WS_GROUP | SS_LEFT;

// LBS_SORT orders the list by text, so a row's position does not tell in which order the
// categories were added. BS_DEFPUSHBUTTON makes OK the button for Enter.
const DialogTemplate kTemplate{
    "COPYRECIPE_D",
    "Copy Recipe",
    155, 76, 256, 154,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    kTemplateFontFace,
    kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::BorShade, nullptr, 0, 114, 255, 2, kChild | BSS_HDIP},
        {kNoControlId, ControlKind::Static, "Copy Recipe:", 6, 7, 46, 8, kLabel},
        {IDC_COPY_TITLE, ControlKind::Static, nullptr, 61, 7, 190, 8, kLabel},
        {kNoControlId, ControlKind::Static, "From Category:", 6, 23, 53, 8, kLabel},
        {IDC_COPY_FROM_CATEGORY, ControlKind::Static, nullptr, 61, 22, 190, 9, kLabel},
        {kNoControlId, ControlKind::Static, "To Category:", 6, 42, 46, 8, kLabel},
        {IDC_COPY_TO_LIST, ControlKind::ListBox, nullptr, 61, 42, 189, 60,
         kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT},
        {IDOK, ControlKind::BorBtn, "OK", 61, 123, 37, 25, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, ControlKind::BorBtn, "Cancel", 152, 123, 37, 25, kChild | WS_TABSTOP | BS_PUSHBUTTON},
    },
};
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
