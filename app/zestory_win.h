// SPDX-License-Identifier: MIT
#pragma once
// The main window: the category and recipe lists, the command buttons, the menu and the rules that
// decide which commands can be used. The command handlers live with their commands (editing/,
// search/, print/, transfer/, companions/); this class binds them.
#include <string>
#include <vector>

#include "platform/button.h"
#include "platform/frame_window.h"
#include "platform/listbox.h"
#include "platform/static.h"
#include "store/records.h"
#include "store/store_lock.h"

namespace exchange {
struct CategoryTally;
}

class TZestoryWin : public TFrameWindow {
public:
    TZestoryWin(TWindow* parent, const char* caption);
    ~TZestoryWin() override;

    const char* GetClassName() const override { return "TZestoryWin"; }
    void SetupWindow() override;
    void EvClose() override;
    TCtlColor EvCtlColor(TWindow& control) override;
    const TResponseTable& GetResponseTable() const override;

    // Makes the category at `position` current and loads its recipes into the recipe list.
    void SelectCategory(int position);
    void CategorySelChange();
    void RecipeSelChange();

    // The shutdown sequence, whatever way the program is ended.
    void CmExit();

    // Category commands.
    void CmAddCategory();
    void CmDeleteCategory();
    void CmEditCategory();
    // Recipe commands.
    void CmViewRecipe();
    void CmAddRecipe();
    void CmDeleteRecipe();
    void CmEditRecipe();
    void CmCopyRecipe();
    void CmPrintRecipe();
    LRESULT EvPrintRecipe(WPARAM, LPARAM);
    // Search.
    void CmSearchTitle();
    void CmSearchIngredient();
    // Transfer to and from other directories.
    void CmSaveCategory();
    void CmLoadCategory();
    void CmSaveRecipe();
    void CmLoadRecipe();
    // Collections of other programs' files in and out.
    void CmImportRecipes();
    void CmExportRecipes();
    // Files and folders dropped on the window are imported as if chosen in Import Recipes.
    void EvDropFiles(const std::vector<std::string>& paths) override;
    // Import Recipes from the point where the files are chosen.
    void ImportPaths(const std::vector<std::string>& paths);
    // Companions and About.
    void CmRunVinmora();
    void CmRunPlatrix();
    void CmAbout();

    // Command enablers.
    void CeAddCategory(TCommandEnabler& ce);
    void CeDeleteCategory(TCommandEnabler& ce);
    void CeEditCategory(TCommandEnabler& ce);
    void CeViewRecipe(TCommandEnabler& ce);
    void CeAddRecipe(TCommandEnabler& ce);
    void CeDeleteRecipe(TCommandEnabler& ce);
    void CeEditRecipe(TCommandEnabler& ce);
    void CeCopyRecipe(TCommandEnabler& ce);
    void CePrintRecipe(TCommandEnabler& ce);
    void CeSearchTitle(TCommandEnabler& ce);
    void CeSearchIngredient(TCommandEnabler& ce);
    void CeSaveCategory(TCommandEnabler& ce);
    void CeLoadCategory(TCommandEnabler& ce);
    void CeSaveRecipe(TCommandEnabler& ce);
    void CeLoadRecipe(TCommandEnabler& ce);
    void CeImportRecipes(TCommandEnabler& ce);
    void CeExportRecipes(TCommandEnabler& ce);
    void CeRunVinmora(TCommandEnabler& ce);
    void CeRunPlatrix(TCommandEnabler& ce);

    // Enables or disables the recipe list and the five recipe buttons that need a recipe
    // (View, Delete, Edit, Copy, Print); Add Recipe is not touched.
    void EnableRecipeControls(bool enable);
    // The controls of a window without categories: only Exit and Add Category can be used.
    void EnterNoCategoriesState();
    // After Add Category or Load Category made the first category: the category controls come on.
    void EnableCategoryControls();

    // Set before the window is created when the desktop's launcher has just made the collection: once
    // the window shows, and while the collection is still empty, it offers how to begin (the sample
    // collection, an import, or nothing). A start in a directory never sets it.
    void SetNewCollection(bool isNew) { NewCollection = isNew; }
    // The answer to that offer: the sample collection goes in and the lists show it, or the import is
    // dispatched, or nothing happens.
    void OfferFirstContents();

    // The program's directory (the parent of "recipes"), whole, however long.
    const std::string& GetStartDir() const { return StartDir; }
    // The data directory it works on (set up by SetupWindow), as an absolute path.
    const std::string& GetDataDir() const { return DataDir; }

    // The child controls, in the order they are created.
    TButton* ExitButton;
    TStatic* CategoriesLabel;
    TListBox* CategoryListBox;
    TButton* AddCategoryButton;
    TButton* DeleteCategoryButton;
    TButton* EditCategoryButton;
    TStatic* RecipesLabel;
    TListBox* RecipeListBox;
    TButton* ViewRecipeButton;
    TButton* AddRecipeButton;
    TButton* DeleteRecipeButton;
    TButton* EditRecipeButton;
    TButton* CopyRecipeButton;
    TButton* PrintRecipeButton;

private:
    // After an import: the category list as the store now has it, and a category selected again
    // (`current`, else the first that `tallies` brought recipes into).
    void ShowStoreAfterImport(CategoryNode* current, const std::vector<exchange::CategoryTally>& tallies);
    void ReadStartDir();
    // Reads "category.idx" into the category list and selects the first category (start-up steps 7 to
    // 11); false after a start-up message.
    bool LoadCategories();
    void PutInSampleCollection();
    void ShowError(const char* text);

    std::string StartDir;
    std::string DataDir;
    // A start-up message left the category list out of step: nothing but Exit may run.
    bool StartupFailed = false;
    // The current category's index could not be read: no recipe command may work on it.
    bool RecipesUnreadable = false;
    bool ShutDown = false;
    bool NewCollection = false;
    // Held while the window works on the store, so that a bulk import cannot run beside it.
    StoreLock DataLock;
};
