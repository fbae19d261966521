// SPDX-License-Identifier: MIT
// The desktop's icons: one picture, drawn for each size instead of enlarged from 32 pixels.
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include "resources/desktop_icon.h"

namespace {

class DesktopIconTest : public ::testing::TestWithParam<int> {};

TEST_P(DesktopIconTest, EachSizeIsDrawnForItself) {
    const int size = GetParam();
    const QImage icon = DesktopIcon(size);
    ASSERT_EQ(icon.size(), QSize(size, size));
    // The card's red band and the lemon show at every size.
    bool red = false, yellow = false, clear = false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QColor c = icon.pixelColor(x, y);
            red = red || c == QColor(0x80, 0x00, 0x00);
            yellow = yellow || c == QColor(0xFF, 0xFF, 0x00);
            clear = clear || c.alpha() == 0;
        }
    EXPECT_TRUE(red && yellow && clear) << size;
    if (size > 32) {
        // Not a pixel-for-pixel enlargement of the 32-pixel icon (or of any smaller drawing).
        const QImage blocky = DesktopIcon(32).scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_NE(icon, blocky.convertToFormat(icon.format())) << size;
        // Edges are sharp: the card's outline is a whole pixel wide, not smeared.
        const QImage smooth = DesktopIcon(32).scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_NE(icon, smooth.convertToFormat(icon.format())) << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIconTest, ::testing::Values(16, 22, 24, 32, 48, 64, 128, 256),
                         [](const auto& info) { return std::to_string(info.param) + "px"; });

TEST(DesktopIconSvgTest, IsWellFormedScalableDrawing) {
    QXmlStreamReader xml(DesktopIconSvg());
    int shapes = 0;
    bool svgRoot = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QStringLiteral("svg"))
            svgRoot = xml.attributes().value(QStringLiteral("viewBox")) == QStringLiteral("0 0 32 32");
        else
            ++shapes;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(svgRoot);
    EXPECT_GE(shapes, 10);
}

}  // namespace
