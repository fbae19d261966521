// SPDX-License-Identifier: MIT
// View, Delete and Copy Recipe of the main window.
#include <cstring>
#include <string>

#include "app/zestory_win.h"
#include "editing/copy_recipe_dialog.h"
#include "editing/view_recipe_dialog.h"
#include "platform/message_box.h"
#include "store/store.h"

namespace {
void ShowStop(TWindow* owner, const char* text) { MessageBox(owner, text, "Error", MB_OK | MB_ICONSTOP); }
}  // namespace

void TZestoryWin::CmViewRecipe() {
    if (!Store().CurrentRecipe)
        return;
    ExecDialog(new DLG_VIEWRECIPE(this, "VIEWRECIPE_D", nullptr));
}

void TZestoryWin::CmDeleteRecipe() {
    StoreState& s = Store();
    int position = RecipeListBox->GetSelIndex();
    if (!s.CurrentCategory || !s.CurrentRecipe || position < 0)
        return;
    const std::string question = "Deleting Recipe " + FieldText(s.CurrentRecipe->Rec.Title) +
                                 " will remove it from this category. Do you wish to continue?";
    if (MessageBox(this, question.c_str(), "Warning", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // On failure the recipe stays where it was: list box, RecipeList and RecipeCount keep in step.
    if (DeleteRecipe(position) != 0) {
        ShowStop(this, "Unable to delete the recipe");
        return;
    }
    RecipeListBox->DeleteString(position);
    CategoryRec& category = s.CurrentCategory->Rec;
    --category.RecipeCount;
    if (category.RecipeCount == 0) {
        s.CurrentRecipe = nullptr;
        EnableRecipeControls(false);
    } else {
        if (position == category.RecipeCount)
            --position;
        RecipeListBox->SetSelIndex(position);
        s.CurrentRecipe = GetRecipe(position);
    }
    s.CategoriesChanged = 1;
    s.RecipesChanged = 1;
    // The compaction replaced the index together with the data file; the count is in category.idx.
    WriteCategoryIndexNow();
}

void TZestoryWin::CmCopyRecipe() {
    StoreState& s = Store();
    if (!s.CurrentCategory || !s.CurrentRecipe)
        return;
    if (s.CategoryCount < 2) {
        MessageBox(this, "There is no other category to copy the recipe to", "Information",
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    char destinationName[kNameFieldSize] = {};
    CategoryNode* destination = nullptr;
    if (ExecDialog(new DLG_COPYRECIPE(this, "COPYRECIPE_D", destinationName, &destination)) != IDOK)
        return;
    const int target = CategoryPosition(destination);
    if (destination == nullptr || destination == s.CurrentCategory || target < 0)
        return;

    std::memset(s.IngredientsBuffer, 0, sizeof s.IngredientsBuffer);
    std::memset(s.DirectionsBuffer, 0, sizeof s.DirectionsBuffer);
    const RecipeRec& source = s.CurrentRecipe->Rec;
    const bool opened = ReadTextBlock(s.CurrentCategory->Rec.DataFile, source, s.IngredientsBuffer, s.DirectionsBuffer);
    // Texts hold no zero bytes: a text shorter than its length was not read whole, and a copy of
    // it would lose part of the recipe.
    if (!opened || ::strnlen(s.IngredientsBuffer, kIngredientsBufferSize) != source.IngredientsLen ||
        ::strnlen(s.DirectionsBuffer, kDirectionsBufferSize) != source.DirectionsLen) {
        ShowStop(this, "Unable to open data file");
        return;
    }
    RecipeRec copy{};
    SetField(copy.Title, FieldText(source.Title));
    copy.IngredientsLen = source.IngredientsLen;
    copy.DirectionsLen = source.DirectionsLen;

    CategoryListBox->SetSelIndex(target);
    SelectCategory(target);
    CategoryRec& category = destination->Rec;
    // The destination's index could not be read: nothing may be added to a list that is not there.
    if (category.RecipeCount != 0 && s.RecipeList == nullptr)
        return;
    if (category.RecipeCount >= kMaxRecipesPerCategory) {
        ShowStop(this, "Unable to allocate resources.");
        return;
    }
    if (!AppendTextBlock(category.DataFile, s.IngredientsBuffer, copy.IngredientsLen, s.DirectionsBuffer,
                         copy.DirectionsLen, &copy.TextOffset)) {
        ShowStop(this, "Unable to open data file");
        return;
    }
    const int position = RecipeListBox->AddString(copy.Title);
    RecipeNode* node = position >= 0 ? InsertRecipe(position) : nullptr;
    if (node == nullptr) {
        // The text block stays unreferenced in the data file until its next compaction.
        if (position >= 0)
            RecipeListBox->DeleteString(position);
        if (s.CurrentRecipe)
            RecipeListBox->SetSelIndex(RecipePosition(s.CurrentRecipe));
        ShowStop(this, "Unable to allocate resources.");
        return;
    }
    node->Rec = copy;
    s.CurrentRecipe = node;
    RecipeListBox->SetSelIndex(position);
    const bool first = category.RecipeCount == 0;
    ++category.RecipeCount;
    // The files hold the copy when the command returns: the recipe index first, then the count.
    if (!WriteRecipeIndexNow()) {
        // The index on disk is still the one before: reading it again takes the copy back out, so the
        // window never shows a recipe that the next start would not find.
        --category.RecipeCount;
        s.RecipesChanged = 0;
        SelectCategory(target);
        ShowStop(this, "Unable to save the recipe");
        return;
    }
    if (first)
        EnableRecipeControls(true);
    s.CategoriesChanged = 1;
    s.RecipesChanged = 1;
    // Should this write fail, the count on disk is put right from the index when the store is read.
    WriteCategoryIndexNow();
}
