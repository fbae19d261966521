// SPDX-License-Identifier: MIT
// The real program on a virtual screen, used from outside as a person uses it: keys and clicks go to
// its windows, found by their captions. One main path: a category and a recipe are added, viewed,
// searched, printed into text files, saved to another directory, deleted and loaded back, and after
// an exit and a new start everything is still there, on disk and in the program.
#include "tests/e2e/program_fixture.h"

namespace {
constexpr const char* kCategory = "Soups";
const Recipe kLeekSoup{"Leek Soup", "2 leeks\r\n1 potato", "Simmer gently."};
// What "Send Recipe to Text File" appends for it: the texts with the line ends of this system.
constexpr const char* kPrintout = "Leek Soup\n\n2 leeks\n1 potato\nSimmer gently.\n\n";
// Typed in lower case: the title search ignores the case of the letters.
constexpr const char* kSearchText = "leek";


using MainPathTest = ProgramOnScreen;

TEST_F(MainPathTest, RecipeAddedViewedSearchedPrintedMovedAndFoundAfterRestart) {
    const StoreImage expected = {{kCategory, {kLeekSoup}}};
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    ASSERT_NO_FATAL_FAILURE(AddCategory(kCategory));
    ASSERT_NO_FATAL_FAILURE(AddRecipe(kLeekSoup));

    {
        SCOPED_TRACE("view by double-click, print from the view");
        ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kRecipeList, kFirstRowMiddle, kDoubleClick));
        std::string view;
        ASSERT_NO_FATAL_FAILURE(Await("View Recipe", view));
        // The program answers one thing at a time: with the view open, the add has ended.
        EXPECT_EQ(StoreIn(data_), expected) << "after the add, before any exit";
        ASSERT_TRUE(desktop_->Keys({"alt+p"}));  // "&Print"
        ASSERT_NO_FATAL_FAILURE(PrintToTextFile("viewed.txt"));
        ASSERT_TRUE(desktop_->Focus(view));
        ASSERT_TRUE(desktop_->Keys({"Escape"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(view, "View Recipe"));
        EXPECT_EQ(ReadText(home_ + "/viewed.txt"), kPrintout);
    }
    {
        SCOPED_TRACE("title search, print the hit from the results");
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+s", "t"}));  // "&Search" > "Recipe &Title"
        std::string search;
        ASSERT_NO_FATAL_FAILURE(Await("Search Recipe Title", search));
        ASSERT_TRUE(desktop_->Type(kSearchText));
        ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(search, "SEARCH_D", IDC_SEARCH_SELECT_ALL));
        std::string results;
        ASSERT_NO_FATAL_FAILURE(Await("Search Results of Recipe Title", results));
        ASSERT_TRUE(desktop_->Keys({"alt+p"}));  // "&Print" prints the selected hit
        ASSERT_NO_FATAL_FAILURE(PrintToTextFile("found.txt"));
        ASSERT_TRUE(desktop_->Focus(results));
        ASSERT_TRUE(desktop_->Keys({"Escape"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(results, "Search Results of Recipe Title"));
        EXPECT_EQ(ReadText(home_ + "/found.txt"), kPrintout);
    }
    {
        SCOPED_TRACE("Print Recipe button");
        ASSERT_TRUE(desktop_->Focus(main_));
        ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kPrintRecipeButton, kPrintRecipeButton.cy / 2, 1));
        ASSERT_NO_FATAL_FAILURE(PrintToTextFile("printed.txt"));
        EXPECT_EQ(ReadText(home_ + "/printed.txt"), kPrintout);
    }
    {
        SCOPED_TRACE("save the category to another directory");
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "s"}));  // "&File" > "&Save Category"
        std::string save;
        ASSERT_NO_FATAL_FAILURE(Await("Save Category", save));
        // The offered "A:\" is selected, so typing replaces it.
        ASSERT_TRUE(desktop_->Type(export_));
        ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(save, "SAVECAT_D", IDC_SAVECAT_SELECT_ALL));
        ASSERT_NO_FATAL_FAILURE(Acknowledge("Information"));  // "Categories have been Saved"
        EXPECT_EQ(StoreIn(export_), expected) << "the saved copy";
    }
    {
        SCOPED_TRACE("delete the category");
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+d"}));  // "&Delete Category"
        std::string warning;
        ASSERT_NO_FATAL_FAILURE(Await("Warning", warning));
        ASSERT_TRUE(desktop_->Keys({"y"}));  // "&Yes"
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(warning, "Warning"));
    }
    {
        SCOPED_TRACE("load the category back");
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "l"}));  // "&File" > "&Load Category"
        std::string source;
        ASSERT_NO_FATAL_FAILURE(Await("Load Category Source", source));
        EXPECT_EQ(StoreIn(data_), StoreImage{}) << "after the delete";
        ASSERT_TRUE(desktop_->Type(export_));
        ASSERT_TRUE(desktop_->Keys({"Return"}));
        std::string selection;
        ASSERT_NO_FATAL_FAILURE(Await("Load Category Selection", selection));
        ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(selection, "LOADCATLIST_D", IDC_LOADCAT_SELECT_ALL));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(selection, "Load Category Selection"));
        // The loaded category is selected with its recipe, which prints as before.
        ASSERT_TRUE(desktop_->Focus(main_));
        ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kPrintRecipeButton, kPrintRecipeButton.cy / 2, 1));
        ASSERT_NO_FATAL_FAILURE(PrintToTextFile("loaded.txt"));
        EXPECT_EQ(ReadText(home_ + "/loaded.txt"), kPrintout);
        EXPECT_EQ(StoreIn(data_), expected) << "after the load, before any exit";
    }
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    EXPECT_EQ(StoreIn(data_), expected) << "after the exit";

    {
        SCOPED_TRACE("a new start finds the recipe");
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(desktop_->Focus(main_));
        ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kPrintRecipeButton, kPrintRecipeButton.cy / 2, 1));
        ASSERT_NO_FATAL_FAILURE(PrintToTextFile("restarted.txt"));
        EXPECT_EQ(ReadText(home_ + "/restarted.txt"), kPrintout);
        ASSERT_NO_FATAL_FAILURE(ExitProgram());
        EXPECT_EQ(StoreIn(data_), expected) << "after the second exit";
    }
}

// A Meal-Master file of two recipes loaded in Add Recipe: the choice, worked with the keyboard,
// fills the editor with the second, which OK stores as the import would store it.
TEST_F(MainPathTest, ARecipeChosenFromAMealMasterFileIsAddedThroughTheEditor) {
    WriteStoreFiles(data_, {{kCategory, {kLeekSoup}}});
    std::ofstream(export_ + "two.mmf", std::ios::binary)
        << "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Pea Soup\r\n\r\n"
           "      1 lb peas\r\n\r\n  Simmer long.\r\nMMMMM\r\n\r\n"
           "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Bean Soup\r\n\r\n"
           "      2 c  beans\r\n      1    onion\r\n\r\n  Soak overnight.\r\nMMMMM\r\n";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+i"}));  // "Add Rec&ipe"
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(Await("Add Recipe", editor));
    ASSERT_TRUE(desktop_->Keys({"alt+l"}));  // "&Load Recipe From Text File"
    std::string source;
    ASSERT_NO_FATAL_FAILURE(Await("Load Recipe Source", source));
    ASSERT_TRUE(desktop_->Type(export_ + "two.mmf"));
    ASSERT_TRUE(desktop_->Keys({"Return"}));
    std::string choice;
    ASSERT_NO_FATAL_FAILURE(Await("Select Recipe from File", choice));
    ASSERT_TRUE(desktop_->Keys({"Down", "Return"}));
    ASSERT_NO_FATAL_FAILURE(AwaitClosed(choice, "Select Recipe from File"));
    ASSERT_TRUE(desktop_->Focus(editor));
    ASSERT_NO_FATAL_FAILURE(Click(editor, "EDITRECIPE_D", IDOK));
    ASSERT_NO_FATAL_FAILURE(AwaitClosed(editor, "Add Recipe"));
    const Recipe bean{"Bean Soup", "2 c beans\r\n1 onion", "Soak overnight."};
    EXPECT_EQ(StoreIn(data_), (StoreImage{{kCategory, {bean, kLeekSoup}}})) << "before any exit";
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    EXPECT_EQ(StoreIn(data_), (StoreImage{{kCategory, {bean, kLeekSoup}}}));
}

// Another installation's compaction cut short between deleting Soups.rcp and renaming Soups.tmp, whose
// copy does not hold the last recipe whole: the start names Soups and keeps both files; Soups cannot
// be opened, and afterwards Pies, which reads fine, allows adding a recipe again.
TEST_F(MainPathTest, ACategoryLeftByAnotherInstallationsCrashIsNamedAndKeptWhileTheOthersWork) {
    const Recipe applePie{"Apple Pie", "4 apples\r\n", "Bake."};
    WriteStoreFiles(data_, {{"Pies", {applePie}}, {kCategory, {kLeekSoup}}});
    const Bytes index = ReadFileBytes(data_ + "/Soups.idx");
    Bytes copy = ReadFileBytes(data_ + "/Soups.rcp");
    copy.pop_back();
    std::filesystem::remove(data_ + "/Soups.rcp");
    WriteFileBytes(data_ + "/Soups.tmp", copy);

    ASSERT_TRUE(program_.Start({ZESTORY_BINARY}, ProgramEnvironment(screen_.Display(), runtime_), work_,
                               root_ + "/zestory.log"));
    ASSERT_NO_FATAL_FAILURE(Acknowledge("Error"));  // the start names the category it cannot open
    main_ = desktop_->WaitForWindow(kMainCaption);
    ASSERT_FALSE(main_.empty()) << "the main window did not appear";

    constexpr ClientRect kCategoryList{20, 36, 460, 112};
    ASSERT_TRUE(desktop_->Focus(main_));
    ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kCategoryList, kFirstRowMiddle, 1));  // Pies, as selected
    ASSERT_TRUE(desktop_->Keys({"Down"}));                                        // Soups
    ASSERT_NO_FATAL_FAILURE(Acknowledge("Error"));  // "Unable to open Recipe Index File"
    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"Up"}));  // back to Pies
    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+i"}));  // "Add Rec&ipe"
    std::string editor;
    ASSERT_NO_FATAL_FAILURE(Await("Add Recipe", editor));
    ASSERT_TRUE(desktop_->Keys({"Escape"}));
    ASSERT_NO_FATAL_FAILURE(AwaitClosed(editor, "Add Recipe"));
    ASSERT_NO_FATAL_FAILURE(ExitProgram());

    EXPECT_FALSE(std::filesystem::exists(data_ + "/Soups.rcp"));
    EXPECT_EQ(ReadFileBytes(data_ + "/Soups.tmp"), copy);
    EXPECT_EQ(ReadFileBytes(data_ + "/Soups.idx"), index);
}

// A pipe in place of a data file: View Recipe and Save Category say so at once instead of waiting for
// a writer, and Exit still ends the program.
TEST_F(MainPathTest, APipeInPlaceOfADataFileNeverLeavesTheProgramWaiting) {
    WriteStoreFiles(data_, {{kCategory, {kLeekSoup}}});
    std::filesystem::remove(data_ + "/Soups.rcp");
    ASSERT_EQ(mkfifo((data_ + "/Soups.rcp").c_str(), 0600), 0);
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+v"}));  // "&View Recipe"
    ASSERT_NO_FATAL_FAILURE(Acknowledge("Error"));    // the data file cannot be read
    std::string view;
    ASSERT_NO_FATAL_FAILURE(Await("View Recipe", view));
    ASSERT_TRUE(desktop_->Keys({"Escape"}));
    ASSERT_NO_FATAL_FAILURE(AwaitClosed(view, "View Recipe"));

    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "s"}));  // "&File" > "&Save Category"
    std::string save;
    ASSERT_NO_FATAL_FAILURE(Await("Save Category", save));
    ASSERT_TRUE(desktop_->Type(export_));
    ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(save, "SAVECAT_D", IDC_SAVECAT_SELECT_ALL));
    ASSERT_NO_FATAL_FAILURE(Acknowledge("Error"));  // "Unable to Copy Data File", naming the pipe
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    EXPECT_FALSE(std::filesystem::exists(export_ + "Soups.idx"));
}

}  // namespace

