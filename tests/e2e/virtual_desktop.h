// SPDX-License-Identifier: MIT
#pragma once
// A virtual screen of the test's own (Xvfb) and a person at it (xdotool): windows are found by their
// captions, keys go to the window given the focus, clicks land where a control is drawn.
#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"

// Every wait for a window is bounded by this; generous, as a loaded machine may be slow to draw.
inline constexpr std::chrono::milliseconds kWindowTimeout{20000};

class VirtualScreen {
public:
    // Starts Xvfb on the first free display; false with the reason in `error`.
    bool Start(const std::string& logFile, std::string& error);
    void Stop() { server_.Stop(); }
    const std::string& Display() const { return display_; }

private:
    ChildProcess server_;
    std::string display_;  // ":N"
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

class Desktop {
public:
    explicit Desktop(const std::string& display);

    // The id of the visible window with exactly this caption, waited for; empty when none came.
    std::string WaitForWindow(const std::string& caption, std::chrono::milliseconds timeout = kWindowTimeout) const;
    // True when the window is no longer visible within the time.
    bool WaitUntilGone(const std::string& window, std::chrono::milliseconds timeout = kWindowTimeout) const;
    // Captions of the visible windows, for the message of a failed step.
    std::string VisibleCaptions() const;

    // Gives the window the keyboard focus (there is no window manager to do it) and waits for it.
    bool Focus(const std::string& window) const;
    // Presses keys in turn, e.g. {"alt+a"} or {"shift+Tab", "Return"}, on the window that has the focus.
    bool Keys(const std::vector<std::string>& keys) const;
    bool Type(const std::string& text) const;
    // Clicks the left button `count` times at (x, y) inside the window.
    bool Click(const std::string& window, int x, int y, int count = 1) const;
    WindowSize Size(const std::string& window) const;
    // Presses the left button at (x, y) in `from`, moves in steps to (tx, ty) in `to` and lets go there.
    bool Drag(const std::string& from, int x, int y, const std::string& to, int tx, int ty) const;

private:
    CommandResult Xdotool(const std::vector<std::string>& args) const;
    std::vector<std::string> Find(const std::string& caption) const;

    Environment env_;
};
