// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/dialog_units.h"

// Checks how dialog units and pixel layouts turn into pixels. A font gives base units, which
// MapDialogRect applies to template coordinates, dividing by 4 across and 8 down, and which
// PixelScale compares with the design's base units to resize pixel layouts. Fractions are dropped
// in both. The program font is shared state that template fonts follow, so a test that sets it
// must put it back.
TEST(DialogUnits, ConvertWithIntegerArithmetic) {
    const DialogBaseUnits base{6, 13};
    struct Case {
        int x, y, cx, cy;
        QRect expected;
    } cases[] = {
        {0, 0, 0, 0, QRect(0, 0, 0, 0)},
        {4, 8, 4, 8, QRect(6, 13, 6, 13)},
        {10, 25, 247, 12, QRect(15, 40, 370, 19)},  // 10*6/4 = 15, 25*13/8 = 40.6 -> 40
        {1, 1, 3, 7, QRect(1, 1, 4, 11)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapDialogRect(base, c.x, c.y, c.cx, c.cy), c.expected) << c.x << "," << c.y;
}

TEST(DialogUnits, BaseUnitsFollowTheFont) {
    const QFont font = DialogFont(8);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    const DialogBaseUnits small = BaseUnitsOf(font);
    const DialogBaseUnits large = BaseUnitsOf(DialogFont(16));
    EXPECT_GT(small.X, 0);
    EXPECT_GT(small.Y, small.X);  // a font is taller than its average letter is wide
    EXPECT_GT(large.X, small.X);
    EXPECT_GT(large.Y, small.Y);
}

TEST(DialogUnits, TemplateFaceIsReplacedByTheStandIn) {
    EXPECT_EQ(QFontInfo(TemplateFont("MS Sans Serif", 8)).family(), QStringLiteral("Liberation Sans"));
    // QFont gives the family asked for, while QFontInfo above gives the one really found, so this
    // line holds even where the font is not installed.
    EXPECT_EQ(TemplateFont("Liberation Mono", 10).family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(TemplateFont("MS Sans Serif", 8).pointSize(), 8);
}

TEST(DialogUnits, SystemBaseUnitsArePacked) {
    const long units = GetDialogBaseUnits();
    // The horizontal unit sits in the low 16 bits and the vertical one in the next 16: 16 * 65536
    // + 8 = 1048584.
    EXPECT_EQ(units & 0xFFFF, 8);
    EXPECT_EQ((units >> 16) & 0xFFFF, 16);
}

// The pixel layouts were made for the design's font at 96 dpi: there they stay exact, and they grow
// with a font's base units.
TEST(DialogUnits, PixelLayoutsScaleWithTheFontAndStayExactAtTheDesignsFont) {
    const DialogBaseUnits design = BaseUnitsOf(DialogFont(8));
    EXPECT_EQ(design.X, DesignBaseUnits().X);
    EXPECT_EQ(design.Y, DesignBaseUnits().Y);
    EXPECT_EQ(PixelScaleFor(DialogFont(8)).Map(QRect(490, 35, 120, 28)), QRect(490, 35, 120, 28));
    struct Case {
        DialogBaseUnits font;
        QRect given, expected;
    } cases[] = {
        {{9, 18}, {490, 35, 120, 28}, {735, 52, 180, 42}},  // 490 * 9 / 6, 35 * 18 / 12 = 52.5 -> 52
        {{7, 14}, {20, 184, 460, 144}, {23, 214, 536, 168}},
        {{5, 10}, {255, 350, 120, 30}, {212, 291, 100, 25}},  // a smaller font shrinks them
    };
    // Each value is scaled and cut on its own: with 7 by 14 against 6 by 12, 184 * 14 / 12 =
    // 214.67 gives 214. The extra parentheses keep the macro from splitting its argument at the
    // commas inside the braces.
    for (const Case& c : cases)
        EXPECT_EQ((PixelScale{DesignBaseUnits(), c.font}.Map(c.given)), c.expected) << c.font.X << "x" << c.font.Y;
}

TEST(DialogUnits, TemplatesFollowTheProgramsFont) {
    EXPECT_EQ(TemplateFont("MS Sans Serif", 10).pointSize(), 10);
    EXPECT_EQ(TemplateFont("MS Sans Serif", 0).pointSize(), 8);  // no size given: the dialog font's
    QFont larger(QStringLiteral("DejaVu Sans"));
    larger.setPointSize(12);
    SetProgramFont(&larger);
    EXPECT_EQ(ProgramFont(), larger);
    EXPECT_EQ(TemplateFont("MS Sans Serif", 8), larger);
    // Template sizes scale by the program font's size over 8: 16 * 12 / 8 = 24.
    EXPECT_EQ(TemplateFont("Helv", 16).pointSize(), 24);
    // Null brings back the default font; without this, later tests in the same process would
    // measure with the larger one.
    SetProgramFont(nullptr);
    EXPECT_EQ(ProgramFont(), DialogFont(8));
}
