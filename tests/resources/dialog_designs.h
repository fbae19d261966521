// SPDX-License-Identifier: MIT
#pragma once
// The designed dialogs of the program, written out from their designs (never read from the resources),
// and the checks of a built dialog against them: places, focus chain and Tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/edit.h"
#include "platform/listbox.h"
#include "platform/static.h"
#include "platform/widget_link.h"
#include "resources/ids.h"

namespace dialog_designs {

// The third line of the About box is the program's own choice: any text but none.
inline constexpr const char kAnyText[] = "(any text)";

// One control as its design gives it. Several controls of a dialog can share the id kNone, so the
// checks pair a design with a built control by its position in the list and not by its id.
struct DesignedControl {
    int Id;
    // Kept apart from Style because the low style bits mean different things by kind: a 1 there is
    // BS_DEFPUSHBUTTON on a button, LBS_NOTIFY on a list box and centred text on a label.
    ControlKind Kind;
    // The marker kAnyText is recognised by its address and not by its characters, so a design must
    // name the constant itself. An equal literal would be compared as ordinary text.
    const char* Text;  // nullptr: none
    // In dialog units, relative to the dialog; Pixels turns them into a rectangle for the font in
    // use.
    int X, Y, Cx, Cy;
    // The whole 32-bit style, window bits and kind bits together, because the template test
    // compares it for equality.
    std::uint32_t Style;
};

// A dialog with its controls. X and Y count from the client area of the owner, in the same
// font-dependent units as the controls.
struct DesignedDialog {
    // Must be in upper case, because FindDesign raises the name it looks for before it compares.
    const char* Name;
    const char* Caption;
    int X, Y, Cx, Cy;
    std::uint32_t Style;
    // Position i here stands for control i of the template and for child i of the built dialog, so
    // moving an entry changes what every check expects.
    std::vector<DesignedControl> Controls;  // in tab order
};

// Pop-up, visible, caption, system menu, modal frame, with its own font.
inline constexpr std::uint32_t kDialog = 0x90C800C0;

// The designs that name their styles in words, spelt out bit by bit.
inline constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;
// With the usual Windows values this is 0x50000000 + 0x00010000 + 1 = 0x50010001, the number that
// the later designs write out directly.
inline constexpr std::uint32_t kDefaultButtonTab = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;
// BS_PUSHBUTTON is 0 and adds no bit; it is the missing 1 that tells this button from the default
// one.
inline constexpr std::uint32_t kButtonTab = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// Without WS_TABSTOP the button stays in the focus chain and takes a click, but Tab must pass over
// it.
inline constexpr std::uint32_t kDefaultButton = kChild | BS_DEFPUSHBUTTON;
inline constexpr std::uint32_t kButton = kChild | BS_PUSHBUTTON;
// SS_LEFT is 0, so left alignment shows only after masking with SS_TYPEMASK. CheckPlaces depends
// on it to tell which labels may grow.
inline constexpr std::uint32_t kGroupLabel = kChild | WS_GROUP | SS_LEFT;
inline constexpr std::uint32_t kLeftLabel = kChild | SS_LEFT;
inline constexpr std::uint32_t kDipLine = kChild | BSS_HDIP;
inline constexpr std::uint32_t kLineField = kChild | WS_BORDER | WS_TABSTOP;  // no automatic horizontal scrolling
// ES_WANTRETURN lets Enter start a new line in the field; without it, Enter in a multi-line field
// of a dialog goes to the default button.
inline constexpr std::uint32_t kTextBox = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN;
// Has no tab stop, so CheckTabKey leaves these fields out of its walk, while CheckFocusChain still
// expects them in the chain and open to a click.
inline constexpr std::uint32_t kReadOnlyTextBox = kChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY;
// Comes to 0x50A10003: 0x50000000 for the child, 0x00A00000 for border and scroll bar, 0x00010000
// for the tab stop, 1 for LBS_NOTIFY and 2 for LBS_SORT.
inline constexpr std::uint32_t kSortedList = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT;
// Adds 8 to the sorted list and gives 0x50A1000B, the value the later multiple-choice lists spell
// out.
inline constexpr std::uint32_t kMultiList = kSortedList | LBS_MULTIPLESEL;
// Leaves out LBS_SORT, so rows stay in the order they are added; LBS_USETABSTOPS lets one row hold
// columns parted by tab characters.
inline constexpr std::uint32_t kResultsList = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS;
// Both radio buttons of a group carry a tab stop of their own, so Tab is expected to visit each
// one and not just the checked one.
inline constexpr std::uint32_t kAutoRadioTab = kChild | WS_TABSTOP | BS_AUTORADIOBUTTON;

using K = ControlKind;
// Shared by the controls that have no id of their own, so it cannot be used to look one up.
inline constexpr int kNone = kNoControlId;

// Builds the table at the first call and hands out the same one afterwards. The tests take their
// parameters from it, and FindDesign returns pointers into it.
inline const std::vector<DesignedDialog>& Designs() {
    // Static, so the entries keep their addresses until the program ends; a local table would
    // leave the pointers of FindDesign dangling.
    static const std::vector<DesignedDialog> designs = {
        {"EDITCATNAME_D", "Add Category", 98, 101, 263, 76, kDialog,
         {
             {IDOK, K::Button, "OK", 76, 53, 50, 14, kDefaultButtonTab},
             {IDCANCEL, K::Button, "Cancel", 136, 53, 50, 14, kButtonTab},
             {kNone, K::BorStatic, "Category Name:", 12, 14, 52, 9, kGroupLabel},
             {850, K::Edit, nullptr, 10, 25, 247, 12, kLineField},
         }},
        {"EDITRECIPE_D", "Add Recipe", 74, 73, 374, 243, kDialog,
         {
             {IDOK, K::Button, "OK", 159, 222, 50, 14, kDefaultButtonTab},
             {IDCANCEL, K::Button, "Cancel", 238, 222, 50, 14, kButtonTab},
             {kNone, K::BorStatic, "Category:", 4, 6, 33, 8, kGroupLabel},
             {950, K::BorStatic, nullptr, 40, 6, 330, 8, kGroupLabel},
             {kNone, K::BorStatic, "Recipe Title:", 4, 19, 43, 8, kGroupLabel},
             {861, K::Edit, nullptr, 48, 17, 322, 12, kLineField},
             {kNone, K::BorStatic, "Ingredients:", 5, 37, 41, 8, kGroupLabel},
             {862, K::Edit, nullptr, 5, 48, 140, 169, kTextBox},
             {kNone, K::BorStatic, "Directions:", 155, 37, 38, 8, kGroupLabel},
             {863, K::Edit, nullptr, 155, 48, 215, 169, kTextBox},
             {864, K::Button, "&Load Recipe From Text File", 46, 223, 99, 14, kButtonTab},
         }},
        {"VIEWRECIPE_D", "View Recipe", 74, 73, 374, 243, kDialog,
         {
             {IDOK, K::Button, "OK", 159, 224, 50, 14, kDefaultButtonTab},
             {874, K::Button, "&Print", 230, 224, 50, 14, kButtonTab},
             {kNone, K::BorStatic, "Category:", 4, 6, 33, 8, kGroupLabel},
             {870, K::BorStatic, nullptr, 40, 6, 330, 8, kGroupLabel},
             {kNone, K::BorStatic, "Recipe Title:", 4, 19, 43, 8, kGroupLabel},
             {kNone, K::BorStatic, "Ingredients:", 5, 37, 41, 8, kGroupLabel},
             {872, K::Edit, nullptr, 5, 48, 140, 169, kReadOnlyTextBox},
             {kNone, K::BorStatic, "Directions:", 155, 37, 38, 8, kGroupLabel},
             {873, K::Edit, nullptr, 155, 48, 215, 169, kReadOnlyTextBox},
             {871, K::Static, nullptr, 49, 19, 319, 8, kGroupLabel},
         }},
        {"COPYRECIPE_D", "Copy Recipe", 155, 76, 256, 154, kDialog,
         {
             {kNone, K::BorShade, nullptr, 0, 114, 255, 2, kDipLine},
             {kNone, K::Static, "Copy Recipe:", 6, 7, 46, 8, kGroupLabel},
             {881, K::Static, nullptr, 61, 7, 190, 8, kGroupLabel},
             {kNone, K::Static, "From Category:", 6, 23, 53, 8, kGroupLabel},
             {880, K::Static, nullptr, 61, 22, 190, 9, kGroupLabel},
             {kNone, K::Static, "To Category:", 6, 42, 46, 8, kGroupLabel},
             {882, K::ListBox, nullptr, 61, 42, 189, 60, kSortedList},
             {IDOK, K::BorBtn, "OK", 61, 123, 37, 25, kDefaultButtonTab},
             {IDCANCEL, K::BorBtn, "Cancel", 152, 123, 37, 25, kButtonTab},
         }},
        {"PICKRECIPE_D", "Select Recipe from File", 60, 30, 230, 170, kDialog,
         {
             {kNone, K::Static, "Select Recipe to be Loaded:", 6, 7, 120, 8, kGroupLabel},
             {955, K::Static, nullptr, 6, 19, 218, 8, kGroupLabel},
             {956, K::ListBox, nullptr, 6, 31, 218, 92, kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
             {kNone, K::BorShade, nullptr, 0, 131, 230, 2, kDipLine},
             {IDOK, K::BorBtn, "OK", 62, 138, 37, 25, kDefaultButtonTab},
             {IDCANCEL, K::BorBtn, "Cancel", 131, 138, 37, 25, kButtonTab},
         }},
        {"SEARCH_D", "Search Parameters", 187, 93, 189, 145, kDialog,
         {
             {kNone, K::BorShade, nullptr, 0, 104, 189, 3, kDipLine},
             {kNone, K::Static, "Search Text:", 7, 7, 45, 8, kLeftLabel},
             {890, K::Edit, nullptr, 56, 5, 128, 12, kLineField},
             {kNone, K::Static, "Categories to Search:", 6, 25, 72, 8, kLeftLabel},
             {891, K::ListBox, nullptr, 7, 38, 136, 58, kMultiList},
             {892, K::BorBtn, "Select &All", 149, 49, 37, 25, kButton},
             {IDOK, K::BorBtn, nullptr, 48, 113, 37, 25, kDefaultButton},
             {IDCANCEL, K::BorBtn, nullptr, 104, 113, 37, 25, kButton},
         }},
        {"SEARCHRES_D", "Search Results", 141, 96, 332, 186, kDialog,
         {
             {kNone, K::BorShade, nullptr, 0, 146, 332, 2, kDipLine},
             {900, K::ListBox, nullptr, 15, 18, 306, 123, kResultsList},
             {kNone, K::Static, "Category", 20, 4, 45, 8, kLeftLabel},
             {kNone, K::Static, "Recipe", 160, 4, 60, 8, kLeftLabel},
             {IDOK, K::BorBtn, nullptr, 74, 153, 37, 25, kDefaultButton},
             {901, K::Button, "&View", 147, 154, 38, 24, kButton},
             {902, K::Button, "&Print", 220, 153, 38, 24, kButton},
         }},
        {"PRINTRECIPE_D", "Print Recipe", 6, 18, 189, 124, kDialog,
         {
             {kNone, K::BorShade, nullptr, 0, 83, 189, 3, kDipLine},
             {970, K::BorRadio, "Send Recipe to Printer", 12, 11, 106, 10, kAutoRadioTab},
             {971, K::BorRadio, "Send Recipe to Text File", 12, 29, 101, 10, kAutoRadioTab},
             {kNone, K::Static, "Text File Name:", 24, 43, 60, 8, kGroupLabel},
             {972, K::Edit, nullptr, 24, 54, 151, 12, kLineField},
             {IDOK, K::BorBtn, nullptr, 20, 92, 37, 25, kDefaultButton},
             {IDCANCEL, K::BorBtn, nullptr, 127, 92, 37, 25, kButton},
         }},
        {"SAVECAT_D", "Save Category", 103, 58, 250, 156, 0x90C800C0,
         {
             {kNone, K::BorShade, nullptr, 1, 115, 249, 3, 0x50000002},
             {kNone, K::Static, "Select Cateogories to be Saved:", 7, 5, 107, 8, 0x50020000},
             {910, K::ListBox, nullptr, 7, 17, 197, 69, 0x50A1000B},
             {kNone, K::Static, "Save To:", 6, 92, 31, 8, 0x50020000},
             {912, K::BorBtn, "Select &All", 209, 32, 37, 25, 0x50010000},
             {911, K::Edit, nullptr, 45, 91, 196, 12, 0x50810000},
             {IDOK, K::BorBtn, nullptr, 78, 124, 37, 25, 0x50010001},
             {IDCANCEL, K::BorBtn, nullptr, 134, 124, 37, 25, 0x50010000},
         }},
        {"LOADCATSRC_D", "Load Category Source", 6, 57, 239, 89, 0x90C800C0,
         {
             {kNone, K::BorShade, nullptr, 0, 49, 239, 2, 0x50000002},
             {kNone, K::Static, "Load Category From:", 6, 7, 72, 8, 0x50020000},
             {920, K::Edit, nullptr, 6, 22, 225, 12, 0x50810000},
             {IDOK, K::BorBtn, nullptr, 73, 57, 37, 25, 0x50010001},
             {IDCANCEL, K::BorBtn, nullptr, 129, 57, 37, 25, 0x50010000},
         }},
        {"LOADCATLIST_D", "Load Category Selection", 6, 20, 257, 150, 0x90C800C0,
         {
             {kNone, K::BorShade, nullptr, 0, 111, 257, 1, 0x50000002},
             {kNone, K::Static, "Select Categories to be Loaded:", 5, 5, 91, 8, 0x50020000},
             {930, K::ListBox, nullptr, 6, 19, 199, 80, 0x50A1000B},
             {931, K::BorBtn, "Select &All", 213, 42, 37, 25, 0x50010000},
             {IDOK, K::BorBtn, nullptr, 82, 118, 37, 25, 0x50010001},
             {IDCANCEL, K::BorBtn, nullptr, 138, 118, 37, 25, 0x50010000},
         }},
        {"LOADRCPLIST_D", "Load Recipe Selection", 6, 0, 257, 170, 0x90C800C0,
         {
             {kNone, K::BorShade, nullptr, 0, 131, 257, 1, 0x50000002},
             {kNone, K::Static, "Select Recipe to be Loaded to Category:", 5, 9, 139, 8, 0x50020000},
             {951, K::ListBox, nullptr, 6, 39, 199, 80, 0x50A1000B},
             {952, K::BorBtn, "Select &All", 213, 62, 37, 25, 0x50010000},
             {IDOK, K::BorBtn, nullptr, 82, 138, 37, 25, 0x50010001},
             {IDCANCEL, K::BorBtn, nullptr, 138, 138, 37, 25, 0x50010000},
             {950, K::Static, nullptr, 7, 22, 192, 8, 0x50020000},
         }},
        {"LOADSAVERCP_D", "Save Recipe Destination", 6, 57, 239, 89, 0x90C800C0,
         {
             {kNone, K::BorShade, nullptr, 0, 49, 239, 2, 0x50000002},
             {940, K::Static, nullptr, 6, 7, 110, 8, 0x50020000},
             {941, K::Edit, nullptr, 6, 22, 225, 12, 0x50810000},
             {IDOK, K::BorBtn, nullptr, 73, 57, 37, 25, 0x50010001},
             {IDCANCEL, K::BorBtn, nullptr, 129, 57, 37, 25, 0x50010000},
         }},
        {"ABOUT_D", "About Zestory", 6, 15, 189, 92, 0x90C800C0,
         {
             {IDOK, K::BorBtn, nullptr, 76, 56, 37, 25, 0x50010001},
             {kNone, K::BorStatic, "Zestory ", 14, 9, 162, 9, 0x50020001},
             {kNone, K::BorStatic, "Version 1.0", 13, 20, 162, 9, 0x50020001},
             {kNone, K::BorStatic, kAnyText, 18, 35, 162, 9, 0x50020001},
         }},
        {"IMPORTFOUND_D", "Import Recipes", 40, 20, 300, 222, 0x90C800C0,
         {
             {kNone, K::BorShade, nullptr, 0, 186, 300, 3, 0x50000002},
             {kNone, K::Static, "Files Found:", 7, 5, 120, 8, 0x50020000},
             {1000, K::ListBox, nullptr, 7, 16, 286, 66, 0x50A10080},
             {1007, K::Static, nullptr, 7, 87, 186, 8, 0x50000080},
             {1001, K::Button, "Add &Files...", 197, 84, 46, 14, 0x50010000},
             {1002, K::Button, "Add Fol&der...", 247, 84, 46, 14, 0x50010000},
             {kNone, K::Static, "Put the Recipes:", 7, 104, 120, 8, 0x50020000},
             {1003, K::BorRadio, "&Each into its own category, as its file names it", 12, 115, 200, 10, 0x50010009},
             {1004, K::BorRadio, "All into &one category:", 12, 129, 88, 10, 0x50010009},
             {1005, K::Edit, nullptr, 105, 128, 188, 12, 0x50830080},
             {1006, K::ListBox, nullptr, 105, 143, 188, 38, 0x50A10003},
             {IDOK, K::BorBtn, nullptr, 103, 193, 37, 25, 0x50030001},
             {IDCANCEL, K::BorBtn, nullptr, 159, 193, 37, 25, 0x50010000},
         }},
        {"IMPORTREPORT_D", "Import Report", 40, 20, 300, 226, 0x90C800C0,
         {
             {kNone, K::BorShade, nullptr, 0, 190, 300, 3, 0x50000002},
             {1010, K::Static, nullptr, 7, 5, 286, 17, 0x50000080},
             {kNone, K::Static, "Categories:", 7, 25, 120, 8, 0x50020000},
             {1011, K::ListBox, nullptr, 7, 35, 286, 60, 0x50A10080},
             {kNone, K::Static, "Rejected Recipes:", 7, 100, 120, 8, 0x50020000},
             {1012, K::ListBox, nullptr, 7, 110, 286, 58, 0x50A10080},
             {1013, K::Button, "Save &Rejected...", 7, 172, 66, 14, 0x50010000},
             {IDOK, K::BorBtn, nullptr, 131, 197, 37, 25, 0x50030001},
         }},
        {"EXPORTRCP_D", "Export Recipes", 103, 58, 250, 156, 0x90C800C0,
         {
             {kNone, K::BorShade, nullptr, 1, 115, 249, 3, 0x50000002},
             {kNone, K::Static, "Select Categories to be Exported:", 7, 5, 120, 8, 0x50020000},
             {1020, K::ListBox, nullptr, 7, 17, 197, 69, 0x50A1000B},
             {1021, K::BorBtn, "Select &All", 209, 32, 37, 25, 0x50010000},
             {kNone, K::Static, "Format:", 7, 93, 30, 8, 0x50020000},
             {1022, K::BorRadio, "&Meal-Master", 45, 92, 60, 10, 0x50010009},
             {1023, K::BorRadio, "schema.org &JSON", 110, 92, 80, 10, 0x50010009},
             {IDOK, K::BorBtn, nullptr, 78, 124, 37, 25, 0x50030001},
             {IDCANCEL, K::BorBtn, nullptr, 134, 124, 37, 25, 0x50010000},
         }},
    };
    return designs;
}

// Gives a kind as a word for failure messages. The template test also compares kinds through these
// words, so two kinds must never share one, or a mix-up of them would pass.
inline const char* KindName(ControlKind kind) {
    switch (kind) {
    case K::Button: return "button";
    case K::BorBtn: return "BorBtn";
    case K::Static: return "static";
    case K::BorStatic: return "BorStatic";
    case K::BorShade: return "BorShade";
    case K::BorRadio: return "BorRadio";
    case K::Edit: return "edit";
    case K::ListBox: return "list box";
    }
    // Reached only by a value that none of the cases above names.
    return "?";
}

// Makes nullptr and "" equal, so a design without text matches a template that holds either. It
// also keeps a null pointer away from the std::string constructor, which must not get one.
inline std::string TextOf(const char* text) { return text ? text : ""; }

// Groups the kinds that must take no focus, dividing lines included. The focus and Tab checks both
// leave them out by this test, so a new kind without focus has to be added here.
inline bool IsLabel(ControlKind kind) { return kind == K::Static || kind == K::BorStatic || kind == K::BorShade; }

// Pixels the classic way: a horizontal unit is a quarter of base x, a vertical one an eighth of base y.
inline QRect Pixels(const DialogBaseUnits& base, int x, int y, int cx, int cy) {
    // Multiplies before it divides, and each of the four values is cut down to a whole pixel by
    // itself. With a base of 6 by 13, the box 7, 17, 197, 69 becomes 10, 27, 295, 112: 197 * 6 / 4
    // is 295.5 and loses its half. Dividing first would turn 6 / 4 into 1 and shrink everything.
    return QRect(x * base.X / 4, y * base.Y / 8, cx * base.X / 4, cy * base.Y / 8);
}

// Labels a failure with the dialog, the position and the control, such as: EDITCATNAME_D control 0
// (id 1, button "OK"). The index must lie within the design's list, as it is not checked.
inline std::string Where(const DesignedDialog& design, std::size_t i) {
    const DesignedControl& c = design.Controls[i];
    // The marker kAnyText is left out of the message, since it is no text of the control.
    return std::string(design.Name) + " control " + std::to_string(i) + " (id " + std::to_string(c.Id) + ", " +
           KindName(c.Kind) + (c.Text && c.Text != kAnyText ? std::string(" \"") + c.Text + "\"" : std::string()) +
           ")";
}

// Failure messages name the dialog rather than dump its bytes.
inline void PrintTo(const DesignedDialog& design, std::ostream* os) { *os << design.Name; }

// The design of a dialog by its resource name; nullptr for none.
inline const DesignedDialog* FindDesign(std::string name) {
    // The name is a copy, so raising it leaves the caller's string alone: "editrecipe_d" finds
    // EDITRECIPE_D. The lambda takes an unsigned char because toupper is undefined for negative
    // values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The loop variable has to be a reference: the address returned is that of the table's entry,
    // and a copy would be gone after the return.
    for (const DesignedDialog& d : Designs())
        if (name == d.Name) return &d;
    // A resource name without a design ends here, so callers have to test the result before they
    // use it.
    return nullptr;
}

// The template control a widget of the dialog belongs to, by its place among the dialog's children.
inline int ControlIndexOf(const TDialog& d, const QWidget* widget) {
    // Maps the Qt widget back to the program's window object, the form in which the dialog lists
    // its children.
    const TWindow* owner = platform_detail::OwnerOf(widget);
    // Accepts a widget only if it is the main widget of its owner. A control built from several Qt
    // widgets thus counts once in the focus chain and not once for each inner part.
    if (owner == nullptr || owner->GetWidget() != widget) return -1;
    // The position in this list serves as the index into the design's controls, which holds as
    // long as the children stay in template order.
    const std::vector<TWindow*>& children = d.GetChildren();
    const auto found = std::find(children.begin(), children.end(), owner);
    // The dialog's own widget also ends as -1, since a dialog is not among its own children.
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

// asDesigned: a plain dialog on the template, whose caption and texts are the template's own.
inline void CheckPlaces(TDialog& d, const DesignedDialog& design, bool asDesigned) {
    // The expected rectangles are worked out from the base units the dialog itself reports, so
    // these are checked against the font first. A wrong base would otherwise shift both sides
    // alike and go unnoticed.
    const DialogBaseUnits base = d.GetBaseUnits();
    // One dialog unit is at least a pixel either way, so no unit of a template goes unseen here.
    ASSERT_GE(base.X, 4);
    // With a base y of 7, a height of 1 unit would be 1 * 7 / 8 = 0 pixels, and a template off by
    // one could pass. A failed ASSERT leaves this function only; the caller runs on.
    ASSERT_GE(base.Y, 8);
    QDialog* widget = d.GetDialogWidget();
    // The units are those of the dialog font, Liberation Sans 8 pt standing in for the old 8-point face.
    EXPECT_EQ(QFontInfo(widget->font()).family(), QStringLiteral("Liberation Sans")) << design.Name;
    EXPECT_EQ(widget->font().pointSize(), 8) << design.Name;
    const QFontMetrics dialogFont(widget->font());
    // Average letter width, rounded: the 52 letters are divided by 26, which gives twice the
    // average, then 1 is added and the sum halved. A width of 338 gives 13, then 14 / 2 = 7, so an
    // average of 6.5 goes up to 7.
    EXPECT_EQ(base.X, (dialogFont.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2)
        << design.Name;
    EXPECT_EQ(base.Y, dialogFont.height()) << design.Name;
    // A caption with its system menu (close box).
    EXPECT_EQ((widget->windowFlags() & Qt::WindowTitleHint) != 0, (design.Style & WS_CAPTION) == WS_CAPTION) << design.Name;
    // WS_SYSMENU is a single bit, so a test against 0 is enough. WS_CAPTION above is made of two
    // bits, one of them WS_BORDER, and needs the comparison with the full mask.
    EXPECT_EQ((widget->windowFlags() & Qt::WindowSystemMenuHint) != 0, (design.Style & WS_SYSMENU) != 0) << design.Name;
    const QRect frame = Pixels(base, design.X, design.Y, design.Cx, design.Cy);
    // In Qt, size() leaves out the window frame, so the designed width and height are those of the
    // client area.
    EXPECT_EQ(widget->size(), frame.size()) << design.Name;
    // Placed relative to the owner's client area (0, 0 for an owner without a window).
    QPoint origin(0, 0);
    if (const TWindow* owner = d.GetParent(); owner != nullptr && owner->GetClientWidget() != nullptr)
        origin = owner->GetClientWidget()->mapToGlobal(QPoint(0, 0));
    // In Qt, pos() of a window includes its frame, unlike size(), so this is the outer corner.
    EXPECT_EQ(widget->pos(), origin + frame.topLeft()) << design.Name;
    // The program's own dialog classes are checked with false, so a caption or text they set while
    // opening is no failure.
    if (asDesigned) {
        EXPECT_EQ(widget->windowTitle(), QString::fromLatin1(design.Caption)) << design.Name;
    }

    // Fatal, because the loop reads the children by the design's index and would run past the end
    // of a shorter list.
    ASSERT_EQ(d.GetChildren().size(), design.Controls.size()) << design.Name;
    for (std::size_t i = 0; i < design.Controls.size(); ++i) {
        const DesignedControl& want = design.Controls[i];
        const TWindow* control = d.GetChildren()[i];
        const std::string where = Where(design, i);
        // Fatal as well: the checks that follow call straight through this pointer.
        ASSERT_NE(control->GetWidget(), nullptr) << where;
        EXPECT_EQ(control->GetId(), want.Id) << where;
        // Geometry is relative to the parent widget, so the rectangles below can be compared only
        // if the control sits directly on the dialog.
        EXPECT_EQ(control->GetWidget()->parentWidget(), widget) << where;
        const QRect designed = Pixels(base, want.X, want.Y, want.Cx, want.Cy);
        const QRect got = control->GetWidget()->geometry();
        EXPECT_EQ(got.topLeft(), designed.topLeft()) << where;
        EXPECT_EQ(got.height(), designed.height()) << where;
        // A left-aligned label whose text (the template's or the one set since) needs more room than its
        // box grows to the right, never less.
        char shown[256] = {};
        // Takes at most 255 characters and a closing zero, so a longer text is measured and
        // compared by its beginning.
        control->GetWindowText(shown, sizeof shown);
        const QFontMetrics metrics(control->GetWidget()->font());
        // The wider of the designed and the present text counts, because a label that has grown
        // for the first keeps its width when a shorter one is set.
        const int needed = std::max(metrics.horizontalAdvance(QString::fromLatin1(TextOf(want.Text).c_str())),
                                    metrics.horizontalAdvance(QString::fromLatin1(shown)));
        // Only left-aligned labels may grow. The mask drops the other bits: 0x50000080 leaves 0
        // and counts as left, while 0x50020001 leaves 1, is centred and must keep its width. A
        // text exactly as wide as the box already counts as needing more room.
        const bool grows = (want.Kind == K::Static || want.Kind == K::BorStatic) &&
                           (want.Style & SS_TYPEMASK) == SS_LEFT && needed >= designed.width();
        // For a label that grows, only the direction is checked; how many pixels it gains is left
        // open.
        if (grows)
            EXPECT_GT(got.width(), designed.width()) << where;
        else
            EXPECT_EQ(got.width(), designed.width()) << where;
        // The kind decides the control's class, and the default button is the default.
        switch (want.Kind) {
        case K::Button:
        case K::BorBtn:
            // Both button kinds are built as the same class, so a mix-up of the two does not show
            // here; the template test tells them apart by name.
            ASSERT_NE(dynamic_cast<const TButton*>(control), nullptr) << where;
            // The mask keeps the low bits that hold the button type: 0x50010001 leaves 1, the
            // default button, and 0x50010000 leaves 0.
            EXPECT_EQ(dynamic_cast<const TButton*>(control)->IsDefault(),
                      (want.Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                << where;
            break;
        case K::BorRadio: EXPECT_NE(dynamic_cast<const TRadioButton*>(control), nullptr) << where; break;
        case K::Static:
        case K::BorStatic: EXPECT_NE(dynamic_cast<const TStatic*>(control), nullptr) << where; break;
        case K::BorShade: EXPECT_NE(dynamic_cast<const TDipLine*>(control), nullptr) << where; break;
        case K::Edit:
            ASSERT_NE(dynamic_cast<const TEdit*>(control), nullptr) << where;
            EXPECT_EQ(dynamic_cast<const TEdit*>(control)->IsMultiLine(), (want.Style & ES_MULTILINE) != 0) << where;
            break;
        case K::ListBox:
            ASSERT_NE(dynamic_cast<const TListBox*>(control), nullptr) << where;
            EXPECT_EQ(dynamic_cast<const TListBox*>(control)->IsMultipleSel(), (want.Style & LBS_MULTIPLESEL) != 0)
                << where;
            break;
        }
        // A design without text demands nothing here, so a control that should start out empty is
        // not checked for that.
        if (asDesigned && want.Text != nullptr && want.Text != kAnyText) {
            EXPECT_EQ(std::string(shown), want.Text) << where;
        }
    }
}

// Qt's focus chain runs through the controls in template order; labels and lines take no focus.
inline void CheckFocusChain(TDialog& d, const DesignedDialog& design) {
    // Holds positions, not ids. For EDITCATNAME_D the third control is a label, which makes the
    // list 0, 1, 3.
    std::vector<int> expected;
    for (std::size_t i = 0; i < design.Controls.size(); ++i)
        if (!IsLabel(design.Controls[i].Kind)) expected.push_back(static_cast<int>(i));

    QWidget* dialog = d.GetDialogWidget();
    std::vector<int> chain;
    // Qt's focus chain is a ring, so the walk starts behind the dialog and ends on coming back to
    // it.
    for (QWidget* w = dialog->nextInFocusChain(); w != nullptr && w != dialog; w = w->nextInFocusChain()) {
        const int index = ControlIndexOf(d, w);
        // Inner widgets that are no control of the template are passed over. The test for a
        // negative index has to come first, because the second half uses the index.
        if (index < 0 || IsLabel(design.Controls[static_cast<std::size_t>(index)].Kind)) continue;
        chain.push_back(index);
    }
    EXPECT_EQ(chain, expected) << design.Name << ": focus chain by template position";

    // The chain holds controls without a tab stop too, and Tab skips them by their focus policy
    // alone. So the right order does not prove the right stops, and each policy is checked as
    // well.
    for (std::size_t i = 0; i < design.Controls.size(); ++i) {
        const DesignedControl& want = design.Controls[i];
        const Qt::FocusPolicy policy = d.GetChildren()[i]->GetWidget()->focusPolicy();
        const std::string where = Where(design, i);
        if (IsLabel(want.Kind)) {
            EXPECT_EQ(policy, Qt::NoFocus) << where;
            continue;
        }
        // Tab stops only where the style has one; a click still focuses every other control.
        EXPECT_EQ((policy & Qt::TabFocus) != 0, (want.Style & WS_TABSTOP) != 0) << where;
        EXPECT_TRUE(policy & Qt::ClickFocus) << where;
    }
}

// Tab walks the tab stops in template order and comes round again; Shift+Tab walks them back. The
// walk starts on the last stop, so that Tab must find its way into a radio group from outside it.
inline void CheckTabKey(TDialog& d, const DesignedDialog& design, const char* state) {
    // The ids Tab must reach, in order; for PRINTRECIPE_D they are 970, 971 and 972, as its
    // buttons have no tab stop. The text in state is added to the messages to tell repeated walks
    // of one dialog apart.
    std::vector<int> stops;
    for (std::size_t i = 0; i < design.Controls.size(); ++i)
        if (!IsLabel(design.Controls[i].Kind) && (design.Controls[i].Style & WS_TABSTOP)) stops.push_back(design.Controls[i].Id);
    // Without a stop there is nothing to walk, and back() below must not be called on an empty
    // list.
    if (stops.empty()) return;

    QDialog* dialog = d.GetDialogWidget();
    dialog->activateWindow();
    // Qt reports a focus widget only while one of its windows is active, so the dialog is made
    // active before the focus is set and read.
    QApplication::setActiveWindow(dialog);
    d.GetControl(stops.back())->SetFocus();
    // Fatal, since a walk from another starting point would fail at every step and hide the cause.
    ASSERT_TRUE(d.GetControl(stops.back())->HasFocus()) << design.Name << state;
    // Returns the id of the focused control, or 0 if the focus is on no control of this dialog, so
    // that a lost focus shows up in the list of ids.
    auto focused = [&] {
        const int index = ControlIndexOf(d, QApplication::focusWidget());
        return index < 0 ? 0 : d.GetChildren()[static_cast<std::size_t>(index)]->GetId();
    };
    // Records the starting point and then one id per key press, which makes one entry more than
    // there are stops and closes the round.
    auto walk = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        std::vector<int> reached{focused()};
        for (std::size_t n = 0; n < stops.size(); ++n) {
            // The focus widget is asked for anew at each step, because the key before has moved
            // the focus and the next one must go to the new place.
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            reached.push_back(focused());
        }
        return reached;
    };
    // The last stop stands at both ends: with 970, 971, 972 the list is 972, 970, 971, 972.
    std::vector<int> expected{stops.back()};
    expected.insert(expected.end(), stops.begin(), stops.end());
    EXPECT_EQ(walk(Qt::Key_Tab, Qt::NoModifier), expected) << design.Name << state << ": ids reached by Tab";
    // Works because both ends are the same stop: the walk back starts where the walk forward
    // ended, and 972, 971, 970, 972 is expected.
    std::reverse(expected.begin(), expected.end());
    // Qt delivers Shift+Tab as a key of its own, Key_Backtab with the Shift modifier, so the test
    // sends that and not Key_Tab.
    EXPECT_EQ(walk(Qt::Key_Backtab, Qt::ShiftModifier), expected) << design.Name << state << ": ids reached by Shift+Tab";
}

}  // namespace dialog_designs
