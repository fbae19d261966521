// SPDX-License-Identifier: MIT
#pragma once
// The classic window-system constants our templates, tables and message boxes are written in.
// Values are the traditional ones so templates can carry style words exactly as designed.
#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Window styles.
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;  // same bit as WS_GROUP; top-level windows only
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;  // same bit as WS_TABSTOP; top-level windows only
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Dialog styles.
inline constexpr std::uint32_t DS_SETFONT = 0x00000040;
inline constexpr std::uint32_t DS_MODALFRAME = 0x00000080;

// Button styles (low nibble is the button type).
inline constexpr std::uint32_t BS_TYPEMASK = 0x0000000F;
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x00000000;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x00000001;
inline constexpr std::uint32_t BS_CHECKBOX = 0x00000002;
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x00000003;
inline constexpr std::uint32_t BS_RADIOBUTTON = 0x00000004;
inline constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x00000009;

// Static styles.
inline constexpr std::uint32_t SS_TYPEMASK = 0x0000000F;
inline constexpr std::uint32_t SS_LEFT = 0x00000000;
inline constexpr std::uint32_t SS_CENTER = 0x00000001;
inline constexpr std::uint32_t SS_RIGHT = 0x00000002;
inline constexpr std::uint32_t SS_LEFTNOWORDWRAP = 0x0000000C;
inline constexpr std::uint32_t SS_NOPREFIX = 0x00000080;

// Dip line ("BorShade") styles.
inline constexpr std::uint32_t BSS_HDIP = 0x00000002;
inline constexpr std::uint32_t BSS_VDIP = 0x00000003;

// Edit styles.
inline constexpr std::uint32_t ES_LEFT = 0x00000000;
inline constexpr std::uint32_t ES_CENTER = 0x00000001;
inline constexpr std::uint32_t ES_RIGHT = 0x00000002;
inline constexpr std::uint32_t ES_MULTILINE = 0x00000004;
inline constexpr std::uint32_t ES_UPPERCASE = 0x00000008;
inline constexpr std::uint32_t ES_LOWERCASE = 0x00000010;
inline constexpr std::uint32_t ES_PASSWORD = 0x00000020;
inline constexpr std::uint32_t ES_AUTOVSCROLL = 0x00000040;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x00000080;
inline constexpr std::uint32_t ES_NOHIDESEL = 0x00000100;
inline constexpr std::uint32_t ES_READONLY = 0x00000800;
inline constexpr std::uint32_t ES_WANTRETURN = 0x00001000;

// List box styles.
inline constexpr std::uint32_t LBS_NOTIFY = 0x00000001;
inline constexpr std::uint32_t LBS_SORT = 0x00000002;
inline constexpr std::uint32_t LBS_NOREDRAW = 0x00000004;
inline constexpr std::uint32_t LBS_MULTIPLESEL = 0x00000008;
inline constexpr std::uint32_t LBS_USETABSTOPS = 0x00000080;
inline constexpr std::uint32_t LBS_EXTENDEDSEL = 0x00000800;
inline constexpr std::uint32_t LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

// Messages.
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_USER = 0x0400;

// Notification codes carried with WM_COMMAND from child controls.
inline constexpr unsigned BN_CLICKED = 0;
inline constexpr unsigned EN_CHANGE = 0x0300;
inline constexpr unsigned LBN_SELCHANGE = 1;
inline constexpr unsigned LBN_DBLCLK = 2;

// Dialog results and the standard button ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Message box flags: buttons in the low nibble, icon in the next.
inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_OKCANCEL = 0x0001;
inline constexpr unsigned MB_YESNOCANCEL = 0x0003;
inline constexpr unsigned MB_YESNO = 0x0004;
inline constexpr unsigned MB_TYPEMASK = 0x000F;
inline constexpr unsigned MB_ICONHAND = 0x0010;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_ICONINFORMATION = 0x0040;
inline constexpr unsigned MB_ICONMASK = 0x00F0;
// Which button Enter presses: the first (the default), the second or the third.
inline constexpr unsigned MB_DEFBUTTON1 = 0x0000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x0100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x0200;
inline constexpr unsigned MB_DEFMASK = 0x0F00;

// Radio button and check box states.
inline constexpr int BF_UNCHECKED = 0;
inline constexpr int BF_CHECKED = 1;

// List box error result.
inline constexpr int LB_ERR = -1;
