// SPDX-License-Identifier: MIT
// LOADCATSRC_D: the directory to load categories from.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// Asks for one path in a single edit field that starts without text. OK and Cancel span 73 to 166
// of the 239 units, leaving 73 on either side.
const DialogTemplate kTemplate{
    "LOADCATSRC_D", "Load Category Source", 6, 57, 239, 89, 0x90C800C0, kTemplateFontFace, kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::BorShade, nullptr, 0, 49, 239, 2, 0x50000002},
        {kNoControlId, ControlKind::Static, "Load Category From:", 6, 7, 72, 8, 0x50020000},
        {IDC_LOADCAT_SOURCE, ControlKind::Edit, nullptr, 6, 22, 225, 12, 0x50810000},
        {IDOK, ControlKind::BorBtn, nullptr, 73, 57, 37, 25, 0x50010001},
        {IDCANCEL, ControlKind::BorBtn, nullptr, 129, 57, 37, 25, 0x50010000},
    }};
// Nothing outside can name this constant, so a linker taking objects from a static library may
// drop the file and its registration.
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
