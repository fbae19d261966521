// SPDX-License-Identifier: MIT
#include "platform/dialog_units.h"

#include <QFontMetrics>
#include <QString>
#include <cstring>
#include <optional>

namespace {
// Picks the font for dialogs and turns dialog units and fixed pixel layouts into pixels for it.
// Base units are measured from a font's metrics and then handed to the conversions, which use
// integer arithmetic that drops fractions. A replaced program font is the one piece of shared
// state; it affects fonts asked for afterwards, while base units already measured stay as they
// were.
constexpr const char* kStandInFace = "Liberation Sans";
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAlphabetHalf = 26;
constexpr int kUnitsPerBaseX = 4;
constexpr int kUnitsPerBaseY = 8;
// The classic system font's base units, which the layouts that ask for them were made with.
constexpr int kSystemBaseX = 8;
constexpr int kSystemBaseY = 16;
constexpr int kHighWordShift = 16;
constexpr int kDesignPoints = 8;
// Liberation Sans 8 pt at 96 dpi: "A".."z" advance 333 pixels, so (333 / 26 + 1) / 2 = 6; height 12.
constexpr int kDesignBaseX = 6;
constexpr int kDesignBaseY = 12;

std::optional<QFont>& ReplacedFont() {
    static std::optional<QFont> font;
    return font;
}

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

QFont ProgramFont() { return ReplacedFont() ? *ReplacedFont() : DialogFont(kDesignPoints); }

void SetProgramFont(const QFont* font) {
    if (font != nullptr)
        ReplacedFont() = *font;
    else
        ReplacedFont().reset();
}

QFont TemplateFont(const char* face, int points) {
    if (points <= 0)
        points = kDesignPoints;
    if (IsOldDialogFace(face)) {
        QFont font = ProgramFont();
        // Scales the program font's own size: 10 points with a template of 12 gives 10 * 12 / 8 =
        // 15.
        if (points != kDesignPoints)
            font.setPointSizeF(font.pointSizeF() * points / kDesignPoints);
        return font;
    }
    QFont font(QString::fromLatin1(face));
    font.setPointSize(points);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(QString::fromLatin1(kAlphabet));
    return {(advance / kAlphabetHalf + 1) / 2, metrics.height()};
}

// Multiplying first keeps the fraction until the end: 7 units at base 6 give 42 / 4 = 10, where 6
// / 4 taken first would give 7.
int DluToPixelsX(const DialogBaseUnits& base, int dlu) { return dlu * base.X / kUnitsPerBaseX; }
int DluToPixelsY(const DialogBaseUnits& base, int dlu) { return dlu * base.Y / kUnitsPerBaseY; }

QRect MapDialogRect(const DialogBaseUnits& base, int x, int y, int cx, int cy) {
    // Position and size are truncated separately: at base 6, x 1 and cx 1 give 1 + 1 = 2, though 2
    // units alone give 3.
    return QRect(DluToPixelsX(base, x), DluToPixelsY(base, y), DluToPixelsX(base, cx), DluToPixelsY(base, cy));
}

DialogBaseUnits DesignBaseUnits() { return {kDesignBaseX, kDesignBaseY}; }

PixelScale PixelScaleFor(const QFont& font) { return {DesignBaseUnits(), BaseUnitsOf(font)}; }

int PixelScale::X(int px) const { return px * Font.X / Design.X; }
int PixelScale::Y(int px) const { return px * Font.Y / Design.Y; }

QRect PixelScale::Map(const QRect& r) const { return QRect(X(r.x()), Y(r.y()), X(r.width()), Y(r.height())); }

// y 16 in the high word and x 8 in the low give 0x00100008.
long GetDialogBaseUnits() { return (static_cast<long>(kSystemBaseY) << kHighWordShift) | kSystemBaseX; }
