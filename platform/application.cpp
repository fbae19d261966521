// SPDX-License-Identifier: MIT
#include "platform/application.h"

#include <QWidget>

#include "platform/command_loop.h"
#include "platform/frame_window.h"
#include "platform/top_level.h"

namespace {
TApplication* Running = nullptr;
}

TApplication* GetApplicationObject() { return Running; }

void UseWholeDevicePixels() {
    // A screen of 120 or 144 dpi gives the fonts more pixels and the layouts grow with them; a
    // fractional pixel ratio instead would draw the one-pixel frames of lists and fields at
    // fractions of a pixel, where they vanish.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

TApplication::TApplication(const char* name, int& argc, char** argv) : Name(name ? name : "") {
    if (QApplication::instance() == nullptr) {
        UseWholeDevicePixels();
        OwnQApp = std::make_unique<QApplication>(argc, argv);
    }
    // The program ends when its main window is destroyed, not when a window happens to close.
    QApplication::setQuitOnLastWindowClosed(false);
    Running = this;
}

TApplication::~TApplication() {
    MainWindow.reset();
    if (Running == this)
        Running = nullptr;
    OwnQApp.reset();
}

void TApplication::SetMainWindow(TFrameWindow* window) { MainWindow.reset(window); }

int TApplication::Run() {
    InitMainWindow();
    if (!MainWindow)
        return 1;
    if (!MainWindow->Create())
        return ShutdownRequested() ? 0 : 1;
    QObject::connect(MainWindow->GetWidget(), &QObject::destroyed, qApp, [] { QCoreApplication::exit(0); });
    MainWindow->Show();
    return QApplication::exec();
}

void TApplication::Quit(int exitCode) { QCoreApplication::exit(exitCode); }

// Loops inside a command come here; TCommandLoop decides which windows the waiting events reach.
void TApplication::PumpWaitingMessages() { TCommandLoop::Pump(); }
