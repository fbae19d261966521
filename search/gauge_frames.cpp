// SPDX-License-Identifier: MIT
#include "search/gauge_frames.h"

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <initializer_list>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kFrameGrey(128, 128, 128);
// COLORREF 0x000001: red 1, green 0, blue 0, all but black.
const QColor kOutline(1, 0, 0);

// One segment of a 1-pixel polyline: the pixels from `a` up to `b`, without `b` itself. The frames
// only need horizontal and vertical segments.
void ThinSegment(QPainter& dc, QPoint a, QPoint b, const QColor& colour) {
    if (a.y() == b.y()) {
        const int from = a.x() < b.x() ? a.x() : b.x() + 1;
        const int to = a.x() < b.x() ? b.x() - 1 : a.x();
        if (to >= from) dc.fillRect(from, a.y(), to - from + 1, 1, colour);
    } else if (a.x() == b.x()) {
        const int from = a.y() < b.y() ? a.y() : b.y() + 1;
        const int to = a.y() < b.y() ? b.y() - 1 : a.y();
        if (to >= from) dc.fillRect(a.x(), from, 1, to - from + 1, colour);
    }
}

// One segment of a 2-pixel polyline: a 2 x 2 pen tip moved from `a` to `b`, both ends covered.
void WideSegment(QPainter& dc, QPoint a, QPoint b, const QColor& colour) {
    const int left = std::min(a.x(), b.x()) - 1;
    const int top = std::min(a.y(), b.y()) - 1;
    const int right = std::max(a.x(), b.x());
    const int bottom = std::max(a.y(), b.y());
    dc.fillRect(left, top, right - left + 1, bottom - top + 1, colour);
}

void ThinPolyline(QPainter& dc, std::initializer_list<QPoint> points, const QColor& colour) {
    for (auto p = points.begin(); p + 1 != points.end(); ++p) ThinSegment(dc, *p, *(p + 1), colour);
}

void WidePolyline(QPainter& dc, std::initializer_list<QPoint> points, const QColor& colour) {
    for (auto p = points.begin(); p + 1 != points.end(); ++p) WideSegment(dc, *p, *(p + 1), colour);
}

}  // namespace

void DrawSunkenFrame(QPainter& dc, int l, int t, int r, int b) {
    ThinPolyline(dc, {{l + 1, b - 1}, {r - 1, b - 1}, {r - 1, t + 1}}, kWhite);
    WidePolyline(dc, {{l + 1, b - 1}, {l + 1, t + 1}, {r - 1, t + 1}}, kFrameGrey);
}

void DrawRaisedFrame(QPainter& dc, int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    // Rectangle(l, t, r, b) with a hollow brush: the outline on the outermost pixels.
    dc.fillRect(l, t, r - l, 1, kOutline);
    dc.fillRect(l, b - 1, r - l, 1, kOutline);
    dc.fillRect(l, t, 1, b - t, kOutline);
    dc.fillRect(r - 1, t, 1, b - t, kOutline);
    ThinPolyline(dc, {{l + 1, b - 1}, {l + 1, t + 1}, {r - 1, t + 1}}, kWhite);
    ThinPolyline(dc, {{l + 1, b - 1}, {r - 1, b - 1}, {r - 1, t + 1}}, kFrameGrey);
}
