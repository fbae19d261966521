// SPDX-License-Identifier: MIT
// Add Recipe and Edit Recipe of the main window.
//
// Each command leaves the store complete on disk: a new recipe's texts are appended first (nothing
// refers to them yet), then the recipe index is written, then "category.idx" with the new count. A
// change of texts replaces the data file and the index together, so the old texts are never lost.
#include <cstring>
#include <string>

#include "app/zestory_win.h"
#include "editing/edit_recipe_dialog.h"
#include "platform/message_box.h"
#include "store/store.h"

namespace {

constexpr const char* kNoResources = "Unable to allocate resources.";
constexpr const char* kCannotSave = "Unable to save the recipe";

void ShowStop(TWindow* owner, const char* text) { MessageBox(owner, text, "Error", MB_OK | MB_ICONSTOP); }

}  // namespace

void TZestoryWin::CmAddRecipe() {
    StoreState& s = Store();
    CategoryNode* category = s.CurrentCategory;
    if (!category) return;
    // RecipeCount is 16-bit: one more would wrap it round and hide every recipe of the category.
    if (category->Rec.RecipeCount >= kMaxRecipesPerCategory) {
        ShowStop(this, kNoResources);
        return;
    }
    RecipeRec rec{};
    std::uint16_t changes = 0;
    if (ExecDialog(new DLG_EDITRECIPE(this, "EDITRECIPE_D", kEditRecipeAdd, rec, changes)) != IDOK) return;

    // The texts are in the data file now, referred to by nothing until the index is written.
    const int i = RecipeListBox->AddString(rec.Title);
    RecipeNode* node = i < 0 ? nullptr : InsertRecipe(i);
    if (!node) {
        if (i >= 0) RecipeListBox->DeleteString(i);
        ShowStop(this, kNoResources);
        return;
    }
    node->Rec = rec;
    s.CurrentRecipe = node;
    RecipeListBox->SetSelIndex(i);
    const bool first = category->Rec.RecipeCount == 0;
    ++category->Rec.RecipeCount;
    if (!WriteRecipeIndexNow()) {
        // The index on disk is still the one before: reading it again takes the recipe back out.
        --category->Rec.RecipeCount;
        s.RecipesChanged = 0;
        SelectCategory(CategoryPosition(category));
        ShowStop(this, kCannotSave);
        return;
    }
    if (first) EnableRecipeControls(true);
    s.CategoriesChanged = 1;
    s.RecipesChanged = 1;
    // Should this write fail, the count on disk is put right from the index when the store is read.
    WriteCategoryIndexNow();
}

void TZestoryWin::CmEditRecipe() {
    StoreState& s = Store();
    RecipeNode* current = s.CurrentRecipe;
    const int i = RecipePosition(current);
    if (!s.CurrentCategory || i < 0) return;
    RecipeRec rec = current->Rec;
    std::memset(s.IngredientsBuffer, 0, sizeof s.IngredientsBuffer);
    std::memset(s.DirectionsBuffer, 0, sizeof s.DirectionsBuffer);
    std::uint16_t changes = 0;
    if (ExecDialog(new DLG_EDITRECIPE(this, "EDITRECIPE_D", kEditRecipeEdit, rec, changes)) != IDOK) return;
    if (changes == 0) return;

    const std::string oldTitle = FieldText(current->Rec.Title);
    // Puts the list box back as it was before the command.
    auto restoreEntry = [&](int added) {
        if (added >= 0) RecipeListBox->DeleteString(added);
        RecipeListBox->InsertString(oldTitle.c_str(), i);
        RecipeListBox->SetSelIndex(i);
    };

    if (changes & TextChanged) {
        RecipeListBox->SetSelIndex(-1);
        RecipeListBox->DeleteString(i);
        const int j = RecipeListBox->AddString(rec.Title);
        // The old block leaves and the new one is appended in one replacement of data file and index.
        RecipeNode* node = j < 0 ? nullptr
                                 : ReplaceRecipeText(i, j, rec.Title, s.IngredientsBuffer, rec.IngredientsLen,
                                                     s.DirectionsBuffer, rec.DirectionsLen);
        if (!node) {
            restoreEntry(j);
            ShowStop(this, kCannotSave);
            return;
        }
        s.CurrentRecipe = node;
        RecipeListBox->SetSelIndex(j);
    } else {
        RecipeListBox->DeleteString(i);
        const int j = RecipeListBox->AddString(rec.Title);
        if (j < 0) {
            restoreEntry(j);
            ShowStop(this, kCannotSave);
            return;
        }
        SetField(current->Rec.Title, FieldText(rec.Title));
        if (j != i) MoveRecipe(i, j);
        RecipeListBox->SetSelIndex(j);
        if (!WriteRecipeIndexNow()) {
            if (j != i) MoveRecipe(j, i);
            SetField(current->Rec.Title, oldTitle);
            restoreEntry(j);
            ShowStop(this, kCannotSave);
            return;
        }
    }
    s.RecipesChanged = 1;
}
