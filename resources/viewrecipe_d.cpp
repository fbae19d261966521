// SPDX-License-Identifier: MIT
// VIEWRECIPE_D: a recipe shown read-only, with a Print button.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
// Against the editor's kTextBoxStyle this adds ES_READONLY and leaves out the tab stop and the
// Enter key's new line: 0x50A00804 here, 0x50A11004 there.
constexpr std::uint32_t kTextBox = kChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY;

// Mirrors EDITRECIPE_D: the same window rectangle and the same places for both text boxes (5, 48
// and 155, 48), so a recipe looks alike in either, and a layout change belongs in both. The title
// is a static text at 49, 19 in place of the edit field at 48, 17. OK and Print are the only tab
// stops, and there is no Cancel button.
const DialogTemplate kTemplate{
    "VIEWRECIPE_D",
    "View Recipe",
    74, 73, 374, 243,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    kTemplateFontFace,
    kTemplateFontPoints,
    {
        {IDOK, ControlKind::Button, "OK", 159, 224, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDC_VIEW_PRINT, ControlKind::Button, "&Print", 230, 224, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
        {kNoControlId, ControlKind::BorStatic, "Category:", 4, 6, 33, 8, kChild | WS_GROUP | SS_LEFT},
        {IDC_VIEW_CATEGORY, ControlKind::BorStatic, nullptr, 40, 6, 330, 8, kChild | WS_GROUP | SS_LEFT},
        {kNoControlId, ControlKind::BorStatic, "Recipe Title:", 4, 19, 43, 8, kChild | WS_GROUP | SS_LEFT},
        {kNoControlId, ControlKind::BorStatic, "Ingredients:", 5, 37, 41, 8, kChild | WS_GROUP | SS_LEFT},
        {IDC_VIEW_INGREDIENTS, ControlKind::Edit, nullptr, 5, 48, 140, 169, kTextBox},
        {kNoControlId, ControlKind::BorStatic, "Directions:", 155, 37, 38, 8, kChild | WS_GROUP | SS_LEFT},
        {IDC_VIEW_DIRECTIONS, ControlKind::Edit, nullptr, 155, 48, 215, 169, kTextBox},
        {IDC_VIEW_TITLE, ControlKind::Static, nullptr, 49, 19, 319, 8, kChild | WS_GROUP | SS_LEFT},
    },
};
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
