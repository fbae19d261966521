// SPDX-License-Identifier: MIT
#include "resources/rcp_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "resources/desktop_icon.h"

namespace {
// "RCPICON": a recipe card with a lemon wedge, 32 x 32 in 16 colours.
const char* const kRcpIconXpm[] = {
    "32 32 11 1",
    ". c None",
    "G c #008000",
    "Y c #FFFF00",
    "b c #000080",
    "g c #808080",
    "k c #000000",
    "l c #C0C0C0",
    "o c #808000",
    "r c #800000",
    "w c #FFFFFF",
    "y c #FFFF00",
    "................................",
    ".............GGG................",
    "..............GGG...............",
    ".....kkkkkkkkkkkGGkkkkkkkkkk....",
    ".....krrrrrrrrrrrrrrrrrrrrrk....",
    ".....krrrrrrrrrrrrrrrrrrrrrkg...",
    ".....krrrrrrrrrrrrrrrrrrrrrkg...",
    ".....krrrrrrrrrrrrrrrrrrrrrkg...",
    ".....krrrrrrrrrrrrrrrrrrrrrkg...",
    ".....kwwwwwwwwwwwwwwwwwwwwwkg...",
    ".....kwwwwwwwwwwwwwwwwwwwwwkg...",
    ".....kwwwwwwwwwwwwwwwwwwwwwkg...",
    ".....kwwwbbbbbbbbbbbbbbbwwwkg...",
    ".....kwwwwwwwwwwwwwwwwwwwwwkg...",
    ".....kwwwwwwwwwwwwwwwwwwwwwkg...",
    ".....kwwwbbbbbbbbbbbbbobwwwkg...",
    ".....kwwwwwwwwwwwwwooooooowkg...",
    ".....kwwwwwwwwwwwooyYyYyYyoog...",
    ".....kwwwbbbbbbbooYylYYYYyYoo...",
    ".....kwwwwwwwwwwoyYYYYYlYYYyo...",
    ".....kwwwwwwwwwoYyYYYlYYYYlyYo..",
    ".....kwwwbbbbbboYYYlYYYYYYYYYo..",
    ".....kwwwwwwwwwoYYYYYYYYYYYYYo..",
    ".....kwwwwwwwwooooooooooooooooo.",
    ".....kwwwbbbbbbbbbbbbbbbwwwkg...",
    ".....kwwwwwwwwwwwwwwwwwwwwwkg...",
    ".....kwwwwwwwwwwwwwwwwwwwwwkg...",
    ".....kwwwwwwwwwwwwwwwwwwwwwkg...",
    ".....kwwwwwwwwwwwwwwwwwwwwwkg...",
    ".....kkkkkkkkkkkkkkkkkkkkkkkg...",
    ".......gggggggggggggggggggggg...",
    "................................"};
}  // namespace

QImage RcpIconImage() { return QPixmap(kRcpIconXpm).toImage(); }

namespace {
// The window's icon at every size a desktop asks for, each drawn for its size when it is asked for
// (on a screen of 144 dpi, or in a task switcher, the 32-pixel picture would be enlarged). Drawn on
// demand, not when a window is made: most windows are never asked for their icon's pixels.
class RcpIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::max(1, std::min(size.width(), size.height()));
        return QPixmap::fromImage(DesktopIcon(side));
    }
    QIconEngine* clone() const override { return new RcpIconEngine; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) sizes.push_back(QSize(side, side));
        return sizes;
    }
};
}  // namespace

QIcon RcpIcon() { return QIcon(new RcpIconEngine); }
