// SPDX-License-Identifier: MIT
#include "app/zestory_win.h"

#include <QDir>
#include <QTimer>

#include "app/start_dir.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/wait_cursor.h"
#include "resources/ids.h"
#include "resources/main_menu.h"
#include "resources/rcp_icon.h"
#include "store/store.h"
#include "tools/sample_recipes.h"
#include "tools/sample_store.h"

namespace {
// Builds the main window, binds its commands to handlers and keeps its lists and controls in step
// with the shared store behind Store(). The constructor lays out the controls; SetupWindow then
// settles the directories, takes the lock and calls LoadCategories, which selects the first
// category through SelectCategory. A later change of selection takes the same path, so a changed
// recipe index is saved before other recipes replace it. Menu items follow their buttons, while
// StartupFailed and RecipesUnreadable hold back items without one. CmExit saves, then gives up the
// lock and destroys the window.
const QColor kLightGrey(192, 192, 192);
// The controls that need a recipe to act on. Add Recipe is left out because an empty category must
// still accept one.
constexpr int kRecipeControlIds[] = {IDC_RECIPE_LIST,   IDC_VIEW_RECIPE, IDC_DELETE_RECIPE,
                                     IDC_EDIT_RECIPE,   IDC_COPY_RECIPE, IDC_PRINT_RECIPE};
// RecipeCount cannot count such an index: opened, the recipes past it would be lost at the next write.
constexpr const char* kTooManyRecipes =
    "The Recipe Index File holds more than 65535 recipes. The category is left on disk as it is.";

// A sorted list box as the store's loaders take it: its own order, and all entries at once.
ListControl ListControlOf(TListBox& list) {
    // The list box is captured by reference, so the result is good only while that box lives; both
    // callers hand it straight to a loader.
    return {&TListBox::Compare, [&list](std::size_t count, std::size_t bytes, const ListControl::Writer& write) {
                return list.FillListInPlace(count, bytes, write);
            }};
}
}  // namespace

TZestoryWin::TZestoryWin(TWindow* parent, const char* caption) : TFrameWindow(parent, caption) {
    // No sizing border or maximize box is asked for, which suits controls placed at fixed
    // positions.
    Attr.Style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    Attr.X = 10;
    Attr.Y = 10;
    Attr.W = 630;
    Attr.H = 434;
    AssignMenu(MainMenu());
    EnableKBHandler();
    SetBkgndColor(kLightGrey);
    SetIcon(RcpIcon());

    // The ids given here are the ones GetResponseTable and kRecipeControlIds refer to, so a
    // changed id must be changed there as well.
    ExitButton = new TButton(this, IDC_EXIT, "E&xit", 255, 350, 120, 30);
    CategoriesLabel = new TStatic(this, IDC_CATEGORIES_LABEL, "Categories", 20, 10, 90, 16);
    CategoryListBox = new TListBox(this, IDC_CATEGORY_LIST, 20, 36, 460, 112);
    AddCategoryButton = new TButton(this, IDC_ADD_CATEGORY, "&Add Category", 490, 35, 120, 28);
    DeleteCategoryButton = new TButton(this, IDC_DELETE_CATEGORY, "&Delete Category", 490, 76, 120, 28);
    EditCategoryButton = new TButton(this, IDC_EDIT_CATEGORY, "&Edit Category", 490, 117, 120, 28);
    RecipesLabel = new TStatic(this, IDC_RECIPES_LABEL, "Recipes", 20, 158, 120, 16);
    RecipeListBox = new TListBox(this, IDC_RECIPE_LIST, 20, 184, 460, 144);
    ViewRecipeButton = new TButton(this, IDC_VIEW_RECIPE, "&View Recipe", 490, 183, 120, 22);
    AddRecipeButton = new TButton(this, IDC_ADD_RECIPE, "Add Rec&ipe", 490, 207, 120, 22);
    DeleteRecipeButton = new TButton(this, IDC_DELETE_RECIPE, "De&lete Recipe", 490, 231, 120, 22);
    EditRecipeButton = new TButton(this, IDC_EDIT_RECIPE, "Edi&t Recipe", 490, 255, 120, 22);
    CopyRecipeButton = new TButton(this, IDC_COPY_RECIPE, "C&opy Recipe", 490, 279, 120, 22);
    PrintRecipeButton = new TButton(this, IDC_PRINT_RECIPE, "&Print Recipe", 490, 303, 120, 22);

    // The store starts empty; CategoryCount is set from the file.
    StoreState& s = Store();
    // SelectCategory hands RecipesChanged to SaveRecipeIndex before it loads anything, so the
    // flags and pointers must be cleared before the first selection.
    s.CurrentRecipe = nullptr;
    s.RecipeList = nullptr;
    s.CurrentCategory = nullptr;
    s.CategoryList = nullptr;
    s.CategoriesChanged = 0;
    s.RecipesChanged = 0;
    // A first value only: SetupWindow replaces it with the directory ChooseStartLocation settles
    // on.
    ReadStartDir();
}

// The controls are children of the window and are released with it.
TZestoryWin::~TZestoryWin() = default;

const TResponseTable& TZestoryWin::GetResponseTable() const {
    // A button id (IDC_) and a menu id (CM_) of the same command share one handler, and a double
    // click in the recipe list counts as View Recipe. A command with an enabler needs a second
    // entry in the lower group.
    static const TResponseEntry entries[] = {
        EvCommand(IDC_EXIT, &TZestoryWin::CmExit),
        EvCommand(CM_EXIT, &TZestoryWin::CmExit),
        EvCommand(IDC_ADD_CATEGORY, &TZestoryWin::CmAddCategory),
        EvCommand(CM_ADD_CATEGORY, &TZestoryWin::CmAddCategory),
        EvCommand(IDC_DELETE_CATEGORY, &TZestoryWin::CmDeleteCategory),
        EvCommand(CM_DELETE_CATEGORY, &TZestoryWin::CmDeleteCategory),
        EvCommand(IDC_EDIT_CATEGORY, &TZestoryWin::CmEditCategory),
        EvCommand(CM_EDIT_CATEGORY, &TZestoryWin::CmEditCategory),
        EvCommand(IDC_VIEW_RECIPE, &TZestoryWin::CmViewRecipe),
        EvCommand(CM_VIEW_RECIPE, &TZestoryWin::CmViewRecipe),
        EvListDblClk(IDC_RECIPE_LIST, &TZestoryWin::CmViewRecipe),
        EvCommand(IDC_ADD_RECIPE, &TZestoryWin::CmAddRecipe),
        EvCommand(CM_ADD_RECIPE, &TZestoryWin::CmAddRecipe),
        EvCommand(IDC_DELETE_RECIPE, &TZestoryWin::CmDeleteRecipe),
        EvCommand(CM_DELETE_RECIPE, &TZestoryWin::CmDeleteRecipe),
        EvCommand(IDC_EDIT_RECIPE, &TZestoryWin::CmEditRecipe),
        EvCommand(CM_EDIT_RECIPE, &TZestoryWin::CmEditRecipe),
        EvCommand(IDC_COPY_RECIPE, &TZestoryWin::CmCopyRecipe),
        EvCommand(CM_COPY_RECIPE, &TZestoryWin::CmCopyRecipe),
        EvCommand(IDC_PRINT_RECIPE, &TZestoryWin::CmPrintRecipe),
        EvCommand(CM_PRINT_RECIPE, &TZestoryWin::CmPrintRecipe),
        EvMessage(UM_PRINTRECIPE, &TZestoryWin::EvPrintRecipe),
        EvCommand(CM_SEARCH_TITLE, &TZestoryWin::CmSearchTitle),
        EvCommand(CM_SEARCH_INGREDIENT, &TZestoryWin::CmSearchIngredient),
        EvCommand(CM_SAVE_CATEGORY, &TZestoryWin::CmSaveCategory),
        EvCommand(CM_LOAD_CATEGORY, &TZestoryWin::CmLoadCategory),
        EvCommand(CM_SAVE_RECIPE, &TZestoryWin::CmSaveRecipe),
        EvCommand(CM_LOAD_RECIPE, &TZestoryWin::CmLoadRecipe),
        EvCommand(CM_IMPORT_RECIPES, &TZestoryWin::CmImportRecipes),
        EvCommand(CM_EXPORT_RECIPES, &TZestoryWin::CmExportRecipes),
        EvCommand(CM_RUN_VINMORA, &TZestoryWin::CmRunVinmora),
        EvCommand(CM_RUN_PLATRIX, &TZestoryWin::CmRunPlatrix),
        EvCommand(CM_ABOUT, &TZestoryWin::CmAbout),
        EvListSelChange(IDC_CATEGORY_LIST, &TZestoryWin::CategorySelChange),
        EvListSelChange(IDC_RECIPE_LIST, &TZestoryWin::RecipeSelChange),

        EvCommandEnable(CM_ADD_CATEGORY, &TZestoryWin::CeAddCategory),
        EvCommandEnable(CM_DELETE_CATEGORY, &TZestoryWin::CeDeleteCategory),
        EvCommandEnable(CM_EDIT_CATEGORY, &TZestoryWin::CeEditCategory),
        EvCommandEnable(CM_VIEW_RECIPE, &TZestoryWin::CeViewRecipe),
        EvCommandEnable(CM_ADD_RECIPE, &TZestoryWin::CeAddRecipe),
        EvCommandEnable(CM_DELETE_RECIPE, &TZestoryWin::CeDeleteRecipe),
        EvCommandEnable(CM_EDIT_RECIPE, &TZestoryWin::CeEditRecipe),
        EvCommandEnable(CM_COPY_RECIPE, &TZestoryWin::CeCopyRecipe),
        EvCommandEnable(CM_PRINT_RECIPE, &TZestoryWin::CePrintRecipe),
        EvCommandEnable(CM_SEARCH_TITLE, &TZestoryWin::CeSearchTitle),
        EvCommandEnable(CM_SEARCH_INGREDIENT, &TZestoryWin::CeSearchIngredient),
        EvCommandEnable(CM_SAVE_CATEGORY, &TZestoryWin::CeSaveCategory),
        EvCommandEnable(CM_LOAD_CATEGORY, &TZestoryWin::CeLoadCategory),
        EvCommandEnable(CM_SAVE_RECIPE, &TZestoryWin::CeSaveRecipe),
        EvCommandEnable(CM_LOAD_RECIPE, &TZestoryWin::CeLoadRecipe),
        EvCommandEnable(CM_IMPORT_RECIPES, &TZestoryWin::CeImportRecipes),
        EvCommandEnable(CM_EXPORT_RECIPES, &TZestoryWin::CeExportRecipes),
        EvCommandEnable(CM_RUN_VINMORA, &TZestoryWin::CeRunVinmora),
        EvCommandEnable(CM_RUN_PLATRIX, &TZestoryWin::CeRunPlatrix),
    };
    // Static because the caller gets a reference; it is built once, from the base class's table
    // and the entries above.
    static const TResponseTable table(&TFrameWindow::GetResponseTable(), entries);
    return table;
}

TCtlColor TZestoryWin::EvCtlColor(TWindow&) { return {kLightGrey, kLightGrey}; }

void TZestoryWin::ReadStartDir() { StartDir = QDir::currentPath().toStdString(); }

void TZestoryWin::ShowError(const char* text) { MessageBox(this, text, "Error", MB_OK | MB_ICONSTOP); }

// The order matters: the directories come first because the lock is taken on the data directory,
// and the lock comes before the first read so that no import is changing the files meanwhile.
void TZestoryWin::SetupWindow() {
    TFrameWindow::SetupWindow();
    StartLocation start = ChooseStartLocation(QDir::currentPath().toStdString());
    StartDir = start.StartDir;
    DataDir = start.DataDir;
    StoreState& s = Store();
    s.DataDir = start.DataDir;

    // A store whose directory keeps no locks (some network file systems) is opened all the same.
    if (DataLock.Take(s.DataDir) == StoreLock::Result::HeldElsewhere) {
        ShowError("An import into this recipe collection is running. Start Zestory again when it has finished.");
        // The flag turns off the menu items that have no button, such as the searches; disabling
        // the children turns off the rest, whose items follow their buttons.
        StartupFailed = true;
        for (TWindow* child : GetChildren())
            if (child != ExitButton) child->Enable(false);
        ExitButton->SetFocus();
        // The store stays unread, and LoadCategories, which also turns on file dropping, is not
        // reached.
        return;
    }

    if (!LoadCategories()) return;
    // Asked once the window shows, so that the question stands over the collection it is about.
    if (NewCollection && s.CategoryCount == 0)
        QTimer::singleShot(0, GetWidget(), [this] { OfferFirstContents(); });
}

// Runs at start-up and again from PutInSampleCollection, which resets the store and clears the
// list box first. True also covers a collection without categories, so a caller that needs one
// must check CategoryCount as well.
bool TZestoryWin::LoadCategories() {
    StoreState& s = Store();
    CategoryLoadResult result =
        LoadCategoryIndex(ListControlOf(*CategoryListBox));
    qCDebug(lcStore) << "category index in" << QString::fromStdString(s.DataDir) << "read:" << static_cast<int>(result)
                     << "categories:" << s.CategoryCount;
    switch (result) {
    case CategoryLoadResult::CannotCreate:
        ShowError("Unable to create the Category Index.");
        break;
    case CategoryLoadResult::CannotOpen:
        ShowError("Unable to open the Category Index.");
        break;
    case CategoryLoadResult::NoMemory:
        ShowError("Unable to allocate resources.");
        break;
    case CategoryLoadResult::Ok:
        break;
    }
    // Shared by the three failures above, each of which has already shown its own message.
    if (result != CategoryLoadResult::Ok) {
        // The list may be out of step with the file: leave only Exit.
        StartupFailed = true;
        for (TWindow* child : GetChildren())
            if (child != ExitButton) child->Enable(false);
        ExitButton->SetFocus();
        return false;
    }
    // A category that could not be recovered does not fail the load: each name gets its message
    // and the start goes on.
    for (const std::string& name : s.UnrecoveredCategories) {
        const std::string text = "Unable to open the category \"" + name +
                                 "\": its data file is missing, and the copy an interrupted compaction left "
                                 "does not hold all its recipes. Both files are kept as they are.";
        ShowError(text.c_str());
    }
    if (s.CategoryCount > 0) {
        // Two separate steps: the row is marked in the list box, then SelectCategory makes that
        // category current and loads its recipes.
        CategoryListBox->SetSelIndex(0);
        SelectCategory(0);
    } else {
        EnterNoCategoriesState();
    }
    // Reached with or without categories, so files can be dropped on an empty collection too.
    DragAcceptFiles(true);
    return true;
}

void TZestoryWin::EnterNoCategoriesState() {
    // The focus moves first, so that it does not rest on a control that is about to be disabled.
    AddCategoryButton->SetFocus();
    // Only the list box is emptied here; the store's pointers and counts are left to the caller.
    RecipeListBox->ClearList();
    CategoryListBox->Enable(false);
    DeleteCategoryButton->Enable(false);
    EditCategoryButton->Enable(false);
    AddRecipeButton->Enable(false);
    EnableRecipeControls(false);
}

void TZestoryWin::EnableCategoryControls() {
    // Each control is switched only when it is off, so a call with the category controls already
    // on changes nothing. The recipe controls are left to SelectCategory.
    if (!CategoryListBox->IsEnabled()) CategoryListBox->Enable(true);
    if (!DeleteCategoryButton->IsEnabled()) DeleteCategoryButton->Enable(true);
    if (!EditCategoryButton->IsEnabled()) EditCategoryButton->Enable(true);
}

void TZestoryWin::EnableRecipeControls(bool enable) {
    // The result of ChildWithId is used directly, so an id added to kRecipeControlIds needs a
    // control that the constructor creates with it.
    for (int id : kRecipeControlIds) ChildWithId(id)->Enable(enable);
}

void TZestoryWin::SelectCategory(int position) {
    StoreState& s = Store();
    // The recipes in the store still belong to the category being left, so their index is saved
    // before CurrentCategory moves on. Clearing the flag afterwards keeps the next selection from
    // treating them as changed again.
    SaveRecipeIndex(s.RecipesChanged);
    s.RecipesChanged = 0;
    // The row in the list box doubles as the position in the store's list, so both must keep the
    // same order.
    s.CurrentCategory = GetCategory(position);
    RecipeListBox->ClearList();
    // The flag describes the category being left; kept, it would block the recipe commands of a
    // readable one.
    RecipesUnreadable = false;
    // With no category at that position the recipe list stays empty and the buttons keep their
    // state.
    if (!s.CurrentCategory) return;

    // With a count of 0 no index is read: only Add Recipe comes on, as there is nothing to view,
    // edit or print.
    if (s.CurrentCategory->Rec.RecipeCount == 0) {
        AddRecipeButton->Enable(true);
        EnableRecipeControls(false);
        return;
    }
    TWaitCursor wait;
    RecipeLoadResult result =
        LoadRecipeIndex(ListControlOf(*RecipeListBox));
    qCDebug(lcStore) << "recipe index" << FieldText(s.CurrentCategory->Rec.IndexFile).c_str()
                     << "read:" << static_cast<int>(result) << "recipes:" << s.CurrentCategory->Rec.RecipeCount;
    if (result != RecipeLoadResult::Ok) {
        // Rows left from a failed load could be picked without a recipe behind them, so the list
        // is emptied before the message shows.
        RecipeListBox->ClearList();
        ShowError(result == RecipeLoadResult::CannotOpen       ? "Unable to open Recipe Index File"
                  : result == RecipeLoadResult::TooManyRecipes ? kTooManyRecipes
                                                               : "Unable to allocate resources.");
        // Nothing may count, read or add recipes of a category whose list could not be read.
        RecipesUnreadable = true;
        // The buttons take their menu items with them; RecipesUnreadable covers Save Recipe and
        // Load Recipe, which have no button.
        AddRecipeButton->Enable(false);
        EnableRecipeControls(false);
        return;
    }
    // The count comes from the category's record, not from the recipe index, so a successful read
    // can still leave no recipes.
    if (!s.RecipeList) {
        // The index held no whole record after all: the category is empty.
        AddRecipeButton->Enable(true);
        EnableRecipeControls(false);
        return;
    }
    // The head of the store's list is row 0 of the list box, so the current recipe and the marked
    // row agree from the start.
    s.CurrentRecipe = s.RecipeList;
    RecipeListBox->SetSelIndex(0);
    EnableRecipeControls(true);
    // Only an unreadable category turns Add Recipe off; a readable one allows adding again.
    AddRecipeButton->Enable(true);
}

void TZestoryWin::CategorySelChange() {
    int position = CategoryListBox->GetSelIndex();
    // A negative index means no selection, and the current category then stays. Picking the
    // current category again saves and reloads it, as nothing here compares the two.
    if (position >= 0) SelectCategory(position);
}

void TZestoryWin::RecipeSelChange() {
    int position = RecipeListBox->GetSelIndex();
    // Only the pointer moves; no index is saved or loaded, unlike a change of category.
    if (position >= 0) Store().CurrentRecipe = GetRecipe(position);
}

void TZestoryWin::CmExit() {
    // The Exit button, the menu, closing the window and the shutdown hook all lead here, so a
    // second call must find the flag set and do nothing.
    if (ShutDown) return;
    ShutDown = true;
    StoreState& s = Store();
    SaveRecipeIndex(s.RecipesChanged);
    // Exactly 1 marks a change: code that counted two edits up to 2 would leave the category index
    // unwritten.
    if (s.CategoriesChanged == 1) SaveCategoryIndex();
    // Released only after both saves, so that an import waiting for the store cannot start on
    // files still being written.
    DataLock.Release();
    Destroy();
}

// Closing the window takes the same path as Exit, so changes are saved either way.
void TZestoryWin::EvClose() { CmExit(); }

LRESULT TZestoryWin::EvPrintRecipe(WPARAM, LPARAM) {
    // The message form of the command: both parameters are ignored and the result is always 0.
    CmPrintRecipe();
    return 0;
}

// Enablers: a menu item follows its button twin; the others follow the store.
void TZestoryWin::CeAddCategory(TCommandEnabler& ce) { ce.Enable(AddCategoryButton->IsEnabled()); }
void TZestoryWin::CeDeleteCategory(TCommandEnabler& ce) { ce.Enable(DeleteCategoryButton->IsEnabled()); }
void TZestoryWin::CeEditCategory(TCommandEnabler& ce) { ce.Enable(EditCategoryButton->IsEnabled()); }
void TZestoryWin::CeViewRecipe(TCommandEnabler& ce) { ce.Enable(ViewRecipeButton->IsEnabled()); }
// The button is on for an empty category but off for an unreadable one or when there are no
// categories, and the menu item inherits all three.
void TZestoryWin::CeAddRecipe(TCommandEnabler& ce) { ce.Enable(AddRecipeButton->IsEnabled()); }
void TZestoryWin::CeDeleteRecipe(TCommandEnabler& ce) { ce.Enable(DeleteRecipeButton->IsEnabled()); }
void TZestoryWin::CeEditRecipe(TCommandEnabler& ce) { ce.Enable(EditRecipeButton->IsEnabled()); }
void TZestoryWin::CeCopyRecipe(TCommandEnabler& ce) { ce.Enable(CopyRecipeButton->IsEnabled()); }
void TZestoryWin::CePrintRecipe(TCommandEnabler& ce) { ce.Enable(PrintRecipeButton->IsEnabled()); }
// No button to follow, so the store is asked. RecipesUnreadable does not count here: one
// unreadable category leaves the searches on.
void TZestoryWin::CeSearchTitle(TCommandEnabler& ce) { ce.Enable(!StartupFailed && Store().CategoryCount != 0); }
void TZestoryWin::CeSearchIngredient(TCommandEnabler& ce) {
    ce.Enable(!StartupFailed && Store().CategoryCount != 0);
}
void TZestoryWin::CeSaveCategory(TCommandEnabler& ce) { ce.Enable(!StartupFailed && Store().CategoryCount != 0); }
// Needs no category, since loading can bring in the first one.
void TZestoryWin::CeLoadCategory(TCommandEnabler& ce) { ce.Enable(!StartupFailed); }
void TZestoryWin::CeSaveRecipe(TCommandEnabler& ce) {
    const StoreState& s = Store();
    // CurrentCategory is tested before its record is read, as it can be null.
    ce.Enable(!StartupFailed && !RecipesUnreadable && s.CategoryCount != 0 && s.CurrentCategory &&
              s.CurrentCategory->Rec.RecipeCount != 0);
}
void TZestoryWin::CeLoadRecipe(TCommandEnabler& ce) {
    const StoreState& s = Store();
    // Unlike Save Recipe this works on an empty category: with a RecipeCount of 0, loading is on
    // and saving is off.
    ce.Enable(!StartupFailed && !RecipesUnreadable && s.CategoryCount != 0 && s.CurrentCategory);
}
// This item and the next depend on nothing in the store, so they stay on without categories and
// after a failed start.
void TZestoryWin::CeRunVinmora(TCommandEnabler& ce) { ce.Enable(true); }
void TZestoryWin::CeRunPlatrix(TCommandEnabler& ce) { ce.Enable(true); }
