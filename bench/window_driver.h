// SPDX-License-Identifier: MIT
#pragma once
// Drives the real main window without a screen (offscreen platform): start it over a store, let it
// show itself, answer its dialogs from a script.
#include <memory>
#include <string>

#include "app/zestory_win.h"
#include "platform/scripted_runner.h"

// A dialog or message the measurement did not expect stops the benchmark.
class BenchScript : public ScriptedRunner {
public:
    BenchScript();
};

// Delivers every event waiting now, paints included.
void ProcessPendingEvents();
// Processes events until the widget is visible and exposed, then once more for its first paint.
void WaitUntilShown(QWidget* widget);

// The main window started in `startDir` (the parent of "recipes"), as the program starts it.
class MainWindowRun {
public:
    explicit MainWindowRun(const std::string& startDir);
    ~MainWindowRun();
    MainWindowRun(const MainWindowRun&) = delete;
    MainWindowRun& operator=(const MainWindowRun&) = delete;

    TZestoryWin& Win() { return *win_; }

private:
    std::unique_ptr<TZestoryWin> win_;
};
