// SPDX-License-Identifier: MIT
#pragma once
// Dialog templates as plain data: the resources layer writes its dialogs in these structures, in
// dialog units and with the raw 32-bit style words, exactly as the designs give them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win_constants.h"

// The control classes a template can name. What a control does within its class is chosen by its
// style bits (BS_DEFPUSHBUTTON, BS_AUTORADIOBUTTON, ES_MULTILINE, LBS_SORT, SS_CENTER, BSS_HDIP ...).
enum class ControlKind {
    Button,     // "button": push button (BS_PUSHBUTTON / BS_DEFPUSHBUTTON) or radio (BS_AUTORADIOBUTTON)
    BorBtn,     // custom push button; ids IDOK and IDCANCEL show "OK"/"Cancel" with a check / cross glyph
    Static,     // "static": label, SS_LEFT or SS_CENTER
    BorStatic,  // custom label on the grey face, SS_LEFT or SS_CENTER
    BorShade,   // dip line: BSS_HDIP horizontal, BSS_VDIP vertical, drawn etched
    BorRadio,   // custom radio button (BS_AUTORADIOBUTTON)
    Edit,       // single-line, or ES_MULTILINE (ES_WANTRETURN: Enter is a new line; WS_VSCROLL)
    ListBox,    // LBS_SORT, LBS_NOTIFY, LBS_MULTIPLESEL / LBS_EXTENDEDSEL, LBS_USETABSTOPS
};

// Controls whose template id is -1 are never addressed.
inline constexpr int kNoControlId = -1;

struct ControlTemplate {
    int Id;
    ControlKind Kind;
    const char* Text;   // Windows-1252 bytes; nullptr or "" for none
    int X, Y, Cx, Cy;   // dialog units
    std::uint32_t Style;
};

// The dialog font as the templates name it; it is drawn with Liberation Sans, its metric stand-in.
inline constexpr const char* kTemplateFontFace = "MS Sans Serif";
inline constexpr int kTemplateFontPoints = 8;

struct DialogTemplate {
    const char* Name;       // resource name, e.g. "EDITCATNAME_D" (looked up without regard to case)
    const char* Caption;    // Windows-1252 bytes
    int X, Y, Cx, Cy;       // dialog units; position relative to the owner's client area
    std::uint32_t Style;    // e.g. 0x90C800C0: WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
    const char* FontFace;   // kTemplateFontFace
    int FontPoints;         // kTemplateFontPoints
    std::vector<ControlTemplate> Controls;  // in tab order
};

// Template registry: TDialog(parent, "NAME") finds its template here. The resources layer registers
// its templates (static storage; the registry keeps the pointer) before any dialog runs.
void RegisterDialogTemplate(const DialogTemplate& dialog);
const DialogTemplate* FindDialogTemplate(std::string_view name);
// Every template registered, in the order of registration.
const std::vector<const DialogTemplate*>& RegisteredDialogTemplates();
