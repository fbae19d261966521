// SPDX-License-Identifier: MIT
#include "app/zestory_app.h"

#include "app/zestory_win.h"

// Supplies the main window; the unchecked downcast relies on it being a TZestoryWin.
void TZestoryApp::InitMainWindow() { SetMainWindow(new TZestoryWin(nullptr, "Zestory")); }

TZestoryWin* TZestoryApp::GetZestoryWin() const { return static_cast<TZestoryWin*>(GetMainWindow()); }
