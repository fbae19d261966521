// SPDX-License-Identifier: MIT
// ABOUT_D: product name, version and what the program is for.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// Holds the About box as data and registers it during static initialization. The template is
// defined before kRegistered because objects in one file are initialized in that order.
const DialogTemplate kTemplate{
    "ABOUT_D", "About Zestory", 6, 15, 189, 92, 0x90C800C0, kTemplateFontFace, kTemplateFontPoints,
    {
        {IDOK, ControlKind::BorBtn, nullptr, 76, 56, 37, 25, 0x50010001},
        {kNoControlId, ControlKind::BorStatic, "Zestory ", 14, 9, 162, 9, 0x50020001},
        {kNoControlId, ControlKind::BorStatic, "Version 1.0", 13, 20, 162, 9, 0x50020001},
        {kNoControlId, ControlKind::BorStatic, "A recipe keeper for your kitchen", 18, 35, 162, 9, 0x50020001},
    }};
// The comma expression yields true, giving the call a variable to initialize.
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
