// SPDX-License-Identifier: MIT
#include "resources/desktop_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "resources/rcp_icon.h"

namespace {

constexpr int kGrid = 32;  // the units the shapes are given in: the pixels of "RCPICON"
// From this size up the picture is drawn as a large one: thin lines, more writing, a finer shadow.
constexpr int kLargeSize = 96;
// A large picture's lines are about this many pixels apart per pixel of stroke.
constexpr int kPixelsPerStroke = 80;
// The scalable drawing is the large one: its stroke in grid units.
constexpr double kSvgStroke = 0.4;

const QColor kOutline(0x00, 0x00, 0x00);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kCard(0xFF, 0xFF, 0xFF);
const QColor kBand(0x80, 0x00, 0x00);
const QColor kWriting(0x00, 0x00, 0x80);
const QColor kStem(0x00, 0x80, 0x00);
const QColor kLemon(0xFF, 0xFF, 0x00);
const QColor kRind(0x80, 0x80, 0x00);
const QColor kPith(0xC0, 0xC0, 0xC0);

const QRectF kShadowRect(7, 5, 22, 26);
const QRectF kCardRect(5, 3, 23, 27);
const QRectF kBandRect(6, 4, 21, 5);
// The written lines, each at a row with its length; small sizes show fewer of them.
struct WrittenLine {
    double y, x0, x1;
    int minSize;
};
const WrittenLine kLines[] = {{12, 9, 24, 16}, {15, 9, 22, 32}, {18, 9, 16, 22}, {21, 9, 15, 32}, {24, 9, 24, 16}};
// Large sizes write more: lines between those, as a card at that size would show them.
const WrittenLine kLargeLines[] = {{13.5, 9, 20, kLargeSize}, {16.5, 9, 23, kLargeSize}, {19.5, 9, 14, kLargeSize},
                                   {22.5, 9, 13, kLargeSize}, {25.5, 9, 21, kLargeSize}, {27, 9, 17, kLargeSize}};
// The lemon wedge: a half disc standing on its cut, over the lower right of the card.
constexpr double kLemonCx = 22.5, kLemonCy = 23.5, kLemonR = 8.5;
const QPolygonF kStemLine({{13, 1}, {15, 2}, {17, 4}});

std::vector<WrittenLine> AllLines() {
    std::vector<WrittenLine> lines(std::begin(kLines), std::end(kLines));
    lines.insert(lines.end(), std::begin(kLargeLines), std::end(kLargeLines));
    return lines;
}

// Edges on whole device pixels: a grid coordinate at this size.
double Snap(double units, int size) { return std::round(units * size / kGrid); }

// Rounds the edges and derives the size from them, so shapes sharing a grid edge still meet. The
// card at 48 pixels runs from 7.5, rounded to 8, to 42 and is 34 wide. The minimum of 1 keeps thin
// shapes visible at small sizes.
QRectF SnappedRect(const QRectF& r, int size) {
    const double x0 = Snap(r.left(), size), y0 = Snap(r.top(), size);
    return QRectF(x0, y0, std::max(1.0, Snap(r.right(), size) - x0), std::max(1.0, Snap(r.bottom(), size) - y0));
}

// A stroke of whole pixels, at least one: a grid unit at small sizes, where the picture is pixels;
// a thin line at large ones, where a grid unit would be a heavy border.
double StrokeWidth(int size) {
    if (size >= kLargeSize) return std::max(1.0, std::round(double(size) / kPixelsPerStroke));
    return std::max(1.0, std::round(double(size) / kGrid));
}

// The shadow falls two grid units aside at small sizes, one at large ones.
QRectF ShadowRect(int size) { return size >= kLargeSize ? kCardRect.translated(1, 1) : kShadowRect; }

QPainterPath LemonPath(int size) {
    const double cx = Snap(kLemonCx, size), cy = Snap(kLemonCy, size), r = Snap(kLemonR, size);
    QPainterPath path;
    path.moveTo(cx - r, cy);
    // Qt counts angles counter-clockwise, so starting at 180 and sweeping -180 runs from the left
    // end over the top to the right; closing the path draws the flat cut.
    path.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), 180, -180);
    path.closeSubpath();
    return path;
}

void Draw(QPainter& p, int size) {
    const double stroke = StrokeWidth(size);
    p.setPen(Qt::NoPen);
    p.fillRect(SnappedRect(ShadowRect(size), size), kShadow);
    const QRectF card = SnappedRect(kCardRect, size);
    p.fillRect(card, kOutline);
    p.fillRect(card.adjusted(stroke, stroke, -stroke, -stroke), kCard);
    p.fillRect(SnappedRect(kBandRect, size).adjusted(stroke - 1, stroke - 1, 0, 0), kBand);
    for (const WrittenLine& line : AllLines()) {
        if (size < line.minSize) continue;
        const double y = Snap(line.y, size);
        p.fillRect(QRectF(Snap(line.x0, size), y, Snap(line.x1, size) - Snap(line.x0, size), stroke), kWriting);
    }
    p.setRenderHint(QPainter::Antialiasing, size > 16);
    p.setPen(QPen(kStem, size >= kLargeSize ? Snap(1.0, size) : std::max(1.0, stroke * 1.5), Qt::SolidLine,
                  Qt::RoundCap));
    QPolygonF stem;
    for (const QPointF& pt : kStemLine) stem << QPointF(Snap(pt.x(), size) + 0.5, Snap(pt.y(), size) + 0.5);
    p.drawPolyline(stem);

    const QPainterPath lemon = LemonPath(size);
    // The rind three quarters of a grid unit at large sizes, thinner than a grid unit of outline.
    p.setPen(QPen(kRind, size >= kLargeSize ? std::max(stroke, Snap(0.75, size)) : stroke));
    p.setBrush(kLemon);
    p.drawPath(lemon);
    // The segments of the wedge show from 48 pixels up; below they would only blur the yellow.
    if (size >= 48) {
        const double cx = Snap(kLemonCx, size), cy = Snap(kLemonCy, size), r = Snap(kLemonR, size) * 0.8;
        p.setPen(QPen(kPith, stroke));
        for (int k = 1; k < 4; ++k) {
            const double a = M_PI * k / 4;
            p.drawLine(QPointF(cx, cy), QPointF(cx - r * std::cos(a), cy - r * std::sin(a)));
        }
    }
}

QString Colour(const QColor& c) { return c.name(); }

}  // namespace

QImage DesktopIcon(int size) {
    if (size == kGrid) return RcpIconImage().convertToFormat(QImage::Format_ARGB32);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Draw(p, size);
    p.end();
    return image;
}

QString DesktopIconSvg() {
    auto rect = [](const QRectF& r, const QColor& fill) {
        return QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(Colour(fill));
    };
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- SPDX-License-Identifier: MIT -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 32 32\">\n");
    svg += rect(ShadowRect(kLargeSize), kShadow);
    const double half = kSvgStroke / 2;
    svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" stroke=\"%6\" "
                          "stroke-width=\"%7\"/>\n")
               .arg(kCardRect.x() + half).arg(kCardRect.y() + half).arg(kCardRect.width() - kSvgStroke)
               .arg(kCardRect.height() - kSvgStroke).arg(Colour(kCard), Colour(kOutline)).arg(kSvgStroke);
    svg += rect(kBandRect, kBand);
    for (const WrittenLine& line : AllLines())
        svg += rect(QRectF(line.x0, line.y, line.x1 - line.x0, kSvgStroke * 1.5), kWriting);
    svg += QStringLiteral("  <polyline points=\"13.5,1.5 15.5,2.5 17.5,4.5\" fill=\"none\" stroke=\"%1\" "
                          "stroke-width=\"1.5\" stroke-linecap=\"round\"/>\n")
               .arg(Colour(kStem));
    svg += QStringLiteral("  <path d=\"M %1 %2 A %3 %3 0 0 1 %4 %2 Z\" fill=\"%5\" stroke=\"%6\" stroke-width=\"0.75\"/>\n")
               .arg(kLemonCx - kLemonR).arg(kLemonCy).arg(kLemonR).arg(kLemonCx + kLemonR)
               .arg(Colour(kLemon), Colour(kRind));
    for (int k = 1; k < 4; ++k) {
        const double a = M_PI * k / 4, r = kLemonR * 0.8;
        svg += QStringLiteral("  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"0.5\"/>\n")
                   .arg(kLemonCx).arg(kLemonCy).arg(kLemonCx - r * std::cos(a), 0, 'f', 2)
                   .arg(kLemonCy - r * std::sin(a), 0, 'f', 2).arg(Colour(kPith));
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}
