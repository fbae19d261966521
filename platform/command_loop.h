// SPDX-License-Identifier: MIT
#pragma once
// The one rule for loops that run inside a command (a search, a save, a load, a printout): nothing
// else of the program is prepared to run meanwhile. While a TCommandLoop lives:
// - only the windows opened since it began (its progress window, a message box of its own) take
//   input; input for any other window of the program is dropped, with a beep for a press, and is
//   never kept to run after the loop;
// - timers and deferred deletes of the other windows wait until the loop has ended;
// - painting, moving and the program's own signal notifications go on.
// Input that arrived while the command did not pump is dropped when the loop ends, so that a click
// made during a long step cannot start another command afterwards.
//
//   TCommandLoop loop;                          // before the loop's windows are opened
//   loop.SetCancel([&] { cancelled = true; });  // what a shutdown request does to it
//   for (...) { ...; TApplication::PumpWaitingMessages(); }
#include <functional>

#include "platform/top_level.h"

class TCommandLoop {
public:
    TCommandLoop();
    ~TCommandLoop();
    TCommandLoop(const TCommandLoop&) = delete;
    TCommandLoop& operator=(const TCommandLoop&) = delete;

    // What its Cancel button does; run once when a shutdown is requested while the loop lives.
    void SetCancel(std::function<void()> cancel);

    // Delivers the waiting events under the rule (TApplication::PumpWaitingMessages comes here).
    static void Pump();
    static bool IsRunning();

private:
    struct State;
    State* D;
    TBusyScope Busy;
};
