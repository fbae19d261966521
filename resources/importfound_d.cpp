// SPDX-License-Identifier: MIT
// IMPORTFOUND_D: what the chosen files hold, and where their recipes go.
#include "platform/dialog_template.h"
#include "resources/ids.h"

namespace {
// Describes a modal dialog as constant data and hands it to RegisterDialogTemplate while the
// program's static objects are being set up, so no function here has to be called. Every control
// adds its own style bits to the shared child-and-visible pair.
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;

// Positions are relative to the dialog. WS_GROUP on the "Put the Recipes:" label and again on the
// name edit brackets the two auto radio buttons, so choosing one clears the other; a control put
// between them joins that group. LBS_SORT orders the category list by text, so a row's index need
// not be the order of adding.
const DialogTemplate kTemplate{
    "IMPORTFOUND_D",
    "Import Recipes",
    40, 20, 300, 222,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    kTemplateFontFace,
    kTemplateFontPoints,
    {
        {kNoControlId, ControlKind::BorShade, nullptr, 0, 186, 300, 3, kChild | BSS_HDIP},
        {kNoControlId, ControlKind::Static, "Files Found:", 7, 5, 120, 8, kChild | WS_GROUP | SS_LEFT},
        {IDC_IMPORT_FILES, ControlKind::ListBox, nullptr, 7, 16, 286, 66,
         kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_USETABSTOPS},
        {IDC_IMPORT_SUMMARY, ControlKind::Static, nullptr, 7, 87, 186, 8, kChild | SS_LEFT | SS_NOPREFIX},
        {IDC_IMPORT_ADD_FILES, ControlKind::Button, "Add &Files...", 197, 84, 46, 14, kChild | WS_TABSTOP},
        {IDC_IMPORT_ADD_FOLDER, ControlKind::Button, "Add Fol&der...", 247, 84, 46, 14, kChild | WS_TABSTOP},
        {kNoControlId, ControlKind::Static, "Put the Recipes:", 7, 104, 120, 8, kChild | WS_GROUP | SS_LEFT},
        {IDC_IMPORT_OWN_CATEGORIES, ControlKind::BorRadio, "&Each into its own category, as its file names it",
         12, 115, 200, 10, kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {IDC_IMPORT_ONE_CATEGORY, ControlKind::BorRadio, "All into &one category:", 12, 129, 88, 10,
         kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {IDC_IMPORT_CATEGORY_NAME, ControlKind::Edit, nullptr, 105, 128, 188, 12,
         kChild | WS_GROUP | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {IDC_IMPORT_CATEGORY_LIST, ControlKind::ListBox, nullptr, 105, 143, 188, 38,
         kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT},
        {IDOK, ControlKind::BorBtn, nullptr, 103, 193, 37, 25, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, ControlKind::BorBtn, nullptr, 159, 193, 37, 25, kChild | WS_TABSTOP},
    }};
// Must stay below kTemplate: objects of one source file are initialised in order of definition.
// The comma drops the call's result and yields true.
const bool kRegistered = (RegisterDialogTemplate(kTemplate), true);
}  // namespace
