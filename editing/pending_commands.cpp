// Temporary definitions until the category and recipe commands land.
#include "app/zestory_win.h"
void TZestoryWin::CmAddCategory() {}
void TZestoryWin::CmDeleteCategory() {}
void TZestoryWin::CmEditCategory() {}
void TZestoryWin::CmAddRecipe() {}
void TZestoryWin::CmEditRecipe() {}
