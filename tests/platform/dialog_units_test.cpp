// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFontInfo>

#include "platform/dialog_units.h"

// Checks the conversion of dialog template units to pixels and the fonts the base units come from.
// Four horizontal units make one base width and eight vertical units one base height, so a value
// is multiplied by its base, then divided by 4 or 8 with the fraction dropped.
TEST(DialogUnits, ConvertWithIntegerArithmetic) {
    // With this base the third row's width is 247*6/4 = 370.5, cut to 370, and its height is
    // 12*13/8 = 19.5, cut to 19.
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
    EXPECT_EQ(TemplateFont("Liberation Mono", 10).family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(TemplateFont("MS Sans Serif", 8).pointSize(), 8);
}

TEST(DialogUnits, SystemBaseUnitsArePacked) {
    const long units = GetDialogBaseUnits();
    // The width sits in the low 16 bits and the height in the 16 above them.
    EXPECT_EQ(units & 0xFFFF, 8);
    EXPECT_EQ((units >> 16) & 0xFFFF, 16);
}
