// SPDX-License-Identifier: MIT
#pragma once
// Work asked for from outside the program's own flow (a termination signal, the end of the desktop
// session) is carried out from the top level of the message loop, never inside a command, a modal
// run or a loop that happens to deliver the request.
//
// The program's own code in progress is counted by TBusyScope (a command handler, a window's set-up,
// a modal run, a loop inside a command). A shutdown request first closes what is open, innermost
// first, the way each one's Cancel would (TCloser), and then runs its work once nothing is busy.
#include <functional>

class TBusyScope {
public:
    TBusyScope();
    ~TBusyScope();
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};

// While it lives, a shutdown request calls `close` (once) to end the modal run or loop it belongs to.
class TCloser {
public:
    explicit TCloser(std::function<void()> close);
    ~TCloser();
    TCloser(const TCloser&) = delete;
    TCloser& operator=(const TCloser&) = delete;

private:
    friend void RequestShutdown(std::function<void()> atTopLevel);
    std::function<void()> Close;
};

// The first request wins; later ones change nothing. Closes every open modal run and loop, then
// runs `atTopLevel` at once when nothing is busy, or from the message loop as soon as nothing is.
void RequestShutdown(std::function<void()> atTopLevel);
bool ShutdownRequested();
// For tests: forgets a request that has been carried out.
void ResetShutdownRequest();
