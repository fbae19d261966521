// SPDX-License-Identifier: MIT
#pragma once
// The two bevels of the progress gauge, drawn pixel for pixel as the classic pens draw them: a 1-pixel
// polyline covers each segment up to, not including, its end point; a 2-pixel pen covers the pixel row
// (or column) of the line and the one above (or left of) it, end points included.
class QPainter;

// The track: white bottom and right edges, grey (2 pixels) left and top edges. l, t, r, b as a window
// rectangle (r and b lie just outside).
void DrawSunkenFrame(QPainter& dc, int l, int t, int r, int b);

// The bar: a near-black outline, white left and top edges and grey bottom and right edges just inside
// it; the interior is left as it is (the bar's colour is filled in before).
void DrawRaisedFrame(QPainter& dc, int l, int t, int r, int b);
