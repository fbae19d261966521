// SPDX-License-Identifier: MIT
// Print Recipe of the main window: the current recipe of the current category.
#include "app/zestory_win.h"
#include "print/print_recipe.h"
#include "store/store.h"

void TZestoryWin::CmPrintRecipe() {
    const StoreState& s = Store();
    if (!s.CurrentCategory || !s.CurrentRecipe)
        return;
    const RecipeRec& recipe = s.CurrentRecipe->Rec;
    const std::string title = FieldText(recipe.Title);
    const std::string dataFile = FieldText(s.CurrentCategory->Rec.DataFile);
    PrintRecipe(this, title.c_str(), dataFile.c_str(), recipe.TextOffset, recipe.IngredientsLen,
                recipe.DirectionsLen, "rb");
}
