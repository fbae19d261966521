// SPDX-License-Identifier: MIT
#include <QDir>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "app/start_dir.h"
#include "store/store_lock.h"
#include "tests/support/main_window_fixture.h"

namespace {

using Ids = std::vector<int>;

// Every button and list box of the main window.
const Ids kAllControls = {IDC_EXIT,        IDC_CATEGORY_LIST, IDC_ADD_CATEGORY, IDC_DELETE_CATEGORY,
                          IDC_EDIT_CATEGORY, IDC_RECIPE_LIST, IDC_VIEW_RECIPE,  IDC_ADD_RECIPE,
                          IDC_DELETE_RECIPE, IDC_EDIT_RECIPE, IDC_COPY_RECIPE,  IDC_PRINT_RECIPE};
// Every menu item.
const Ids kAllMenuItems = {CM_SAVE_CATEGORY, CM_LOAD_CATEGORY, CM_SAVE_RECIPE,   CM_LOAD_RECIPE,
                           CM_EXIT,          CM_ADD_CATEGORY,  CM_DELETE_CATEGORY, CM_EDIT_CATEGORY,
                           CM_VIEW_RECIPE,   CM_ADD_RECIPE,    CM_DELETE_RECIPE, CM_EDIT_RECIPE,
                           CM_COPY_RECIPE,   CM_PRINT_RECIPE,  CM_SEARCH_TITLE,  CM_SEARCH_INGREDIENT,
                           CM_RUN_VINMORA,   CM_RUN_PLATRIX,   CM_ABOUT};

bool Contains(const Ids& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

struct Situation {
    const char* name;
    std::vector<SeedCategory> store;
    // Ids not listed here are expected to be disabled, so a control left out of the list is
    // checked as well.
    Ids enabledControls;
    Ids enabledMenuItems;
};

class SituationTest : public MainWindowTest, public ::testing::WithParamInterface<Situation> {};

TEST_P(SituationTest, ControlsAndMenuFollowTheSituation) {
    const Situation& s = GetParam();
    Seed(s.store);
    Start();
    for (int id : kAllControls)
        EXPECT_EQ(ControlEnabled(id), Contains(s.enabledControls, id)) << s.name << ": control " << id;
    for (int id : kAllMenuItems)
        EXPECT_EQ(MenuEnabled(id), Contains(s.enabledMenuItems, id)) << s.name << ": menu item " << id;
}

// Menu items that work even with no category in the store; the second situation adds its own to
// these.
const Ids kAlwaysMenu = {CM_EXIT, CM_LOAD_CATEGORY, CM_ADD_CATEGORY, CM_RUN_VINMORA, CM_RUN_PLATRIX, CM_ABOUT};
// Takes the base by value and appends to that copy, so kAlwaysMenu itself stays as it is.
Ids With(Ids base, const Ids& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, SituationTest,
    ::testing::Values(
        Situation{"no categories", {}, {IDC_EXIT, IDC_ADD_CATEGORY}, kAlwaysMenu},
        Situation{"selected category has no recipes",
                  {{"Soups", {}}},
                  {IDC_EXIT, IDC_ADD_CATEGORY, IDC_CATEGORY_LIST, IDC_DELETE_CATEGORY, IDC_EDIT_CATEGORY,
                   IDC_ADD_RECIPE},
                  With(kAlwaysMenu, {CM_DELETE_CATEGORY, CM_EDIT_CATEGORY, CM_ADD_RECIPE, CM_SEARCH_TITLE,
                                     CM_SEARCH_INGREDIENT, CM_SAVE_CATEGORY, CM_LOAD_RECIPE})},
        Situation{"selected category has recipes",
                  {{"Soups", {{"Leek Soup", "2 leeks\r\n", "Simmer."}}}},
                  kAllControls,
                  kAllMenuItems}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores: "no categories" becomes
        // "no_categories".
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

class StartupTest : public MainWindowTest {};

TEST_F(StartupTest, MissingCategoryIndexIsCreatedEmpty) {
    Start();
    // An index without categories is its two leading bytes alone; records of 154 bytes would
    // follow them.
    EXPECT_EQ(ReadFile(DataPath("category.idx")), (std::vector<char>{0, 0}));
    EXPECT_TRUE(Win().AddCategoryButton->HasFocus());
    EXPECT_TRUE(script.Messages().empty());
}

TEST_F(StartupTest, FirstCategoryAndItsFirstRecipeAreSelected) {
    // By character code "Soups" would come before "breads", so the order expected below shows that
    // sorting ignores case. It also makes the category seeded last the one selected at index 0.
    Seed({{"Soups", {{"Onion Soup", "onions\r\n", "Stir."}, {"Bean Soup", "beans\r\n", "Boil."}}},
          {"breads", {{"Rye", "rye\r\n", "Bake."}}}});
    Start();
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"breads", "Soups"}));
    // The list box is compared with the list in memory, because an entry and its node are matched
    // by position.
    EXPECT_EQ(CategoryNames(), CategoryEntries());
    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), 0);
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Rye"}));
    EXPECT_EQ(Win().RecipeListBox->GetSelIndex(), 0);
    ASSERT_NE(Store().CurrentRecipe, nullptr);
    EXPECT_STREQ(Store().CurrentRecipe->Rec.Title, "Rye");
}

TEST_F(StartupTest, CategoryIndexThatCannotBeOpenedLeavesOnlyExit) {
    // A directory in its place cannot be opened for reading and writing, not even by root.
    std::filesystem::create_directory(DataPath("category.idx"));
    // Expected messages are registered before Start(), since they appear while it runs.
    script.ExpectMessage("Unable to open the Category Index.", "Error", MB_ICONSTOP);
    Start();
    for (int id : kAllControls) EXPECT_EQ(ControlEnabled(id), id == IDC_EXIT) << id;
    for (int id : kAllMenuItems)
        EXPECT_EQ(MenuEnabled(id), Contains({CM_EXIT, CM_RUN_VINMORA, CM_RUN_PLATRIX, CM_ABOUT}, id)) << id;
}

TEST_F(StartupTest, AStoreWhileAnImportRunsIsNotOpened) {
    Seed({{"Soups", {{"Leek Soup", "2 leeks\r\n", "Simmer."}}}});
    const std::vector<char> before = ReadFile(DataPath("category.idx"));
    // Holding the lock here plays the part of a running import.
    StoreLock import;
    ASSERT_EQ(import.Take(DataDir()), StoreLock::Result::Taken);
    script.ExpectMessage("An import into this recipe collection is running. Start Zestory again when it has finished.",
                         "Error", MB_ICONSTOP);
    Start();
    for (int id : kAllControls) EXPECT_EQ(ControlEnabled(id), id == IDC_EXIT) << id;
    EXPECT_EQ(Store().CategoryCount, 0);
    Exit();
    // Exit has to leave the file alone: with CategoryCount at 0, a write-back would replace the
    // index with an empty one.
    EXPECT_EQ(ReadFile(DataPath("category.idx")), before);
}

TEST_F(StartupTest, TheRunningProgramKeepsAnImportOutUntilItEnds) {
    Seed({{"Soups", {}}});
    Start();
    StoreLock import;
    // The program runs inside this same process, so the lock has to refuse a second holder in one
    // process as well.
    EXPECT_EQ(import.Take(DataDir()), StoreLock::Result::HeldElsewhere);
    Exit();
    EXPECT_EQ(import.Take(DataDir()), StoreLock::Result::Taken);
}

TEST_F(StartupTest, CategoryIndexThatCannotBeCreatedIsReported) {
    // A link into a directory that does not exist: the file is missing and cannot be created.
    std::filesystem::create_symlink(StartDir() + "/no/such/dir/category.idx", DataPath("category.idx"));
    script.ExpectMessage("Unable to create the Category Index.", "Error", MB_ICONSTOP);
    Start();
    EXPECT_FALSE(ControlEnabled(IDC_ADD_CATEGORY));
    EXPECT_TRUE(ControlEnabled(IDC_EXIT));
    EXPECT_FALSE(MenuEnabled(CM_LOAD_CATEGORY));
}

TEST_F(StartupTest, WithoutRecipesFolderTheStartDirectoryHoldsTheData) {
    // remove() deletes a folder only when it is empty, which holds here because nothing has been
    // seeded.
    std::filesystem::remove(DataDir());
    Start();
    EXPECT_TRUE(FileExists(StartDir() + "/category.idx"));
    EXPECT_EQ(Win().GetStartDir(), QDir(QString::fromStdString(StartDir())).absolutePath().toStdString());
}

TEST_F(StartupTest, MissingRecipeIndexIsReportedAndRecipeCommandsStayOff) {
    Seed({{"Soups", {{"Leek Soup", "2 leeks\r\n", "Simmer."}}}, {"Teas", {}}});
    // Soups has a recipe, so its index is needed, and it sorts before Teas, so it is the one
    // selected at start.
    std::filesystem::remove(DataPath("Soups.idx"));
    script.ExpectMessage("Unable to open Recipe Index File", "Error", MB_ICONSTOP);
    Start();
    EXPECT_TRUE(RecipeEntries().empty());
    EXPECT_EQ(Store().RecipeList, nullptr);
    for (int id : {IDC_ADD_RECIPE, IDC_RECIPE_LIST, IDC_VIEW_RECIPE, IDC_DELETE_RECIPE, IDC_EDIT_RECIPE,
                   IDC_COPY_RECIPE, IDC_PRINT_RECIPE})
        EXPECT_FALSE(ControlEnabled(id)) << id;
    EXPECT_FALSE(MenuEnabled(CM_SAVE_RECIPE));
    EXPECT_FALSE(MenuEnabled(CM_LOAD_RECIPE));
    // Another category brings them back.
    Win().CategoryListBox->SetSelIndex(1);
    // The selection is moved first and the handler called by hand after it, in the order in which
    // a click would bring them about.
    Win().CategorySelChange();
    EXPECT_TRUE(ControlEnabled(IDC_ADD_RECIPE));
    EXPECT_TRUE(MenuEnabled(CM_LOAD_RECIPE));
}

// Add Recipe is off only while the unreadable category is current: a category whose recipes are read
// allows adding again, whether or not it has recipes, by button and by menu.
TEST_F(StartupTest, AfterAnUnreadableIndexAReadableCategoryWithRecipesAllowsAddingAgain) {
    // Unlike in the test before, Teas has a recipe, so returning to a working state goes through
    // reading an index.
    Seed({{"Soups", {{"Leek Soup", "2 leeks\r\n", "Simmer."}}}, {"Teas", {{"Mint Tea", "mint\r\n", "Steep."}}}});
    std::filesystem::remove(DataPath("Soups.idx"));
    script.ExpectMessage("Unable to open Recipe Index File", "Error", MB_ICONSTOP);
    Start();
    ASSERT_FALSE(ControlEnabled(IDC_ADD_RECIPE));
    ASSERT_FALSE(MenuEnabled(CM_ADD_RECIPE));
    Win().CategoryListBox->SetSelIndex(1);
    Win().CategorySelChange();
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Mint Tea"}));
    EXPECT_TRUE(ControlEnabled(IDC_ADD_RECIPE));
    EXPECT_TRUE(MenuEnabled(CM_ADD_RECIPE));
    // Back on the unreadable one, it is off again.
    script.ExpectMessage("Unable to open Recipe Index File", "Error", MB_ICONSTOP);
    Win().CategoryListBox->SetSelIndex(0);
    Win().CategorySelChange();
    EXPECT_FALSE(ControlEnabled(IDC_ADD_RECIPE));
    EXPECT_FALSE(MenuEnabled(CM_ADD_RECIPE));
}

// A data file gone with a compacted copy that does not hold every recipe: start-up names the
// category, leaves both files alone, and Exit leaves them alone too.
TEST_F(StartupTest, ACompactedCopyThatDoesNotFitIsKeptAndItsCategoryNamed) {
    Seed({{"Soups", {{"Leek Soup", "2 leeks\r\n", "Simmer."}}}, {"Teas", {}}});
    const std::vector<char> data = ReadFile(DataPath("Soups.rcp"));
    // One missing byte is enough to leave the copy short of what the index describes.
    const std::vector<char> copy(data.begin(), data.end() - 1);
    std::filesystem::remove(DataPath("Soups.rcp"));
    // The unnamed stream is closed at the end of the statement, so the whole copy is on disk
    // before Start() looks at it.
    std::ofstream(DataPath("Soups.tmp"), std::ios::binary).write(copy.data(), static_cast<std::streamsize>(copy.size()));
    const std::vector<char> index = ReadFile(DataPath("Soups.idx"));
    script.ExpectMessage("Unable to open the category \"Soups\": its data file is missing, and the copy an "
                         "interrupted compaction left does not hold all its recipes. Both files are kept as they are.",
                         "Error", MB_ICONSTOP);
    // A second message follows because Soups is also the category selected at start, and its
    // recipes cannot be loaded.
    script.ExpectMessage("Unable to open Recipe Index File", "Error", MB_ICONSTOP);
    Start();
    EXPECT_FALSE(ControlEnabled(IDC_ADD_RECIPE));
    Exit();
    EXPECT_FALSE(FileExists(DataPath("Soups.rcp")));
    EXPECT_EQ(ReadFile(DataPath("Soups.tmp")), copy);
    EXPECT_EQ(ReadFile(DataPath("Soups.idx")), index);
}

TEST_F(StartupTest, ACompactedCopyThatFitsTakesTheDataFilesPlaceSilently) {
    Seed({{"Soups", {{"Leek Soup", "2 leeks\r\n", "Simmer."}}}});
    // After the rename the copy is complete and no data file exists; what differs from the test
    // above is that no byte is missing.
    std::filesystem::rename(DataPath("Soups.rcp"), DataPath("Soups.tmp"));
    Start();
    EXPECT_TRUE(script.Messages().empty());
    // Reading the directions back shows that the renamed copy serves as the data file.
    EXPECT_EQ(StoredRecipe(*Store().CurrentRecipe).Directions, "Simmer.");
    EXPECT_FALSE(FileExists(DataPath("Soups.tmp")));
}

// "category.idx" cut inside its last record, and no memory for the second node: only Exit can be
// used, and Exit writes back nothing, so the categories not read are not lost.
TEST_F(StartupTest, ExitAfterRunningOutOfMemoryKeepsACutCategoryIndex) {
    Seed({{"Breads", {}}, {"Pies", {}}, {"Soups", {}}});
    std::vector<char> bytes = ReadFile(DataPath("category.idx"));
    // Three records make 2 + 3 * 154 = 464 bytes. Cut to 434, the file holds two whole records up
    // to byte 310 and 124 bytes of the third.
    bytes.resize(bytes.size() - 30);
    std::filesystem::remove(DataPath("category.idx"));
    std::ofstream(DataPath("category.idx"), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // 1 lets one node be allocated and fails the next, so the list stops after Breads. -1 switches
    // this off again before Exit.
    FailCategoryNodeAllocationForTesting(1);
    script.ExpectMessage("Unable to allocate resources.", "Error", MB_ICONSTOP);
    Start();
    FailCategoryNodeAllocationForTesting(-1);
    for (int id : kAllControls) EXPECT_EQ(ControlEnabled(id), id == IDC_EXIT) << id;
    Exit();
    // A write-back from the one node in memory would have dropped Pies.
    EXPECT_EQ(ReadFile(DataPath("category.idx")), bytes);
}

// Pipes put in place of the store's files while the program runs: Exit writes back without waiting
// for a reader, replacing them with whole files.
TEST_F(StartupTest, ExitReplacesPipesInPlaceOfTheStoreFilesWithoutWaiting) {
    Seed({{"Soups", {{"Leek Soup", "2 leeks\r\n", "Simmer."}}}});
    Start();
    for (const char* name : {"Soups.idx", "category.idx"}) {
        std::filesystem::remove(DataPath(name));
        // Opening a pipe for writing blocks until a reader opens it, so a write-back that wrote
        // straight into these names would hang.
        ASSERT_EQ(::mkfifo(DataPath(name).c_str(), 0600), 0) << name;
    }
    // Nothing was edited, so the flags are set by hand; without them Exit would write no file and
    // the pipes would stay.
    Store().RecipesChanged = 1;
    Store().CategoriesChanged = 1;
    ::alarm(20);  // should a write-back wait after all, the test ends here instead of hanging
    Exit();
    ::alarm(0);
    // One recipe record is 128 bytes; the category index is two leading bytes and one record of
    // 154.
    EXPECT_EQ(ReadFile(DataPath("Soups.idx")).size(), 128u);
    EXPECT_EQ(ReadFile(DataPath("category.idx")).size(), 2u + 154u);
}

TEST_F(StartupTest, CategoryWithoutRecipesOpensNoIndexFile) {
    Seed({{"Soups", {}}});
    // Its index may even be missing: a category with no recipes never opens it.
    std::filesystem::remove(DataPath("Soups.idx"));
    Start();
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_TRUE(ControlEnabled(IDC_ADD_RECIPE));
    EXPECT_FALSE(ControlEnabled(IDC_RECIPE_LIST));
}

TEST_F(StartupTest, ReselectingTheCurrentCategoryReloadsIt) {
    Seed({{"Soups", {{"Bean Soup", "beans\r\n", "Boil."}, {"Leek Soup", "leeks\r\n", "Simmer."}}}});
    Start();
    // The selection is moved off the first recipe so that a reload, which returns to it, can be
    // told from a call that does nothing.
    Win().RecipeListBox->SetSelIndex(1);
    Win().RecipeSelChange();
    EXPECT_STREQ(Store().CurrentRecipe->Rec.Title, "Leek Soup");
    Win().SelectCategory(0);
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Bean Soup", "Leek Soup"}));
    EXPECT_EQ(Win().RecipeListBox->GetSelIndex(), 0);
    EXPECT_STREQ(Store().CurrentRecipe->Rec.Title, "Bean Soup");
}

TEST_F(StartupTest, UnsortedIndexFromElsewhereKeepsNodesAndEntriesInStep) {
    Seed({{"Soups", {{"Apple", "a\r\n", "A."}, {"Zucchini", "z\r\n", "Z."}}}});
    // Swap the two records on disk, as a file written by other software might hold them.
    auto bytes = ReadFile(DataPath("Soups.idx"));
    // The file is two records of 128 bytes. Rotating by one record puts Zucchini first and leaves
    // both records whole.
    std::rotate(bytes.begin(), bytes.begin() + 128, bytes.end());
    std::filesystem::remove(DataPath("Soups.idx"));
    std::ofstream(DataPath("Soups.idx"), std::ios::binary).write(bytes.data(), bytes.size());
    Start();
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Apple", "Zucchini"}));
    // Sorted entries over nodes in file order would make entry 0, Apple, stand for the Zucchini
    // node.
    EXPECT_EQ(RecipeTitles(), RecipeEntries());
}

TEST_F(StartupTest, ExitWithoutChangesWritesNoFile) {
    Seed({{"Soups", {{"Bean Soup", "beans\r\n", "Boil."}}}});
    const auto before = std::filesystem::last_write_time(DataPath("category.idx"));
    const auto indexBefore = std::filesystem::last_write_time(DataPath("Soups.idx"));
    Start();
    // Armed after Start(), so that start-up does its own file work undisturbed.
    SetFaultPlan({FaultMode::FailFromThenOn, 1});  // any write would now fail and show up below
    // Failing operations are counted too, so an unchanged count proves that Exit did not even try
    // to write.
    long opsBefore = CountedOperations();
    Exit();
    EXPECT_EQ(CountedOperations(), opsBefore);
    ClearFaultPlan();
    EXPECT_EQ(std::filesystem::last_write_time(DataPath("category.idx")), before);
    EXPECT_EQ(std::filesystem::last_write_time(DataPath("Soups.idx")), indexBefore);
}

TEST_F(StartupTest, CloseBoxRunsTheShutdownSequence) {
    Seed({{"Soups", {{"Bean Soup", "beans\r\n", "Boil."}}}});
    Start();
    // A change in memory that only the shutdown sequence writes.
    Store().CurrentRecipe->Rec.Title[0] = 'X';
    Store().RecipesChanged = 1;
    Win().EvClose();
    EXPECT_FALSE(Win().IsWindow());
    auto bytes = ReadFile(DataPath("Soups.idx"));
    ASSERT_EQ(bytes.size(), 128u);
    // The title is the first field of the record, so its first letter is byte 0.
    EXPECT_EQ(bytes[0], 'X');
}

struct LocationCase {
    const char* workingDir;  // below the temporary root
    const char* startDir;
    // Tells whether a recipes folder is made below startDir, and so whether the data is expected
    // there or in startDir itself.
    bool hasRecipes;
};

TEST(StartLocationTest, StepsOutOfCompanionDirectories) {
    char pattern[] = "/tmp/zestory-loc-XXXXXX";
    const std::string root = ::mkdtemp(pattern);
    // The cases show the rule: a last folder name containing vinmora or platrix, in upper or lower
    // case, is left for its parent, but by one level only. So apps/vinmora/platrix gives
    // apps/vinmora, and the name myVinmoraStuff counts as a match.
    const LocationCase cases[] = {
        {"apps", "apps", true},
        {"apps/VINMORA", "apps", true},
        {"apps/platrix", "apps", true},
        {"apps/vinmora/platrix", "apps/vinmora", false},
        {"apps/myVinmoraStuff", "apps", true},
        {"plain", "plain", false},
    };
    for (const auto& c : cases) {
        std::filesystem::create_directories(root + "/" + c.workingDir);
        // The cases share one root, so apps/recipes from the first case is still there for the
        // fourth, which must not pick it up from two levels above.
        if (c.hasRecipes) std::filesystem::create_directories(root + "/" + c.startDir + "/recipes");
        StartLocation where = ChooseStartLocation(root + "/" + c.workingDir);
        EXPECT_EQ(where.StartDir, root + "/" + c.startDir) << c.workingDir;
        EXPECT_EQ(where.DataDir, c.hasRecipes ? root + "/" + c.startDir + "/recipes" : where.StartDir)
            << c.workingDir;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
