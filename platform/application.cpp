// SPDX-License-Identifier: MIT
#include "platform/application.h"

#include <QWidget>

#include "platform/frame_window.h"

namespace {
TApplication* Running = nullptr;
}

TApplication* GetApplicationObject() { return Running; }

TApplication::TApplication(const char* name, int& argc, char** argv) : Name(name ? name : "") {
    if (QApplication::instance() == nullptr)
        OwnQApp = std::make_unique<QApplication>(argc, argv);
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
    if (!MainWindow || !MainWindow->Create())
        return 1;
    QObject::connect(MainWindow->GetWidget(), &QObject::destroyed, qApp, [] { QCoreApplication::exit(0); });
    MainWindow->Show();
    return QApplication::exec();
}

void TApplication::Quit(int exitCode) { QCoreApplication::exit(exitCode); }

void TApplication::PumpWaitingMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
