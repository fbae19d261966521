// SPDX-License-Identifier: MIT
#pragma once
// Small dialog templates in the shapes the program's dialogs use.
#include "platform/dialog_template.h"

// Holds two dialog templates and the function that registers them, after which a test opens a
// dialog by the template's name, such as "TESTNAME_D". A template gives the title, position, size,
// style and font, followed by one row per control with its id, kind, text, position, size and
// style. Named ids let a test reach a control, while labels and lines use kNoControlId. The
// variables are inline, so several source files can include the header without duplicate
// definitions.
inline constexpr std::uint32_t kDialogStyle = 0x90C800C0;  // popup, visible, caption, system menu, modal frame
// Comes to 0x50000000, that is 0x40000000 | 0x10000000; the rows add their own style bits to it.
inline constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
inline constexpr int kNameEdit = 850;

// A name dialog: two plain buttons, a label, a single-line edit.
inline const DialogTemplate kNameTemplate = {
    "TESTNAME_D", "Add Thing", 98, 101, 263, 76, kDialogStyle, kTemplateFontFace, kTemplateFontPoints,
    {
        {IDOK, ControlKind::Button, "OK", 76, 53, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, ControlKind::Button, "Cancel", 136, 53, 50, 14, kChild | WS_TABSTOP},
        {kNoControlId, ControlKind::BorStatic, "Name:", 12, 14, 52, 9, kChild | WS_GROUP},
        {kNameEdit, ControlKind::Edit, "", 10, 25, 247, 12, kChild | WS_BORDER | WS_TABSTOP},
    }};

inline constexpr int kPrinterRadio = 970;
inline constexpr int kFileRadio = 971;
inline constexpr int kFileEdit = 972;
inline constexpr int kPickList = 891;
inline constexpr int kSelectAll = 892;
inline constexpr int kTextEdit = 862;

// Every other kind: dip line, custom radios, multi-selection list, custom buttons, multi-line edit.
inline const DialogTemplate kMixedTemplate = {
    "TESTMIXED_D", "Mixed", 6, 18, 300, 200, kDialogStyle, kTemplateFontFace, kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::BorShade, nullptr, 0, 150, 300, 3, 0x50000002},
        {kPrinterRadio, ControlKind::BorRadio, "Send to &Printer", 12, 11, 106, 10, kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {kFileRadio, ControlKind::BorRadio, "Send to &File", 12, 29, 101, 10, kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {kNoControlId, ControlKind::Static, "File:", 24, 43, 60, 8, 0x50020000},
        {kFileEdit, ControlKind::Edit, nullptr, 24, 54, 151, 12, 0x50810000},
        {kPickList, ControlKind::ListBox, nullptr, 160, 5, 130, 58, 0x50A1000B},
        {kTextEdit, ControlKind::Edit, nullptr, 5, 70, 140, 60,
         kChild | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        {kSelectAll, ControlKind::BorBtn, "Select &All", 200, 70, 37, 25, 0x50010000},
        {IDOK, ControlKind::BorBtn, nullptr, 20, 160, 37, 25, 0x50010001},
        {IDCANCEL, ControlKind::BorBtn, "ignored", 127, 160, 37, 25, 0x50010000},
    }};

// The script tests call this before each test, so the same two templates are registered many times
// in one process and registration has to accept a repeat.
inline void RegisterSampleTemplates() {
    RegisterDialogTemplate(kNameTemplate);
    RegisterDialogTemplate(kMixedTemplate);
}
