// SPDX-License-Identifier: MIT
#include "search/search_win.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "platform/application.h"
#include "resources/ids.h"
#include "search/gauge_frames.h"

std::int16_t ProgressRunning = 0;

std::chrono::steady_clock::time_point (*TSearchWin::Clock)() = &std::chrono::steady_clock::now;

namespace {

// LTGRAY_BRUSH: the class background of both windows and the colour behind their controls.
const QColor kLightGray(192, 192, 192);

// The old window's screen position and outer size; our size is its client area, what is left inside a
// classic sizing border and caption (the window manager adds its own).
constexpr int kWindowX = 280;
constexpr int kWindowY = 130;
constexpr int kOuterWidth = 316;
constexpr int kOuterHeight = 144;
constexpr int kClassicBorder = 4;
constexpr int kClassicCaption = 19;

constexpr int kCancelX = 100;
constexpr int kCancelY = 80;
constexpr int kCancelWidth = 120;
constexpr int kCancelHeight = 30;

constexpr std::int16_t kGaugeLeft = 20;
constexpr std::int16_t kGaugeTop = 40;
constexpr std::int16_t kGaugeRight = 280;
constexpr std::int16_t kGaugeBottom = 64;

constexpr std::int32_t kWhole = 100;  // percent
// Reading the clock at every step would cost a fair share of a title search's step.
constexpr int kStepsPerClockCheck = 64;

// No bar: the fraction is 0, or the bar would not be a pixel wide yet.
constexpr int kNoBar = -1;
constexpr int kBarLeft = 1;
constexpr int kBarTop = 1;

// Right edge of the bar: the width times the done fraction, less one, truncated toward zero.
int BarRight(int width, std::int32_t value, std::int32_t total) {
    float fraction = total > 0 ? static_cast<float>(value) / static_cast<float>(total) : 0.0f;
    if (fraction <= 0.0f) return kNoBar;
    // More done than the total can only be a caller's slip; the bar stays inside its track.
    if (fraction > 1.0f) fraction = 1.0f;
    const int right = static_cast<int>(static_cast<float>(width) * fraction - 1.0f);
    return right > kBarLeft ? right : kNoBar;
}

// Where the percentage starts: left of the centre by about half its width.
int TextX(int width, std::int32_t percent) {
    const int half = width / 2;
    if (percent < 10) return half - 8;
    if (percent == kWhole) return half - 24;
    return half - 16;
}

}  // namespace

TStat::TStat(TWindow* parent) : TFrameWindow(parent, nullptr) {
    Attr.Style = WS_CHILD | WS_VISIBLE;
    SetBkgndColor(kLightGray);
}

bool TStat::SetValue(std::int32_t value, std::int32_t total) {
    // Painted at once, as the caller does not return to the message loop between steps; only when the
    // picture changes, so that a long run is not slowed by a repaint per step.
    if (!Update(value, total)) return false;
    PaintNow();
    return true;
}

bool TStat::Update(std::int32_t value, std::int32_t total) {
    const int width = GetClientRect().width();
    const auto shown = std::pair(Percent, BarRight(width, Value, Total));
    Total = total;
    Value = value;
    // Nothing to do counts as all done; 64 bits so that value x 100 cannot overflow.
    Percent = (value == total || total <= 0) ? kWhole
                                             : static_cast<std::int32_t>(std::int64_t{value} * kWhole / total);
    return std::pair(Percent, BarRight(width, Value, Total)) != shown;
}

std::int32_t TStat::NextChange() const {
    const std::int64_t after = std::int64_t{Value} + 1;
    const int width = GetClientRect().width();
    if (Total <= 0 || Value < 0 || Value >= Total)
        return static_cast<std::int32_t>(std::min<std::int64_t>(after, std::numeric_limits<std::int32_t>::max()));
    // The percentage is exact: the first value whose share reaches the next percent.
    const std::int64_t nextPercent = ((std::int64_t{Percent} + 1) * Total + kWhole - 1) / kWhole;
    // The bar's right edge never moves back as the value grows: the first value that moves it is
    // found by halving, with the very arithmetic the picture is drawn with.
    const int bar = BarRight(width, Value, Total);
    std::int64_t low = after;
    std::int64_t high = std::min<std::int64_t>(nextPercent, Total);
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (BarRight(width, static_cast<std::int32_t>(middle), Total) != bar)
            high = middle;
        else
            low = middle + 1;
    }
    return static_cast<std::int32_t>(low);
}

void TStat::PaintNow() {
    Invalidate(true);
    UpdateWindow();
}

void TStat::Paint(QPainter& dc, bool, const QRect&) {
    const QPalette palette = GetWidget() ? GetWidget()->palette() : QPalette();
    const QRect client = GetClientRect();
    const int width = client.width();
    const int bottom = client.height();
    DrawSunkenFrame(dc, 0, 0, width, bottom);

    const int barRight = BarRight(width, Value, Total);
    const int barBottom = bottom - 2;
    if (barRight != kNoBar) {
        dc.fillRect(kBarLeft, kBarTop, barRight - kBarLeft, barBottom - kBarTop,
                    palette.color(QPalette::Active, QPalette::Highlight));
        DrawRaisedFrame(dc, kBarLeft, kBarTop, barRight, barBottom);
    }

    char text[16];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(Percent));
    const int x = TextX(width, Percent);
    const int y = (barBottom - kBarTop) / 2 - 5;
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setPen(palette.color(QPalette::Active, QPalette::HighlightedText));
    // x, y is the top left of the text, as the old text output placed it.
    dc.drawText(QRect(x, y, width, bottom), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                QString::fromLatin1(text));
}

TCtlColor TStat::EvCtlColor(TWindow&) { return {kLightGray, kLightGray}; }

TSearchWin::TSearchWin(TWindow* parent, const char* caption) : TFrameWindow(parent, caption) {
    Attr.X = kWindowX;
    Attr.Y = kWindowY;
    Attr.W = kOuterWidth - 2 * kClassicBorder;
    Attr.H = kOuterHeight - 2 * kClassicBorder - kClassicCaption;
    SetBkgndColor(kLightGray);
    CancelButton = new TButton(this, IDC_PROGRESS_CANCEL, "Cancel", kCancelX, kCancelY, kCancelWidth, kCancelHeight,
                               true);
    Gauge = new TStat(this);
    // A shutdown request stops the operation as a press on Cancel would.
    Loop.SetCancel([this] {
        if (IsWindow()) CmCancel();
    });
}

TSearchWin::~TSearchWin() {
    delete CancelButton;
    delete Gauge;
}

QWidget* TSearchWin::CreateWidget(QWidget* parentWidget) {
    QWidget* widget = TFrameWindow::CreateWidget(parentWidget);
    // Nothing else of the program is prepared to run while the operation's loop is in progress.
    if (widget != nullptr) widget->setWindowModality(Qt::ApplicationModal);
    return widget;
}

void TSearchWin::SetupWindow() {
    TFrameWindow::SetupWindow();
    EnableKBHandler();
    GaugeRect = {kGaugeLeft, kGaugeTop, kGaugeRight, kGaugeBottom};
    Gauge->MoveWindow(GaugeRect.left, GaugeRect.top, GaugeRect.right - GaugeRect.left,
                      GaugeRect.bottom - GaugeRect.top, true);
}

const TResponseTable& TSearchWin::GetResponseTable() const {
    static const TResponseEntry entries[] = {
        EvCommand(IDC_PROGRESS_CANCEL, &TSearchWin::CmCancel),
        // Escape.
        EvCommand(IDCANCEL, &TSearchWin::CmCancel),
    };
    static const TResponseTable table(&TFrameWindow::GetResponseTable(), entries);
    return table;
}

TCtlColor TSearchWin::EvCtlColor(TWindow&) { return {kLightGray, kLightGray}; }

void TSearchWin::PumpInput() {
    TApplication::PumpWaitingMessages();
    LastPump = Clock();
    StepsSinceClockCheck = 0;
}

void TSearchWin::SetTotal(std::int32_t total) {
    Gauge->SetValue(0, total);
    Total = total;
    NextChange = Gauge->NextChange();
    GaugeBehind = false;
    // The window shows itself before the first step, all of it: the loop that follows lets only the
    // gauge repaint on its own.
    PumpInput();
    if (QWidget* widget = GetWidget()) widget->repaint();
    LastPaint = LastPump;
}

void TSearchWin::SetProgress(std::int32_t done) {
    // A call with the count of the one before comes from an operation waiting for its files: the
    // clock is read, so that input still gets through every kInputInterval.
    const bool waiting = done == LastDone;
    LastDone = done;
    if (waiting) StepsSinceClockCheck = kStepsPerClockCheck - 1;
    // Short of the next value that can change the picture, a step only counts towards reading the
    // clock; the gauge is brought up to date before anything is painted or let through.
    if (done >= Gauge->Value && done < NextChange && StepsSinceClockCheck + 1 < kStepsPerClockCheck) {
        ++StepsSinceClockCheck;
        return;
    }
    const std::int32_t before = Gauge->Value;
    const bool changed = Gauge->Update(done, Total);
    // Every value from the one before up to NextChange shows the same picture: while the count moves on
    // inside that span, the next change stays where it was.
    if (done < before || done >= NextChange) NextChange = Gauge->NextChange();
    GaugeBehind = GaugeBehind || changed;
    // The end is always shown as it is. Otherwise the clock is read when the picture changed (a few
    // hundred times a run at most) and every kStepsPerClockCheck steps: reading it at every step would
    // cost a fair share of a title search's step.
    const bool end = done >= Total;
    if (!end && !changed && ++StepsSinceClockCheck < kStepsPerClockCheck) return;
    StepsSinceClockCheck = 0;
    const auto now = Clock();
    if (GaugeBehind && (end || now - LastPaint >= kFrameInterval)) {
        Gauge->PaintNow();
        GaugeBehind = false;
        LastPaint = now;
        PumpInput();
        return;
    }
    if (now - LastPump >= kInputInterval) PumpInput();
}

std::int32_t TSearchWin::QuietSteps() const {
    // The same conditions as SetProgress's counting only, for each of the steps to come.
    if (LastDone < Gauge->Value) return 0;
    const std::int64_t beforeChange = std::int64_t{NextChange} - 1 - LastDone;
    const std::int64_t beforeClock = kStepsPerClockCheck - 1 - StepsSinceClockCheck;
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min(beforeChange, beforeClock)));
}

void TSearchWin::PassQuietSteps(std::int32_t steps) {
    LastDone += steps;
    StepsSinceClockCheck += steps;
}

void TSearchWin::CmCancel() {
    ProgressRunning = 0;
    Destroy();
}

// The close box stops the operation as Cancel does, rather than leaving it running without a window.
void TSearchWin::EvClose() { CmCancel(); }
