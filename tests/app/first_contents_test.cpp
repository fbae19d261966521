// SPDX-License-Identifier: MIT
// A new collection's first start, told by the desktop's launcher: one question over the empty window,
// answered with the sample collection, the import, or nothing; a start in a directory asks nothing.
#include <QCoreApplication>
#include <QDir>
#include <filesystem>
#include <map>

#include "app/zestory_app.h"
#include "platform/top_level.h"
#include "tests/support/main_window_fixture.h"
#include "tools/sample_recipes.h"
#include "tools/sample_store.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kOfferText =
    "Your recipe collection is new and still empty. How would you like to begin?\n\n"
    "Sample Recipes puts in a sample collection (5 categories, 22 recipes) to try Zestory with; you can "
    "delete them at any time.\n"
    "Import Recipes brings in the recipes of other recipe programs' files (Meal-Master, MasterCook, saved "
    "recipe web pages).\n"
    "Start Empty begins with no recipes.\n\n"
    "This question is asked only this once.";

// The main window with the import's command bound, so that the test sees it dispatched (its handler
// is the import's own, in its folder).
class WindowThatCountsImports : public TZestoryWin {
public:
    WindowThatCountsImports() : TZestoryWin(nullptr, "Zestory") {}
    const TResponseTable& GetResponseTable() const override {
        static const TResponseEntry entries[] = {EvCommand(CM_IMPORT_RECIPES, &WindowThatCountsImports::CmImport)};
        static const TResponseTable table(&TZestoryWin::GetResponseTable(), entries);
        return table;
    }
    void CmImport() { ++Imports; }
    int Imports = 0;
};

using Files = std::map<std::string, std::vector<char>>;

class FirstContentsTest : public MainWindowTest {
protected:
    // Starts as the launcher starts a collection it has just made, and lets the window show.
    WindowThatCountsImports& StartNew(bool isNew = true) {
        auto window = std::make_unique<WindowThatCountsImports>();
        window->SetNewCollection(isNew);
        WindowThatCountsImports* win = window.get();
        StartWindow(std::move(window), StartDir());
        QCoreApplication::processEvents();
        return *win;
    }
    void ExpectOffer(int answer) { script.ExpectMessage(kOfferText, "Welcome to Zestory", MB_ICONQUESTION, answer); }

    Files FilesIn(const std::string& dir) const {
        Files files;
        for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = ReadFile(entry.path().string());
        return files;
    }
    const std::vector<char> kEmptyIndex{0, 0};
};

TEST_F(FirstContentsTest, TheSampleCollectionGoesInAndTheListsShowIt) {
    ExpectOffer(IDYES);
    WindowThatCountsImports& win = StartNew();
    ASSERT_EQ(script.Messages().size(), 1u);
    const ShownMessage& offer = script.Messages()[0];
    EXPECT_EQ(offer.Owner, &win);
    EXPECT_EQ(offer.Buttons(), static_cast<unsigned>(MB_YESNOCANCEL));
    EXPECT_EQ(offer.ButtonTexts, (std::vector<std::string>{"&Sample Recipes", "&Import Recipes...", "Start &Empty"}));
    EXPECT_EQ(offer.Detail, "The collection is kept in " + DataDir() + ".");

    // The lists show the collection as a start over it would, and every control is on.
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Breads", "Desserts", "Main Dishes", "Salads",
                                                           "Soups"}));
    EXPECT_EQ(CategoryNames(), CategoryEntries());
    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), 0);
    EXPECT_FALSE(RecipeEntries().empty());
    EXPECT_EQ(Win().RecipeListBox->GetSelIndex(), 0);
    for (int id : {IDC_CATEGORY_LIST, IDC_DELETE_CATEGORY, IDC_EDIT_CATEGORY, IDC_RECIPE_LIST, IDC_VIEW_RECIPE,
                   IDC_ADD_RECIPE, IDC_DELETE_RECIPE, IDC_EDIT_RECIPE, IDC_COPY_RECIPE, IDC_PRINT_RECIPE})
        EXPECT_TRUE(ControlEnabled(id)) << id;
    EXPECT_TRUE(MenuEnabled(CM_SEARCH_TITLE));
    EXPECT_TRUE(Win().CategoryListBox->HasFocus());
    EXPECT_EQ(win.Imports, 0);

    // The files are the sample collection's, byte for byte as `make run` writes it.
    const std::string reference = StartDir() + "/reference";
    std::string error;
    ASSERT_EQ(WriteSampleStore(reference, SampleCollection(), &error), SampleStoreResult::Written) << error;
    EXPECT_EQ(FilesIn(DataDir()), FilesIn(reference));

    // A later start asks nothing and shows the same.
    const std::vector<std::string> shown = CategoryEntries();
    Exit();
    StartNew(false);
    EXPECT_EQ(CategoryEntries(), shown);
    EXPECT_EQ(script.Messages().size(), 1u);
}

TEST_F(FirstContentsTest, ImportRecipesDispatchesTheImportAndStartEmptyChangesNothing) {
    struct Case {
        const char* name;
        int answer;
        int imports;
    };
    for (const Case& c : {Case{"Import Recipes", IDNO, 1}, Case{"Start Empty", IDCANCEL, 0}}) {
        SCOPED_TRACE(c.name);
        ExpectOffer(c.answer);
        WindowThatCountsImports& win = StartNew();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(win.Imports, c.imports);
        EXPECT_TRUE(CategoryEntries().empty());
        EXPECT_EQ(ReadFile(DataPath("category.idx")), kEmptyIndex);
        EXPECT_EQ(FilesIn(DataDir()).size(), 1u);
        EXPECT_TRUE(Win().AddCategoryButton->HasFocus());
        Exit();
    }
}

// Started in a directory (no word from the launcher), or over a collection that has categories, the
// start-up is the old one exactly: no question.
TEST_F(FirstContentsTest, NoQuestionWithoutTheLaunchersWordOrOverACollectionWithCategories) {
    StartNew(false);
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(ReadFile(DataPath("category.idx")), kEmptyIndex);
    EXPECT_TRUE(Win().AddCategoryButton->HasFocus());
    Exit();
    Seed({{"Soups", {}}});
    WindowThatCountsImports& win = StartNew(true);
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(CategoryEntries(), std::vector<std::string>{"Soups"});
    EXPECT_EQ(win.Imports, 0);
}

// The application object hands the launcher's word to its main window, and without it there is none.
TEST_F(FirstContentsTest, TheApplicationPassesTheLaunchersWordToItsWindow) {
    for (const bool isNew : {false, true}) {
        SCOPED_TRACE(isNew ? "new collection" : "no word");
        int argc = 1;
        char name[] = "zestory";
        char* argv[] = {name, nullptr};
        TZestoryApp app(argc, argv);
        if (isNew) {
            app.SetNewCollection(true);
            ExpectOffer(IDCANCEL);
        }
        ResetStore();
        QDir::setCurrent(QString::fromStdString(StartDir()));
        app.InitMainWindow();
        ASSERT_TRUE(app.GetMainWindow()->Create());
        QCoreApplication::processEvents();
        EXPECT_EQ(script.Messages().size(), isNew ? 1u : 0u);
        app.GetZestoryWin()->CmExit();
    }
}

// A shutdown asked for before the question comes (a signal at start) leaves it unasked and writes
// nothing. (One while it is open answers it as Start Empty: the end-to-end test sends that signal.)
TEST_F(FirstContentsTest, AShutdownBeforeTheQuestionLeavesItUnaskedAndWritesNothing) {
    auto window = std::make_unique<WindowThatCountsImports>();
    window->SetNewCollection(true);
    WindowThatCountsImports* win = window.get();
    StartWindow(std::move(window), StartDir());
    bool atTopLevel = false;
    RequestShutdown([&] { atTopLevel = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(script.Messages().empty());
    win->OfferFirstContents();
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(win->Imports, 0);
    EXPECT_EQ(FilesIn(DataDir()).size(), 1u);
    ResetShutdownRequest();
}

// A sample that cannot be written is said, the collection stays empty and whole, and the window with it.
TEST_F(FirstContentsTest, ASampleThatCannotBeWrittenIsSaidAndLeavesTheCollectionEmpty) {
    ExpectOffer(IDYES);
    script.ExpectMessage("Unable to put in the sample recipes.", "Error", MB_ICONSTOP);
    auto window = std::make_unique<WindowThatCountsImports>();
    window->SetNewCollection(true);
    StartWindow(std::move(window), StartDir());
    // From the question on, the disk is full.
    SetFaultPlan({FaultMode::DiskFull, 1});
    QCoreApplication::processEvents();
    ClearFaultPlan();
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(script.Messages()[1].Detail, "cannot create " + DataDir() + "/Breads.idx.");
    EXPECT_TRUE(CategoryEntries().empty());
    EXPECT_EQ(Store().CategoryCount, 0);
    EXPECT_EQ(FilesIn(DataDir()).size(), 1u);
    EXPECT_EQ(ReadFile(DataPath("category.idx")), kEmptyIndex);
    EXPECT_TRUE(ControlEnabled(IDC_ADD_CATEGORY));
    EXPECT_FALSE(ControlEnabled(IDC_CATEGORY_LIST));
}

}  // namespace
