// SPDX-License-Identifier: MIT
// Push buttons painted the program's one way: the check of OK and Yes, the cross of Cancel and No,
// above the text in a tall button and beside it in a low one, greyed on a disabled button.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPushButton>

#include "platform/button.h"
#include "platform/dialog_units.h"
#include "platform/win_constants.h"

namespace {

const QColor kGreen(0, 128, 0), kRed(192, 0, 0), kGrey(128, 128, 128);

// Whether a pixel close to the colour lies in the given quarter (0..3: top left, top right, bottom
// left, bottom right) of the rectangle.
bool InkInQuarter(const QImage& image, const QRect& r, int quarter, const QColor& colour) {
    const int x0 = r.left() + (quarter % 2) * r.width() / 2, y0 = r.top() + (quarter / 2) * r.height() / 2;
    for (int y = y0; y < y0 + r.height() / 2; ++y)
        for (int x = x0; x < x0 + r.width() / 2; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) < 60)
                return true;
        }
    return false;
}

int DarkPixels(const QImage& image, const QRect& r) {
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 80 && c.green() < 80 && c.blue() < 80) ++dark;
        }
    return dark;
}

// The button's text drawn alone, in its font, black on white: the ink it should show.
int TextInk(const QPushButton& button, const QRect& r) {
    QImage image(r.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(button.font());
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(0, 0), r.size()), Qt::AlignCenter | Qt::TextShowMnemonic, button.text());
    p.end();
    return DarkPixels(image, image.rect());
}

struct GlyphCase {
    const char* name;
    int glyph;
    QSize size;
    bool enabled;
    QColor colour;
    std::vector<int> quarters;  // where the glyph's strokes must show
    bool above;                 // glyph above the text (else beside it)
};

void PrintTo(const GlyphCase& c, std::ostream* os) { *os << c.name; }

class ButtonLookTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(ButtonLookTest, GlyphIsDrawnWhereTheFaceSays) {
    const GlyphCase& c = GetParam();
    QPushButton button(c.glyph == IDOK || c.glyph == IDYES ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    button.setFont(ProgramFont());
    UseProgramButtonLook(&button, c.glyph);
    button.resize(c.size);
    button.setEnabled(c.enabled);
    const ButtonFace face = ButtonFaceOf(button);
    ASSERT_FALSE(face.Glyph.isEmpty());
    EXPECT_EQ(face.Glyph.bottom() < face.Text.top(), c.above);
    EXPECT_EQ(face.Glyph.right() < face.Text.left(), !c.above);
    const QImage image = button.grab().toImage();
    for (int quarter : c.quarters)
        EXPECT_TRUE(InkInQuarter(image, face.Glyph, quarter, c.colour)) << "quarter " << quarter;
    // The text where the face puts it, whole (not moved or shrunk by the glyph's drawing).
    if (c.enabled) {
        EXPECT_GE(DarkPixels(image, face.Text), TextInk(button, face.Text) * 8 / 10);
    }
    // Nothing of the glyph's colour outside it (the text is drawn in the text colour).
    const QRect outside = face.Glyph.adjusted(-1, -1, 1, 1);
    int stray = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!outside.contains(x, y) && image.pixelColor(x, y) == c.colour) ++stray;
    EXPECT_EQ(stray, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, ButtonLookTest,
    ::testing::Values(GlyphCase{"CancelCrossAbove", IDCANCEL, {56, 38}, true, kRed, {0, 1, 2, 3}, true},
                      GlyphCase{"NoCrossBeside", IDNO, {75, 21}, true, kRed, {0, 1, 2, 3}, false},
                      GlyphCase{"OkTickAbove", IDOK, {56, 38}, true, kGreen, {1, 2}, true},
                      GlyphCase{"YesTickBeside", IDYES, {75, 21}, true, kGreen, {1, 2}, false},
                      GlyphCase{"DisabledCancelIsGrey", IDCANCEL, {56, 38}, false, kGrey, {0, 1, 2, 3}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonLookTest, PlainButtonsHaveNoGlyph) {
    QPushButton button(QStringLiteral("&View Recipe"));
    UseProgramButtonLook(&button, 0);
    button.resize(120, 22);
    const ButtonFace face = ButtonFaceOf(button);
    EXPECT_TRUE(face.Glyph.isEmpty());
    EXPECT_GE(face.Text.width(), button.fontMetrics().horizontalAdvance(QStringLiteral("View Recipe")));
}

}  // namespace
