// SPDX-License-Identifier: MIT
#pragma once
// Dialog units to pixels, the classic way: base x is the average width of the 52 letters, base y the
// font height; one horizontal unit is base x / 4 pixels, one vertical unit base y / 8.
#include <QFont>
#include <QRect>

struct DialogBaseUnits {
    int X = 0;
    int Y = 0;
};

// Liberation Sans at the given size: the stand-in for the old 8-point sans dialog font.
QFont DialogFont(int points = 8);
// The face the templates name is replaced by our stand-in; any other face is used as named.
QFont TemplateFont(const char* face, int points);

// base x = (advance of "A".."Z","a".."z" / 26 + 1) / 2, base y = font height (integer arithmetic).
DialogBaseUnits BaseUnitsOf(const QFont& font);
int DluToPixelsX(const DialogBaseUnits& base, int dlu);   // dlu * base.X / 4
int DluToPixelsY(const DialogBaseUnits& base, int dlu);   // dlu * base.Y / 8
QRect MapDialogRect(const DialogBaseUnits& base, int x, int y, int cx, int cy);

// The system's dialog base units as the old GetDialogBaseUnits reported them, low word x, high
// word y. The layouts that use them were made for the classic system font (8 x 16).
long GetDialogBaseUnits();
