// SPDX-License-Identifier: MIT
// Help > About: the About box, a plain dialog on its template.
#include "app/zestory_win.h"
#include "platform/dialog.h"

void TZestoryWin::CmAbout() { ExecDialog(new TDialog(this, "ABOUT_D")); }
