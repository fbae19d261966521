// Temporary definitions until export and import land.
#include "app/zestory_win.h"
void TZestoryWin::CmSaveCategory() {}
void TZestoryWin::CmLoadCategory() {}
void TZestoryWin::CmSaveRecipe() {}
void TZestoryWin::CmLoadRecipe() {}
