// SPDX-License-Identifier: MIT
#pragma once
// The desktop's icons: the picture of "RCPICON" (a recipe card with a lemon wedge) as shapes on the
// icon's own 32-unit grid, drawn afresh for each size with its edges on whole pixels and as much
// detail as the size can show, and written as a scalable SVG from the same shapes.
#include <QImage>
#include <QString>

// The picture at size x size pixels; 32 is "RCPICON" itself.
QImage DesktopIcon(int size);
// The picture as an SVG document.
QString DesktopIconSvg();
