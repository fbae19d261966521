// SPDX-License-Identifier: MIT
// EDITCATNAME_D: the name of a category, for Add Category and Edit Category.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
const DialogTemplate kTemplate{
    "EDITCATNAME_D", "Add Category", 98, 101, 263, 76, 0x90C800C0, kTemplateFontFace, kTemplateFontPoints,
    {
        {IDOK, ControlKind::Button, "OK", 76, 53, 50, 14, 0x50010001},
        {IDCANCEL, ControlKind::Button, "Cancel", 136, 53, 50, 14, 0x50010000},
        {kNoControlId, ControlKind::BorStatic, "Category Name:", 12, 14, 52, 9, 0x50020000},
        {IDC_CATEGORY_NAME, ControlKind::Edit, "", 10, 25, 247, 12, 0x50810000},
    }};
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
