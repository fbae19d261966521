// Temporary definitions until the Programs menu and About land.
#include "app/zestory_win.h"
void TZestoryWin::CmRunVinmora() {}
void TZestoryWin::CmRunPlatrix() {}
void TZestoryWin::CmAbout() {}
