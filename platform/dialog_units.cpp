// SPDX-License-Identifier: MIT
#include "platform/dialog_units.h"

#include <QFontMetrics>
#include <QString>
#include <cstring>

namespace {
// Chooses dialog fonts and turns dialog units into pixels. BaseUnitsOf measures a font, and the
// mapping functions scale by that result, so a layout fits only with units from the font it is
// drawn in.
constexpr const char* kStandInFace = "Liberation Sans";
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAlphabetHalf = 26;
constexpr int kUnitsPerBaseX = 4;
constexpr int kUnitsPerBaseY = 8;
// The classic system font's base units, which the layouts that ask for them were made with.
constexpr int kSystemBaseX = 8;
constexpr int kSystemBaseY = 16;
constexpr int kHighWordShift = 16;

// Faces the old dialogs named that we draw with the stand-in.
bool IsOldDialogFace(const char* face) {
    return face == nullptr || *face == '\0' || QString::fromLatin1(face).compare("MS Sans Serif", Qt::CaseInsensitive) == 0 ||
           QString::fromLatin1(face).compare("Helv", Qt::CaseInsensitive) == 0;
}
}  // namespace

QFont DialogFont(int points) {
    QFont font(QString::fromLatin1(kStandInFace));
    font.setPointSize(points);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont TemplateFont(const char* face, int points) {
    if (points <= 0)
        points = 8;
    if (IsOldDialogFace(face))
        return DialogFont(points);
    QFont font(QString::fromLatin1(face));
    font.setPointSize(points);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(QString::fromLatin1(kAlphabet));
    // Halving with rounding: an advance of 312 gives 312 / 26 = 12, then (12 + 1) / 2 = 6.
    return {(advance / kAlphabetHalf + 1) / 2, metrics.height()};
}

// Multiplying first keeps precision: 7 units at base 6 give 42 / 4 = 10, while 6 / 4 taken first
// would give 7.
int DluToPixelsX(const DialogBaseUnits& base, int dlu) { return dlu * base.X / kUnitsPerBaseX; }
int DluToPixelsY(const DialogBaseUnits& base, int dlu) { return dlu * base.Y / kUnitsPerBaseY; }

QRect MapDialogRect(const DialogBaseUnits& base, int x, int y, int cx, int cy) {
    return QRect(DluToPixelsX(base, x), DluToPixelsY(base, y), DluToPixelsX(base, cx), DluToPixelsY(base, cy));
}

// Packs to (16 << 16) | 8 = 1048584, whatever font a dialog uses.
long GetDialogBaseUnits() { return (static_cast<long>(kSystemBaseY) << kHighWordShift) | kSystemBaseX; }
