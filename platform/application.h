// SPDX-License-Identifier: MIT
#pragma once
// TApplication: owns the Qt application, makes the main window in InitMainWindow and runs the
// message loop until the main window is destroyed.
#include <QApplication>
#include <memory>
#include <string>

class TFrameWindow;

class TApplication {
public:
    // Uses the QApplication that exists already (tests), or makes one from argc/argv.
    TApplication(const char* name, int& argc, char** argv);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Makes the main window and hands it to SetMainWindow.
    virtual void InitMainWindow() {}
    // Takes ownership.
    void SetMainWindow(TFrameWindow* window);
    TFrameWindow* GetMainWindow() const { return MainWindow.get(); }

    // InitMainWindow, creates and shows the main window, runs the loop; returns the exit code
    // (0 when the main window was destroyed, 1 when there was none to run).
    int Run();
    // Ends the loop with this code.
    void Quit(int exitCode = 0);
    // Delivers the input and paint events waiting now, for long loops inside a handler.
    static void PumpWaitingMessages();

    const char* GetName() const { return Name.c_str(); }

private:
    std::string Name;
    std::unique_ptr<QApplication> OwnQApp;
    std::unique_ptr<TFrameWindow> MainWindow;
};

// The running application object, or nullptr.
TApplication* GetApplicationObject();
// Device pixels in whole numbers per layout pixel (what a screen's dpi adds beyond that goes to the
// fonts, and the layouts follow them). Called before the Qt application is made.
void UseWholeDevicePixels();
