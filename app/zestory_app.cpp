// SPDX-License-Identifier: MIT
#include "app/zestory_app.h"

#include "app/zestory_win.h"

// Makes the main window, passing on the new-collection flag before its set-up reads it, and
// returns it typed.
void TZestoryApp::InitMainWindow() {
    auto* win = new TZestoryWin(nullptr, "Zestory");
    win->SetNewCollection(NewCollection);
    SetMainWindow(win);
}

TZestoryWin* TZestoryApp::GetZestoryWin() const { return static_cast<TZestoryWin*>(GetMainWindow()); }
