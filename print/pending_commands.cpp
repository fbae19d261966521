// Temporary definition until the printout lands.
#include "app/zestory_win.h"
void TZestoryWin::CmPrintRecipe() {}
