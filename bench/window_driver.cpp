// SPDX-License-Identifier: MIT
#include "bench/window_driver.h"

#include <QApplication>
#include <QDir>
#include <QWindow>

#include "bench/bench_context.h"
#include "store/store.h"

namespace {
// Runs the main window inside the benchmark by pumping Qt's events by hand instead of entering the
// event loop. The constant limits how many rounds WaitUntilShown spends on a window that doesn't
// appear.
constexpr int kMaxEventRounds = 1000;
}

BenchScript::BenchScript()
    : ScriptedRunner(
          [](const std::string& problem) { BenchFail("the program did not do what was measured: " + problem); }) {}

void ProcessPendingEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitUntilShown(QWidget* widget) {
    for (int i = 0; i < kMaxEventRounds; ++i) {
        ProcessPendingEvents();
        // The handle is null until the widget has a native window, hence the test before
        // isExposed.
        QWindow* handle = widget->windowHandle();
        if (widget->isVisible() && handle && handle->isExposed()) break;
    }
    ProcessPendingEvents();
}

MainWindowRun::MainWindowRun(const std::string& startDir) {
    ResetStore();
    // Set before the window is created, and it stays changed for the whole process afterwards.
    QDir::setCurrent(QString::fromStdString(startDir));
    win_ = std::make_unique<TZestoryWin>(nullptr, "Zestory");
    if (!win_->Create()) BenchFail("the main window could not be created");
    WaitUntilShown(win_->GetWidget());
}

MainWindowRun::~MainWindowRun() {
    // Nothing measured changes the store, so the window goes without the shutdown sequence.
    win_->Destroy();
    // The window is gone and its leftover events are handled before the store is reset.
    win_.reset();
    ProcessPendingEvents();
    ResetStore();
}
