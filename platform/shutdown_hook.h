// SPDX-License-Identifier: MIT
#pragma once
// Runs a shutdown function once when the program is ended from outside: the desktop session ends
// (commit data request), the application is about to quit, or the process receives SIGTERM, SIGHUP
// or SIGINT (turned into an event through a self-pipe). After a signal the application is asked to
// quit once the function has run. The signal handlers are restored when the hook is destroyed.
#include <functional>
#include <memory>

class ShutdownHook {
public:
    explicit ShutdownHook(std::function<void()> shutdown, bool quitAfterSignal = true);
    ~ShutdownHook();
    ShutdownHook(const ShutdownHook&) = delete;
    ShutdownHook& operator=(const ShutdownHook&) = delete;

    // The program has shut down by itself; the function will not run any more.
    void Disarm();
    // The shutdown is over and the process is about to end: from now on the end signals are ignored
    // (and stay so after the hook is gone), so that a late one cannot kill it during its clean-up.
    void IgnoreFurtherSignals();
    bool HasRun() const;

private:
    struct State;
    std::unique_ptr<State> D;
};
