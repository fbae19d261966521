// SPDX-License-Identifier: MIT
// Add, Delete and Edit Category through the real main window and name dialog.
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/store/store_bytes.h"
#include "tests/support/main_window_fixture.h"

namespace {

// Add and Edit Category share this template; the caption tells which of the two is open.
constexpr const char* kCategoryDialog = "EDITCATNAME_D";

const SeedRecipe kLeek{"Leek soup", "2 leeks\r\n", "Simmer."};
const SeedRecipe kBean{"Bean soup", "beans\r\n", "Soak."};
const SeedRecipe kApple{"Apple pie", "apples\r\n", "Bake."};

// The ten controls that need a category.
constexpr int kCategoryControls[] = {IDC_CATEGORY_LIST, IDC_DELETE_CATEGORY, IDC_EDIT_CATEGORY, IDC_RECIPE_LIST,
                                     IDC_VIEW_RECIPE,   IDC_ADD_RECIPE,      IDC_DELETE_RECIPE, IDC_EDIT_RECIPE,
                                     IDC_COPY_RECIPE,   IDC_PRINT_RECIPE};
// The controls that need a recipe as well: the ten above without the category list, Delete and
// Edit Category, and Add Recipe. In a category with no recipes these six stay disabled.
constexpr int kRecipeControls[] = {IDC_RECIPE_LIST, IDC_VIEW_RECIPE, IDC_DELETE_RECIPE,
                                   IDC_EDIT_RECIPE, IDC_COPY_RECIPE, IDC_PRINT_RECIPE};

// The full text of the confirmation, as the tests expect it with the category's name filled in.
std::string DeleteQuestion(const std::string& name) {
    return "Deleting Category " + name + " will remove all the recipes in this category. Do you wish to continue?";
}

// Each test queues the answers to dialogs and messages in `script` before it sends the command,
// since they are needed while the command runs. Afterwards it compares what the window shows, what
// the store holds in memory and what lies in the data directory, because a command has to keep all
// three in step.
class CategoryCommandsTest : public MainWindowTest {
protected:
    // Runs Add or Edit Category and types `name` into the dialog, then presses OK.
    void NameCommand(int command, const std::string& name) {
        script.ExpectDialog(kCategoryDialog, [name](TDialog& d) {
            TestScript::Type(d, IDC_CATEGORY_NAME, name.c_str());
            TestScript::Click(d, IDOK);
        });
        Command(command);
        // Nothing may be left in the queue: otherwise a command that never opened its dialog could
        // go unnoticed here.
        EXPECT_EQ(script.Pending(), 0u);
    }
    void SelectCategoryAt(int position) {
        // The handler is called explicitly after the selection is set, so the tests do not depend
        // on a selection made by code sending a notification.
        Win().CategoryListBox->SetSelIndex(position);
        Win().CategorySelChange();
    }
    // The bare file names as a set, because a directory is listed in no particular order.
    // Comparing the whole set also catches files that should not be there.
    std::set<std::string> DataFiles() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(DataDir())) names.insert(e.path().filename());
        return names;
    }
    // The position has to be that of an existing category, as the result of GetCategory is used
    // unchecked. The name comes back as a string of its own, so it can be kept across a rename or
    // a delete.
    static std::string IndexOf(int position) { return FieldText(GetCategory(position)->Rec.IndexFile); }
    static std::string DataOf(int position) { return FieldText(GetCategory(position)->Rec.DataFile); }
};

TEST_F(CategoryCommandsTest, FirstCategoryEnablesTheCategoryControlsAndAddRecipe) {
    // No Seed before Start: the category added here is the first one in the store.
    Start();
    NameCommand(IDC_ADD_CATEGORY, "Soups");
    EXPECT_EQ(CategoryEntries(), std::vector<std::string>{"Soups"});
    EXPECT_EQ(CategoryNames(), std::vector<std::string>{"Soups"});
    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), 0);
    EXPECT_EQ(Store().CurrentCategory, GetCategory(0));
    // These four and the six in kRecipeControls together make up the ten in kCategoryControls, so
    // each of them is checked either as enabled or as disabled.
    for (int id : {IDC_CATEGORY_LIST, IDC_DELETE_CATEGORY, IDC_EDIT_CATEGORY, IDC_ADD_RECIPE})
        EXPECT_TRUE(ControlEnabled(id)) << id;
    for (int id : kRecipeControls) EXPECT_FALSE(ControlEnabled(id)) << id;
    EXPECT_TRUE(MenuEnabled(CM_DELETE_CATEGORY));
    EXPECT_TRUE(MenuEnabled(CM_ADD_RECIPE));
    // The flag stays set although "category.idx" is found written below; it does not mean that the
    // file is out of date.
    EXPECT_EQ(Store().CategoriesChanged, 1);

    // Both files exist empty, and "category.idx" already holds the category, byte for byte.
    EXPECT_EQ(ReadFile(DataPath("Soups.idx")).size(), 0u);
    EXPECT_EQ(ReadFile(DataPath("Soups.rcp")).size(), 0u);
    EXPECT_EQ(ReadFile(DataPath("category.idx")), CategoryIndexBytes({{"Soups", "Soups.idx", "Soups.rcp", 0}}));
}

TEST_F(CategoryCommandsTest, EqualNamesGiveCategoriesWithTheirOwnFiles) {
    struct Case {
        const char* existing;
        const char* added;
    };
    // The same name, the same name in another case, and two names that differ only after "Main ".
    // In each case file names made from the category name could collide.
    for (const Case& c : {Case{"Soups", "Soups"}, Case{"Soups", "SOUPS"}, Case{"Main Dishes", "Main Courses"}}) {
        SCOPED_TRACE(std::string(c.existing) + " + " + c.added);
        Seed({{c.existing, {}}});
        Start();
        NameCommand(IDC_ADD_CATEGORY, c.added);
        ASSERT_EQ(Store().CategoryCount, 2);
        EXPECT_EQ(CategoryEntries(), CategoryNames());
        // Compared without regard to case: "Soups.idx" and "SOUPS.idx" would be one file on a file
        // system that ignores case, and two categories would then share their recipes.
        EXPECT_NE(strcasecmp(IndexOf(0).c_str(), IndexOf(1).c_str()), 0);
        EXPECT_NE(strcasecmp(DataOf(0).c_str(), DataOf(1).c_str()), 0);
        for (int k = 0; k < 2; ++k) {
            EXPECT_TRUE(FileExists(DataPath(IndexOf(k))));
            EXPECT_TRUE(FileExists(DataPath(DataOf(k))));
        }
        // The added category is the selected, current one.
        const int selected = Win().CategoryListBox->GetSelIndex();
        // The place of the new entry is asked for and not assumed, since it depends on how the two
        // names sort.
        EXPECT_EQ(FieldText(GetCategory(selected)->Rec.Name), c.added);
        EXPECT_EQ(Store().CurrentCategory, GetCategory(selected));
        // The program is closed before its directory is emptied, so that nothing written on exit
        // ends up in the next case's store.
        Exit();
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directory(DataDir());
    }
}

TEST_F(CategoryCommandsTest, NameIsKeptToItsFirst119Characters) {
    Start();
    // One character more than is kept, the shortest name that shows the limit: exactly the last
    // "n" is lost.
    const std::string typed(120, 'n');
    NameCommand(IDC_ADD_CATEGORY, typed);
    EXPECT_EQ(CategoryNames(), std::vector<std::string>{typed.substr(0, 119)});
}

TEST_F(CategoryCommandsTest, EmptyNameIsRefusedAndCancelAddsNothing) {
    Seed({{"Soups", {kLeek}}});
    Start();
    // The catalog's bytes from before the command, to show at the end that neither the refused nor
    // the cancelled attempt rewrote it.
    const auto before = ReadFile(DataPath("category.idx"));
    script
        .ExpectDialog(kCategoryDialog,
                      [](TDialog& d) {
                          char caption[32];
                          d.GetWindowText(caption, sizeof caption);
                          EXPECT_STREQ(caption, "Add Category");
                          // The field is still empty, so this OK brings up the error message
                          // queued below while the dialog's own step is still under way.
                          TestScript::Click(d, IDOK);
                          // After the refusal the dialog has to stay open with the focus in the
                          // name field, ready for another try.
                          EXPECT_TRUE(d.IsRunning());
                          EXPECT_TRUE(d.GetEdit(IDC_CATEGORY_NAME)->HasFocus());
                          // A valid name is typed before Cancel, so the checks below show that
                          // Cancel drops it and not that there was nothing to add.
                          TestScript::Type(d, IDC_CATEGORY_NAME, "Pies");
                          TestScript::Click(d, IDCANCEL);
                      })
        .ExpectMessage("At least one character must be entered for the category name", "Error", MB_ICONSTOP);
    Command(CM_ADD_CATEGORY);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(CategoryEntries(), std::vector<std::string>{"Soups"});
    EXPECT_EQ(DataFiles(), (std::set<std::string>{"category.idx", "Soups.idx", "Soups.rcp"}));
    EXPECT_EQ(ReadFile(DataPath("category.idx")), before);
    EXPECT_EQ(Store().CategoriesChanged, 0);
}

TEST_F(CategoryCommandsTest, AddingKeepsThePreviousCategorysRecipesInItsOwnIndex) {
    Seed({{"Soups", {kLeek}}});
    Start();
    // A change the store has not yet been asked to write: selecting the new category writes it back.
    SetField(Store().RecipeList->Rec.Title, "Leek broth");
    // The title was changed directly in memory, so the flag that marks the recipes as changed is
    // set by hand too.
    Store().RecipesChanged = 1;
    NameCommand(IDC_ADD_CATEGORY, "Pies");
    // "Pies" sorts before "Soups", so the new category takes position 0 and "Soups" moves to 1.
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Pies", "Soups"}));
    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), 0);
    EXPECT_EQ(RecipeEntries(), std::vector<std::string>{});
    // Cleared by the write-back; left at 1 it would now mark the recipes of "Pies" as changed,
    // although the edit belonged to "Soups".
    EXPECT_EQ(Store().RecipesChanged, 0);
    EXPECT_EQ(ReadFile(DataPath("Pies.idx")).size(), 0u);
    const auto soupsIndex = ReadFile(DataPath("Soups.idx"));
    // One recipe takes one record of 128 bytes. The size is asserted first because the next line
    // reads the buffer as a C string; the title stands at the start of the record.
    ASSERT_EQ(soupsIndex.size(), 128u);
    EXPECT_STREQ(soupsIndex.data(), "Leek broth");
}

TEST_F(CategoryCommandsTest, DeleteSelectsTheNeighbour) {
    struct Case {
        int selected;
        std::vector<std::string> left;
        int nowSelected;
    };
    // The position deleted, the names left, and the position selected afterwards.
    const Case cases[] = {
        {2, {"Apples", "Beans"}, 1},   // the last entry: the one above it
        {1, {"Apples", "Carrots"}, 1}, // any other: the one that moved into its place
        {0, {"Beans", "Carrots"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        Seed({{"Apples", {kApple}}, {"Beans", {kBean}}, {"Carrots", {}}});
        Start();
        SelectCategoryAt(c.selected);
        // Name and files are read before the delete, because positions shift: once "Beans" at 1 is
        // gone, position 1 means "Carrots".
        const std::string name = CategoryEntries()[c.selected];
        const std::string index = IndexOf(c.selected), data = DataOf(c.selected);
        script.ExpectMessage(DeleteQuestion(name), "Warning", MB_ICONQUESTION, IDYES);
        Command(IDC_DELETE_CATEGORY);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(CategoryEntries(), c.left);
        EXPECT_EQ(CategoryNames(), c.left);
        EXPECT_EQ(Store().CategoryCount, 2);
        EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), c.nowSelected);
        EXPECT_EQ(Store().CurrentCategory, GetCategory(c.nowSelected));
        // The recipes shown have to follow the new selection. Deleting "Carrots" or "Apples"
        // selects "Beans" with its one recipe; deleting "Beans" selects "Carrots", which has none.
        EXPECT_EQ(RecipeEntries().size(), GetCategory(c.nowSelected)->Rec.RecipeCount);
        EXPECT_FALSE(FileExists(DataPath(index)));
        EXPECT_FALSE(FileExists(DataPath(data)));
        EXPECT_EQ(Store().CategoriesChanged, 1);
        // After the restart the entries come from the files, so the delete has to have reached the
        // disk as well.
        Restart();
        EXPECT_EQ(CategoryEntries(), c.left);
        Exit();
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directory(DataDir());
    }
}

TEST_F(CategoryCommandsTest, DeletingTheOnlyCategoryLeavesOnlyAddCategory) {
    Seed({{"Soups", {kLeek}}});
    Start();
    // A recipe added just before: its index must not come back after the delete.
    script.ExpectDialog("EDITRECIPE_D", [](TDialog& d) {
        TestScript::Type(d, IDC_RECIPE_TITLE, "Bean soup");
        TestScript::Type(d, IDC_RECIPE_INGREDIENTS, "beans");
        TestScript::Type(d, IDC_RECIPE_DIRECTIONS, "Soak.");
        TestScript::Click(d, IDOK);
    });
    Command(IDC_ADD_RECIPE);
    // Makes sure that the recipe really was added; otherwise the delete would not meet the case
    // this test is about.
    ASSERT_EQ(RecipeEntries().size(), 2u);
    script.ExpectMessage(DeleteQuestion("Soups"), "Warning", MB_ICONQUESTION, IDYES);
    Command(CM_DELETE_CATEGORY);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(CategoryEntries(), std::vector<std::string>{});
    EXPECT_EQ(RecipeEntries(), std::vector<std::string>{});
    EXPECT_EQ(Store().CategoryCount, 0);
    EXPECT_EQ(Store().CategoryList, nullptr);
    EXPECT_EQ(Store().CurrentCategory, nullptr);
    EXPECT_EQ(Store().RecipeList, nullptr);
    // With the list gone no change may remain marked, or a later write could bring the deleted
    // category's index back.
    EXPECT_EQ(Store().RecipesChanged, 0);
    for (int id : kCategoryControls) EXPECT_FALSE(ControlEnabled(id)) << id;
    EXPECT_TRUE(ControlEnabled(IDC_ADD_CATEGORY));
    // The button or list used before may be disabled now, so the focus has to move to a control
    // that still works.
    EXPECT_TRUE(Win().AddCategoryButton->HasFocus());
    EXPECT_FALSE(MenuEnabled(CM_EDIT_CATEGORY));
    Exit();
    // Checked after Exit, so that files written while closing are seen too. What remains is a
    // catalog without entries.
    EXPECT_EQ(DataFiles(), std::set<std::string>{"category.idx"});
    EXPECT_EQ(ReadFile(DataPath("category.idx")), CategoryIndexBytes({}));
}

TEST_F(CategoryCommandsTest, AnsweringNoDeletesNothing) {
    Seed({{"Soups", {kLeek}}});
    Start();
    // The script answers No; the category, its recipes and its index must all remain, and nothing
    // may be marked as changed.
    script.ExpectMessage(DeleteQuestion("Soups"), "Warning", MB_ICONQUESTION, IDNO);
    Command(IDC_DELETE_CATEGORY);
    EXPECT_EQ(CategoryEntries(), std::vector<std::string>{"Soups"});
    EXPECT_EQ(RecipeEntries(), std::vector<std::string>{"Leek soup"});
    EXPECT_TRUE(FileExists(DataPath("Soups.idx")));
    EXPECT_EQ(Store().CategoriesChanged, 0);
}

// Enter answers No: the confirmation's default button is No; Y is still one key away.
TEST_F(CategoryCommandsTest, TheConfirmationDefaultsToNo) {
    Seed({{"Soups", {kLeek}}});
    Start();
    // The IDNO here is the script's answer and says nothing about the default button. That is read
    // from the recorded flags below.
    script.ExpectMessage(DeleteQuestion("Soups"), "Warning", MB_ICONQUESTION, IDNO);
    Command(IDC_DELETE_CATEGORY);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].Buttons(), MB_YESNO);
    // The mask leaves only the bits that choose the default button. In a Yes/No box the second
    // button is No.
    EXPECT_EQ(script.Messages()[0].Flags & MB_DEFMASK, MB_DEFBUTTON2);
}

TEST_F(CategoryCommandsTest, RenameKeepsTheRecipesUnderNewFileNames) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> entries;  // afterwards
        int selected;
    };
    // The name before, the name typed, the entries afterwards and the position then selected. In
    // the first case "Apples" starts at 0 and, as "Zucchini", ends at 2 behind "Beans" and
    // "Carrots".
    const Case cases[] = {
        {"Apples", "Zucchini", {"Beans", "Carrots", "Zucchini"}, 2},  // sorts elsewhere: moves, stays selected
        {"Beans", "beans", {"Apples", "beans", "Carrots"}, 1},         // a change of case alone is a new name
        {"Carrots", "Carrots and more", {"Apples", "Beans", "Carrots and more"}, 2},  // same stem
        {"Beans", "Bean", {"Apples", "Bean", "Carrots"}, 1},  // sorts into the same place, before its old entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        Seed({{"Apples", {kApple}}, {"Beans", {kBean, kLeek}}, {"Carrots", {kLeek}}});
        Start();
        const auto before = CategoryEntries();
        // The position of the old name in the list. Each `from` is one of the three seeded names,
        // so the search finds it.
        const int from = static_cast<int>(std::find(before.begin(), before.end(), c.from) - before.begin());
        SelectCategoryAt(from);
        // Everything the rename might alter is saved first: the file names, the contents of both
        // files, the recipes shown, the list's address and the change flag.
        const std::string oldIndex = IndexOf(from), oldData = DataOf(from);
        const auto indexBytes = ReadFile(DataPath(oldIndex)), dataBytes = ReadFile(DataPath(oldData));
        const auto recipes = RecipeEntries();
        const RecipeNode* list = Store().RecipeList;
        const int recipesChanged = Store().RecipesChanged;

        script.ExpectDialog(kCategoryDialog, [&c](TDialog& d) {
            char shown[kNameFieldSize];
            d.GetItemText(IDC_CATEGORY_NAME, shown, sizeof shown);
            // Edit has to open with the present name in the field, unlike Add, which starts empty.
            EXPECT_STREQ(shown, c.from);
            char caption[32];
            d.GetWindowText(caption, sizeof caption);
            EXPECT_STREQ(caption, "Edit Category");
            TestScript::Type(d, IDC_CATEGORY_NAME, c.to);
            TestScript::Click(d, IDOK);
        });
        Command(IDC_EDIT_CATEGORY);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(CategoryEntries(), c.entries);
        EXPECT_EQ(CategoryNames(), c.entries);
        EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), c.selected);
        EXPECT_EQ(Store().CurrentCategory, GetCategory(c.selected));
        EXPECT_EQ(Store().CategoryCount, 3);
        EXPECT_EQ(Store().CategoriesChanged, 1);
        // The recipes shown are untouched.
        EXPECT_EQ(RecipeEntries(), recipes);
        // The same address as before: the recipes in memory were kept and not read again from the
        // renamed files.
        EXPECT_EQ(Store().RecipeList, list);
        EXPECT_EQ(Store().RecipesChanged, recipesChanged);
        // New names for both files, with the old contents; the old files are gone.
        const std::string newIndex = IndexOf(c.selected), newData = DataOf(c.selected);
        // Even "Beans" to "beans" needs file names that differ in more than case. Otherwise old
        // and new would be one file where case is ignored, and removing the old one would lose the
        // recipes.
        EXPECT_NE(strcasecmp(newIndex.c_str(), oldIndex.c_str()), 0);
        // The data file's name follows from the index file's, so the two stay a pair after the
        // rename.
        EXPECT_EQ(newData, DataFileNameFor(newIndex));
        EXPECT_EQ(ReadFile(DataPath(newIndex)), indexBytes);
        EXPECT_EQ(ReadFile(DataPath(newData)), dataBytes);
        EXPECT_FALSE(FileExists(DataPath(oldIndex)));
        EXPECT_FALSE(FileExists(DataPath(oldData)));
        // The store on disk already holds the new name.
        Restart();
        EXPECT_EQ(CategoryEntries(), c.entries);
        // The renamed category is selected again after the restart, so that its recipes are read
        // through the new file names.
        SelectCategoryAt(c.selected);
        EXPECT_EQ(RecipeEntries(), recipes);
        Exit();
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directory(DataDir());
    }
}

TEST_F(CategoryCommandsTest, RenameWithoutChangeOrCancelledChangesNothing) {
    // Two ways to leave the name alone: OK with the text untouched, and Cancel after another name
    // was typed.
    for (int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        Seed({{"Soups", {kLeek}}});
        Start();
        const auto catalog = ReadFile(DataPath("category.idx"));
        script.ExpectDialog(kCategoryDialog, [button](TDialog& d) {
            if (button == IDCANCEL) TestScript::Type(d, IDC_CATEGORY_NAME, "Broths");
            TestScript::Click(d, button);
        });
        Command(CM_EDIT_CATEGORY);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(CategoryNames(), std::vector<std::string>{"Soups"});
        EXPECT_EQ(IndexOf(0), "Soups.idx");
        EXPECT_TRUE(FileExists(DataPath("Soups.idx")));
        EXPECT_EQ(Store().CategoriesChanged, 0);
        // Byte for byte the same catalog, and, as checked above, the same index file name: OK on
        // an unchanged name must not give the category new files.
        EXPECT_EQ(ReadFile(DataPath("category.idx")), catalog);
        Exit();
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directory(DataDir());
    }
}

TEST_F(CategoryCommandsTest, RenameThatCannotCopyTheFilesKeepsTheCategoryAsItWas) {
    Seed({{"Soups", {kLeek}}});
    Start();
    // The data file is taken away while the program runs, so the rename cannot copy it, though the
    // index can still be copied.
    std::filesystem::remove(DataPath("Soups.rcp"));
    const auto catalog = ReadFile(DataPath("category.idx"));
    // The message is queued after the dialog, as the copying is tried only once OK has been
    // pressed.
    script
        .ExpectDialog(kCategoryDialog,
                      [](TDialog& d) {
                          TestScript::Type(d, IDC_CATEGORY_NAME, "Broths");
                          TestScript::Click(d, IDOK);
                      })
        .ExpectMessage("Unable to rename the category files", "Error", MB_ICONSTOP);
    Command(IDC_EDIT_CATEGORY);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(CategoryEntries(), std::vector<std::string>{"Soups"});
    EXPECT_EQ(CategoryNames(), std::vector<std::string>{"Soups"});
    EXPECT_EQ(IndexOf(0), "Soups.idx");
    EXPECT_EQ(DataOf(0), "Soups.rcp");
    // The whole directory is compared, so a new index copied before the failure would show up here
    // as a leftover.
    EXPECT_EQ(DataFiles(), (std::set<std::string>{"category.idx", "Soups.idx"}));
    EXPECT_EQ(ReadFile(DataPath("category.idx")), catalog);
    EXPECT_EQ(Store().CategoriesChanged, 0);
}

}  // namespace
