// SPDX-License-Identifier: MIT
#pragma once
// Test aids for the progress window. A clock that moves on by a fixed step each time it is read, so
// that tests say how much time passes between the steps of a loop instead of waiting for it.
#include <chrono>

#include "search/search_win.h"

class FakeClock {
public:
    explicit FakeClock(std::chrono::microseconds step) {
        Step() = step;
        Now() = std::chrono::steady_clock::time_point{};
        previous_ = TSearchWin::Clock;
        TSearchWin::Clock = [] { return Now() += Step(); };
    }
    ~FakeClock() { TSearchWin::Clock = previous_; }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    static std::chrono::steady_clock::time_point& Now() {
        static std::chrono::steady_clock::time_point now;
        return now;
    }

private:
    static std::chrono::microseconds& Step() {
        static std::chrono::microseconds step{};
        return step;
    }
    std::chrono::steady_clock::time_point (*previous_)();
};

#include <QApplication>
#include <QPointer>
#include <QTest>

// Queues a mouse click on the progress window's Cancel: it arrives only when the loop lets the
// window's input through before its next step.
inline void QueueCancelClick(TSearchWin& progress) {
    QPointer<QWidget> cancel = progress.CancelButton->GetWidget();
    QMetaObject::invokeMethod(
        qApp, [cancel] { if (cancel) QTest::mouseClick(cancel, Qt::LeftButton); }, Qt::QueuedConnection);
}
