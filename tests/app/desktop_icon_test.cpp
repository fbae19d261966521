// SPDX-License-Identifier: MIT
// The desktop's icons: one picture, drawn for each size instead of enlarged from 32 pixels.
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include "resources/desktop_icon.h"
#include "resources/rcp_icon.h"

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

// Black pixels in a row from the card's left edge, half way down: the width of its outline.
int OutlineWidth(const QImage& icon) {
    const int y = icon.height() / 2;
    int x = 0;
    while (x < icon.width() && icon.pixelColor(x, y) != QColor(0, 0, 0)) ++x;
    int width = 0;
    while (x + width < icon.width() && icon.pixelColor(x + width, y) == QColor(0, 0, 0)) ++width;
    return width;
}

// Blue pixel rows crossing the card's written lines, in the column a little right of the card's edge.
int WrittenLines(const QImage& icon) {
    const int x = icon.width() * 10 / 32;
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < icon.height(); ++y) {
        const bool blue = icon.pixelColor(x, y) == QColor(0x00, 0x00, 0x80);
        if (blue && !inLine) ++lines;
        inLine = blue;
    }
    return lines;
}

// Large sizes are drawn as large pictures: a thin outline (not a grid unit of 4 or 8 pixels) and
// more writing on the card than the small ones can show.
TEST(DesktopIconLargeTest, LargeSizesHaveThinLinesAndMoreDetail) {
    for (int size : {128, 256}) {
        const QImage icon = DesktopIcon(size);
        const int outline = OutlineWidth(icon);
        EXPECT_GE(outline, 1) << size;
        EXPECT_LE(outline, size / 64) << size;
        EXPECT_GT(WrittenLines(icon), WrittenLines(DesktopIcon(64))) << size;
    }
    // The scalable drawing is the large one: its card outline thin in its 32-unit grid.
    const QString svg = DesktopIconSvg();
    EXPECT_TRUE(svg.contains(QStringLiteral("stroke=\"#000000\" stroke-width=\"0.4\""))) << svg.toStdString();
}

// The window's own icon offers the large drawings too, so the desktop need not enlarge the small one.
TEST(DesktopIconLargeTest, TheWindowsIconHasEverySize) {
    const QIcon icon = RcpIcon();
    for (int size : {16, 32, 48, 128, 256}) {
        EXPECT_EQ(icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32),
                  DesktopIcon(size).convertToFormat(QImage::Format_ARGB32))
            << size;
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
