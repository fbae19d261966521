// Temporary definitions until the search lands.
#include "app/zestory_win.h"
void TZestoryWin::CmSearchTitle() {}
void TZestoryWin::CmSearchIngredient() {}
