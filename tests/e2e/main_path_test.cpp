// The real program on a virtual screen, used from outside as a person uses it: keys and clicks go to
// its windows, found by their captions. One main path: a category and a recipe are added, viewed,
// searched, printed into text files, saved to another directory, deleted and loaded back, and after
// an exit and a new start everything is still there, on disk and in the program.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "platform/dialog_template.h"
#include "resources/ids.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/virtual_desktop.h"
#include "tests/store/store_image.h"

namespace {

constexpr const char* kMainCaption = "Zestory";
constexpr const char* kCategory = "Soups";
const Recipe kLeekSoup{"Leek Soup", "2 leeks\r\n1 potato", "Simmer gently."};
// What "Send Recipe to Text File" appends for it: the texts with the line ends of this system.
constexpr const char* kPrintout = "Leek Soup\n\n2 leeks\n1 potato\nSimmer gently.\n\n";
// Typed in lower case: the title search ignores the case of the letters.
constexpr const char* kSearchText = "leek";

// Where the main window draws two of its controls, in its client coordinates, and how far below the
// window's top the client area starts at 100 % (the height of the menu bar).
struct ClientRect {
    int x, y, cx, cy;
};
constexpr ClientRect kRecipeList{20, 184, 460, 144};
constexpr ClientRect kPrintRecipeButton{490, 303, 120, 22};
constexpr int kMenuBarHeight = 19;
constexpr int kFirstRowMiddle = 9;  // below the list's top edge
constexpr int kDoubleClick = 2;

constexpr std::chrono::milliseconds kExitTimeout{20000};

// The program's environment: this screen, Qt's X11 platform (the tests run under "offscreen"), a
// runtime directory of its own so that no other running copy is found, no scaling, and (in a
// sanitizer build) no leak reports for what the system libraries of X11 keep.
Environment ProgramEnvironment(const std::string& display, const std::string& runtimeDir) {
    const char* lsan = std::getenv("LSAN_OPTIONS");
    std::string leakOptions = std::string("LSAN_OPTIONS=suppressions=") + ZESTORY_E2E_LEAK_SUPPRESSIONS;
    if (lsan != nullptr && *lsan != '\0') leakOptions += std::string(":") + lsan;
    return EnvironmentWith({"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM",
                            "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                            "SESSION_MANAGER", "LSAN_OPTIONS"},
                           {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtimeDir,
                            leakOptions});
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The store in `dir` read back through the store's own code; broken rules are reported as failures.
StoreImage StoreIn(const std::string& dir) {
    std::vector<std::string> problems;
    StoreImage image = ReopenStore(dir, problems);
    ResetStore();
    for (const std::string& p : problems) ADD_FAILURE() << dir << ": " << p;
    return image;
}

// A control of a dialog template, where the dialog window shows it: dialog units scale to pixels in
// the same proportion as the whole dialog, whatever the font's metrics.
struct Point {
    int x, y;
};
bool ControlCentre(const char* templateName, int controlId, WindowSize size, Point& at) {
    const DialogTemplate* t = FindDialogTemplate(templateName);
    if (t == nullptr) return false;
    for (const ControlTemplate& c : t->Controls) {
        if (c.Id != controlId) continue;
        at.x = (2 * c.X + c.Cx) * size.width / (2 * t->Cx);
        at.y = (2 * c.Y + c.Cy) * size.height / (2 * t->Cy);
        return true;
    }
    return false;
}

class MainPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zestory-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        work_ = root_ + "/work";
        data_ = work_ + "/recipes";
        export_ = root_ + "/export/";
        runtime_ = root_ + "/runtime";
        std::filesystem::create_directories(data_);
        std::filesystem::create_directories(export_);
        std::filesystem::create_directories(runtime_);
        chmod(runtime_.c_str(), S_IRWXU);
        // Typed into a path field, which holds at most this many characters.
        ASSERT_LT(export_.size(), kNameFieldSize) << export_;
        std::string error;
        ASSERT_TRUE(screen_.Start(root_ + "/xvfb.log", error)) << error;
        desktop_ = std::make_unique<Desktop>(screen_.Display());
    }

    void TearDown() override {
        program_.Stop();
        screen_.Stop();
        if (HasFailure()) {
            std::cout << "Program output:\n" << ReadText(root_ + "/zestory.log") << "Xvfb output:\n"
                      << ReadText(root_ + "/xvfb.log") << "Files kept in " << root_ << "\n";
            return;
        }
        std::filesystem::remove_all(root_);
    }

    void StartProgram() {
        ASSERT_TRUE(program_.Start({ZESTORY_BINARY}, ProgramEnvironment(screen_.Display(), runtime_), work_,
                                   root_ + "/zestory.log"));
        main_ = desktop_->WaitForWindow(kMainCaption);
        ASSERT_FALSE(main_.empty()) << "the main window did not appear";
    }

    void ExitProgram() {
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+x"}));  // "E&xit"
        int exitCode = -1;
        ASSERT_TRUE(program_.WaitForExit(kExitTimeout, exitCode)) << "still running; visible: " << Visible();
        EXPECT_EQ(exitCode, 0);
    }

    std::string Visible() const { return desktop_->VisibleCaptions(); }

    // Keys for the main window, which gets the focus back first: without a window manager nobody
    // gives it back when a dialog closes.
    void OnMainWindow(std::initializer_list<std::string> keys) {
        ASSERT_TRUE(desktop_->Focus(main_));
        ASSERT_TRUE(desktop_->Keys(keys));
    }

    // Waits for the window with this caption and gives it the focus.
    void Await(const std::string& caption, std::string& window) {
        window = desktop_->WaitForWindow(caption);
        ASSERT_FALSE(window.empty()) << "\"" << caption << "\" did not open; visible: " << Visible();
        ASSERT_TRUE(desktop_->Focus(window)) << caption;
    }

    void AwaitClosed(const std::string& window, const std::string& caption) {
        ASSERT_TRUE(desktop_->WaitUntilGone(window)) << "\"" << caption << "\" stayed open; visible: " << Visible();
    }

    void Click(const std::string& window, const char* templateName, int controlId) {
        Point at{};
        ASSERT_TRUE(ControlCentre(templateName, controlId, desktop_->Size(window), at))
            << templateName << " " << controlId;
        ASSERT_TRUE(desktop_->Click(window, at.x, at.y));
    }

    void ClickMainWindow(const ClientRect& r, int yInside, int count) {
        ASSERT_TRUE(desktop_->Click(main_, r.x + r.cx / 2, kMenuBarHeight + r.y + yInside, count));
    }

    // Multi-line text is typed line by line with Enter between the lines.
    void TypeLines(const std::string& text) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find("\r\n", start);
            ASSERT_TRUE(desktop_->Type(text.substr(start, end - start)));
            if (end == std::string::npos) return;
            ASSERT_TRUE(desktop_->Keys({"Return"}));
            start = end + 2;
        }
    }

    // Closes the message box with this caption with its default button.
    void Acknowledge(const std::string& caption) {
        std::string box;
        ASSERT_NO_FATAL_FAILURE(Await(caption, box));
        ASSERT_TRUE(desktop_->Keys({"Return"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(box, caption));
    }

    void AddCategory(const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+a"}));  // "&Add Category"
        std::string dialog;
        ASSERT_NO_FATAL_FAILURE(Await("Add Category", dialog));
        ASSERT_TRUE(desktop_->Type(name));
        ASSERT_TRUE(desktop_->Keys({"Return"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(dialog, "Add Category"));
    }

    void AddRecipe(const Recipe& recipe) {
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+i"}));  // "Add Rec&ipe"
        std::string editor;
        ASSERT_NO_FATAL_FAILURE(Await("Add Recipe", editor));
        // The title has the focus; Tab leads on to the ingredients and the directions.
        ASSERT_TRUE(desktop_->Type(recipe.title));
        ASSERT_TRUE(desktop_->Keys({"Tab"}));
        ASSERT_NO_FATAL_FAILURE(TypeLines(recipe.ingredients));
        ASSERT_TRUE(desktop_->Keys({"Tab"}));
        ASSERT_NO_FATAL_FAILURE(TypeLines(recipe.directions));
        // Enter is a new line in the texts; back in the title it presses OK.
        ASSERT_TRUE(desktop_->Keys({"shift+Tab", "shift+Tab", "Return"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(editor, "Add Recipe"));
    }

    // In the print dialog just opened: "Send Recipe to Text File", the file name, OK, and the notice.
    void PrintToTextFile(const std::string& fileName) {
        std::string dialog;
        ASSERT_NO_FATAL_FAILURE(Await("Print Recipe", dialog));
        // The printer's radio button has the focus; the arrow key moves on to the text file's and checks it.
        ASSERT_TRUE(desktop_->Keys({"Down", "Tab"}));
        ASSERT_TRUE(desktop_->Type(fileName));
        ASSERT_TRUE(desktop_->Keys({"Return"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(dialog, "Print Recipe"));
        ASSERT_NO_FATAL_FAILURE(Acknowledge("Information"));
    }

    // In a dialog with a multiple-choice list of categories: "Select All", then OK, both by mouse.
    void SelectAllAndOk(const std::string& dialog, const char* templateName, int selectAllId) {
        ASSERT_NO_FATAL_FAILURE(Click(dialog, templateName, selectAllId));
        ASSERT_NO_FATAL_FAILURE(Click(dialog, templateName, IDOK));
    }

    ChildProcess program_;
    VirtualScreen screen_;
    std::unique_ptr<Desktop> desktop_;
    std::string main_;
    std::string root_, work_, data_, export_, runtime_;
};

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
        EXPECT_EQ(ReadText(data_ + "/viewed.txt"), kPrintout);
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
        EXPECT_EQ(ReadText(data_ + "/found.txt"), kPrintout);
    }
    {
        SCOPED_TRACE("Print Recipe button");
        ASSERT_TRUE(desktop_->Focus(main_));
        ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kPrintRecipeButton, kPrintRecipeButton.cy / 2, 1));
        ASSERT_NO_FATAL_FAILURE(PrintToTextFile("printed.txt"));
        EXPECT_EQ(ReadText(data_ + "/printed.txt"), kPrintout);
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
        EXPECT_EQ(ReadText(data_ + "/loaded.txt"), kPrintout);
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
        EXPECT_EQ(ReadText(data_ + "/restarted.txt"), kPrintout);
        ASSERT_NO_FATAL_FAILURE(ExitProgram());
        EXPECT_EQ(StoreIn(data_), expected) << "after the second exit";
    }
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

// Without the virtual screen or the input tool the test cannot run: it reports itself skipped.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (FindInPath(tool).empty()) {
                std::cout << "Skipped: the end-to-end test needs " << tool
                          << " (Debian packages xvfb and xdotool; scripts/install-deps.sh installs them)\n";
                return ZESTORY_E2E_SKIP_CODE;
            }
        }
    }
    return RUN_ALL_TESTS();
}
