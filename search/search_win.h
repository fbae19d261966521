// SPDX-License-Identifier: MIT
#pragma once
// The progress window of long operations: a caption naming the operation, a gauge with the share
// done, and a Cancel button that clears ProgressRunning and closes the window.
//
//   ProgressRunning = 1;
//   TSearchWin progress(mainWindow, "Saving Categories");
//   progress.Create();
//   progress.SetTotal(steps);
//   for (...) { if (!ProgressRunning) break; ...; progress.SetProgress(++done); }
//   if (ProgressRunning) progress.Destroy();
#include <chrono>
#include <cstdint>

#include "platform/button.h"
#include "platform/command_loop.h"
#include "platform/frame_window.h"

// Set by a long operation before it opens the progress window; cleared only by Cancel.
extern std::int16_t ProgressRunning;

class TStat : public TFrameWindow {
public:
    explicit TStat(TWindow* parent);
    const char* GetClassName() const override { return "TStat"; }
    // Counts are 32-bit: a search can run over more recipes than 16 bits hold. Repaints at once when
    // the picture changes (percentage or bar width) and says whether it did.
    bool SetValue(std::int32_t value, std::int32_t total);
    // The same without the repaint: says whether the picture changed.
    bool Update(std::int32_t value, std::int32_t total);
    // The first value past Value at which the picture changes (the percentage or the bar), for the
    // same total and width; Total when nothing before it does.
    std::int32_t NextChange() const;
    // Repaints at once, as the caller does not return to the message loop between steps.
    void PaintNow();
    void Paint(QPainter& dc, bool erase, const QRect& rect) override;
    TCtlColor EvCtlColor(TWindow& control) override;

    std::int32_t Percent = 0;
    std::int32_t Total = 0;
    std::int32_t Value = 0;
};

class TSearchWin : public TFrameWindow {
public:
    TSearchWin(TWindow* parent, const char* caption);
    ~TSearchWin() override;
    const char* GetClassName() const override { return "TSearchRcpWin"; }
    void SetupWindow() override;
    const TResponseTable& GetResponseTable() const override;
    TCtlColor EvCtlColor(TWindow& control) override;

    void SetTotal(std::int32_t total);
    // Moves the gauge, then lets the window's own input through (a press on Cancel reaches CmCancel
    // before the caller tests ProgressRunning again). The gauge is repainted when its picture changed,
    // at most once a frame (kFrameInterval) and always when all is done; input is let through with
    // each repaint and at least every kInputInterval, so that a long run spends its time on its work.
    // The same count again means the operation is waiting: the clock is read at once.
    void SetProgress(std::int32_t done);
    // How many steps after the last one SetProgress saw would only be counted (the picture unchanged, no
    // clock read, no input let through): an operation may pass over them with PassQuietSteps rather
    // than call SetProgress for each. 0 when the next step needs its call.
    std::int32_t QuietSteps() const;
    // Counts `steps` such steps, no more than QuietSteps said, as their calls would have.
    void PassQuietSteps(std::int32_t steps);
    static constexpr std::chrono::microseconds kFrameInterval{16667};  // 60 a second
    static constexpr std::chrono::milliseconds kInputInterval{15};
    // The clock that paces repaints and input; tests put a clock of their own here.
    static std::chrono::steady_clock::time_point (*Clock)();
    void CmCancel();
    // Closing the window is a Cancel.
    void EvClose() override;

    TButton* CancelButton;
    TStat* Gauge;
    struct { std::int16_t left, top, right, bottom; } GaugeRect{};
    std::int32_t Total = 0;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    void PumpInput();
    // The operation's loop lives as long as this object, after a Cancel too: until the operation has
    // returned, only this window takes input.
    TCommandLoop Loop;
    std::chrono::steady_clock::time_point LastPump{};
    std::chrono::steady_clock::time_point LastPaint{};
    int StepsSinceClockCheck = 0;
    std::int32_t NextChange = 0;  // steps below it cannot change the gauge's picture
    std::int32_t LastDone = -1;   // the count of the previous call
    bool GaugeBehind = false;  // its picture changed since it was last painted
};
