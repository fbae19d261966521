// SPDX-License-Identifier: MIT
#include "resources/rcp_icon.h"

#include <QPixmap>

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

QIcon RcpIcon() {
    // The window's icon at every size a desktop asks for, each drawn for its size (on a screen of
    // 144 dpi, or in a task switcher, the 32-pixel picture would be enlarged).
    QIcon icon{QPixmap(kRcpIconXpm)};
    for (int size : {16, 22, 24, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(DesktopIcon(size)));
    return icon;
}
