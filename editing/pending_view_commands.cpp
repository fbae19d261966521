// Temporary definitions until View, Delete and Copy Recipe land.
#include "app/zestory_win.h"
void TZestoryWin::CmViewRecipe() {}
void TZestoryWin::CmDeleteRecipe() {}
void TZestoryWin::CmCopyRecipe() {}
