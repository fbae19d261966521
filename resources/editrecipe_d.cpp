// SPDX-License-Identifier: MIT
// EDITRECIPE_D: the recipe editor, for Add Recipe and Edit Recipe.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// Multi-line text boxes: Enter starts a new line, vertical scroll bar, border, tab stop.
constexpr std::uint32_t kTextBoxStyle = 0x50A11004;

const DialogTemplate kTemplate{
    "EDITRECIPE_D", "Add Recipe", 74, 73, 374, 243, 0x90C800C0, kTemplateFontFace, kTemplateFontPoints,
    {
        {IDOK, ControlKind::Button, "OK", 159, 222, 50, 14, 0x50010001},
        {IDCANCEL, ControlKind::Button, "Cancel", 238, 222, 50, 14, 0x50010000},
        {kNoControlId, ControlKind::BorStatic, "Category:", 4, 6, 33, 8, 0x50020000},
        {IDC_EDITRECIPE_CATEGORY, ControlKind::BorStatic, "", 40, 6, 330, 8, 0x50020000},
        {kNoControlId, ControlKind::BorStatic, "Recipe Title:", 4, 19, 43, 8, 0x50020000},
        {IDC_RECIPE_TITLE, ControlKind::Edit, "", 48, 17, 322, 12, 0x50810000},
        {kNoControlId, ControlKind::BorStatic, "Ingredients:", 5, 37, 41, 8, 0x50020000},
        {IDC_RECIPE_INGREDIENTS, ControlKind::Edit, "", 5, 48, 140, 169, kTextBoxStyle},
        {kNoControlId, ControlKind::BorStatic, "Directions:", 155, 37, 38, 8, 0x50020000},
        {IDC_RECIPE_DIRECTIONS, ControlKind::Edit, "", 155, 48, 215, 169, kTextBoxStyle},
        {IDC_LOAD_FROM_TEXT_FILE, ControlKind::Button, "&Load Recipe From Text File", 46, 223, 99, 14, 0x50010000},
    }};
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
