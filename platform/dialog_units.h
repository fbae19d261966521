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
// The one face and size of every window, list, dialog and message box: DialogFont(8), or what
// SetProgramFont put in its place. The desktop's own font is not used, so that the windows look the
// same on every desktop; what the desktop changes (its dpi, a missing face) the layouts follow.
QFont ProgramFont();
// Replaces the program's font (nullptr: back to DialogFont(8)); for windows made from then on.
void SetProgramFont(const QFont* font);
// The face the templates name is replaced by the program's font (scaled to `points` against its 8);
// any other face is used as named.
QFont TemplateFont(const char* face, int points);

// base x = (advance of "A".."Z","a".."z" / 26 + 1) / 2, base y = font height (integer arithmetic).
DialogBaseUnits BaseUnitsOf(const QFont& font);
int DluToPixelsX(const DialogBaseUnits& base, int dlu);   // dlu * base.X / 4
int DluToPixelsY(const DialogBaseUnits& base, int dlu);   // dlu * base.Y / 8
QRect MapDialogRect(const DialogBaseUnits& base, int x, int y, int cx, int cy);

// Pixel layouts (the main window's, the progress window's) were made for the design's font,
// Liberation Sans 8 pt at 96 dpi. With any other font in use they grow or shrink with its base
// units, as dialog units do; at the design's font every pixel stays as given.
struct PixelScale {
    DialogBaseUnits Design;  // never zero: DesignBaseUnits()
    DialogBaseUnits Font;
    int X(int px) const;
    int Y(int px) const;
    QRect Map(const QRect& r) const;
};
// The base units of the design's font at 96 dpi (fixed: the pixel layouts were made with them).
DialogBaseUnits DesignBaseUnits();
PixelScale PixelScaleFor(const QFont& font);

// The system's dialog base units as the old GetDialogBaseUnits reported them, low word x, high
// word y. The layouts that use them were made for the classic system font (8 x 16).
long GetDialogBaseUnits();
