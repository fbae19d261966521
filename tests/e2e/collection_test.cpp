// SPDX-License-Identifier: MIT
// Import Recipes and Export Recipes in the real program, used from outside: the menu and the
// desktop's own file dialog, files dropped from another program's window, the report and its
// rejects file held against zestory-cli's, Cancel, input to the main window and a signal while the
// import runs, and the CLI refused meanwhile.
#include <signal.h>

#include <filesystem>

#include "tests/e2e/program_fixture.h"

namespace {

std::string MealMaster(const std::string& title, const std::string& category, const std::string& ingredients) {
    return "MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n\r\n      Title: " + title + "\r\n Categories: " + category +
           "\r\n   Servings: 4\r\n\r\n" + ingredients + "\r\n  Mix and bake.\r\nMMMMM\r\n\r\n";
}

const Recipe kApple{"Apple Cake", "1 apple", "Bake."};

class CollectionTest : public ProgramOnScreen {
protected:
    std::string In(const std::string& name) const { return root_ + "/in/" + name; }
    void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileBytes(path, BytesOf(bytes));
    }

    // Files the import reads slowly: each open of a path under "in/slow" waits.
    Environment SlowInput(const char* ms) const {
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::string asanOptions = "ASAN_OPTIONS=verify_asan_link_order=0";
        if (asan != nullptr && *asan != '\0') asanOptions += std::string(":") + asan;
        return {"LD_PRELOAD=" ZESTORY_E2E_STALL_LIBRARY, "ZESTORY_TEST_STALL_PATH=/in/slow/",
                std::string("ZESTORY_TEST_STALL_MS=") + ms, asanOptions};
    }
    // Twelve files of one category each: the import takes a while, and ends category by category.
    void WriteSlowFiles() {
        for (int i = 0; i < 12; ++i) {
            const std::string n = std::to_string(10 + i);
            Write(In("slow/f" + n + ".mmf"), MealMaster("Cake " + n, "Cat" + n, "      1    Egg\r\n"));
        }
    }

    // The first `count` of them as the file dialog takes several names.
    static std::string SlowNames(int count) {
        std::string names;
        for (int i = 0; i < count; ++i) names += "\"f" + std::to_string(10 + i) + ".mmf\" ";
        return names;
    }

    // The desktop's file dialog: the folder typed first, then the names, quoted.
    void ChooseInFileDialog(const std::string& caption, const std::string& folder, const std::string& names) {
        std::string dialog;
        ASSERT_NO_FATAL_FAILURE(Await(caption, dialog));
        // A busy X server may deliver the names before the dialog has moved into the folder, which
        // clears them: the dialog then stays, and the whole entry is made again.
        for (int attempt = 0; attempt < 4; ++attempt) {
            ASSERT_TRUE(desktop_->Focus(dialog));
            ASSERT_TRUE(desktop_->Keys({"ctrl+a"}));
            ASSERT_TRUE(desktop_->Type(folder + "/"));
            ASSERT_TRUE(desktop_->Keys({"Return"}));
            ASSERT_TRUE(desktop_->Keys({"ctrl+a"}));
            ASSERT_TRUE(desktop_->Type(names));
            ASSERT_TRUE(desktop_->Keys({"Return"}));
            if (desktop_->WaitUntilGone(dialog, std::chrono::seconds(4))) return;
        }
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(dialog, caption));
    }

    // The found files dialog, confirmed with its default button.
    void ConfirmFound() {
        std::string found;
        ASSERT_NO_FATAL_FAILURE(Await("Import Recipes", found));
        ASSERT_TRUE(desktop_->Keys({"Return"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(found, "Import Recipes"));
    }

    void CloseReport() {
        std::string report;
        ASSERT_NO_FATAL_FAILURE(Await("Import Report", report));
        ASSERT_TRUE(desktop_->Keys({"Return"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(report, "Import Report"));
    }

    int Cli(const std::string& args) const {
        const std::string command = std::string(ZESTORY_CLI) + " " + args + " >>'" + root_ + "/cli.log' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Each category of the slow files either whole (its one recipe) or not there.
    void ExpectWholeCategories(const StoreImage& store, std::size_t& imported) {
        imported = 0;
        for (const CategoryImage& c : store) {
            if (c.name == "Cakes") continue;
            ++imported;
            ASSERT_EQ(c.recipes.size(), 1u) << c.name;
            EXPECT_EQ(c.recipes[0].title, "Cake " + c.name.substr(3)) << c.name;
        }
    }
};

TEST_F(CollectionTest, ImportFromTheMenuWithReportAndRejectsAsTheCliWritesThem) {
    WriteStoreFiles(data_, {{"Cakes", {kApple}}});
    Write(In("mixed.mmf"), MealMaster("Plum Cake", "Cakes", "      6    Plums\r\n") +
                               MealMaster("Empty Pie", "Cakes", "") + MealMaster("Leek Soup", "Soups", "      2    Leeks\r\n"));
    Write(In("notes.txt"), "a shopping list\n");
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "i"}));  // "&File" > "&Import Recipes..."
    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog("Choose Recipe Files", root_ + "/in", "\"mixed.mmf\" \"notes.txt\""));
    ASSERT_NO_FATAL_FAILURE(ConfirmFound());

    std::string report;
    ASSERT_NO_FATAL_FAILURE(Await("Import Report", report));
    ASSERT_TRUE(desktop_->Keys({"alt+r"}));  // "Save &Rejected..."
    std::string save;
    ASSERT_NO_FATAL_FAILURE(Await("Save Rejected Recipes", save));
    ASSERT_TRUE(desktop_->Keys({"ctrl+a"}));
    ASSERT_TRUE(desktop_->Type(root_ + "/rejected.txt"));
    ASSERT_TRUE(desktop_->Keys({"Return"}));
    ASSERT_NO_FATAL_FAILURE(Acknowledge("Information"));
    ASSERT_TRUE(desktop_->Focus(report));
    ASSERT_TRUE(desktop_->Keys({"Return"}));
    ASSERT_NO_FATAL_FAILURE(AwaitClosed(report, "Import Report"));

    // While the window holds the store, the CLI refuses it.
    EXPECT_EQ(Cli("-C '" + data_ + "' import '" + In("mixed.mmf") + "'"), 2);
    ASSERT_NO_FATAL_FAILURE(ExitProgram());

    const StoreImage store = StoreIn(data_);
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store[0].name, "Cakes");
    ASSERT_EQ(store[0].recipes.size(), 2u);
    EXPECT_EQ(store[0].recipes[1].title, "Plum Cake");
    EXPECT_EQ(store[1].name, "Soups");

    // The same import by the CLI into the same store as it was: the same rejects, byte for byte.
    const std::string cliStore = root_ + "/cli-store";
    std::filesystem::create_directories(cliStore);
    WriteStoreFiles(cliStore, {{"Cakes", {kApple}}});
    EXPECT_EQ(Cli("-C '" + cliStore + "' import --rejects '" + root_ + "/cli-rejected.txt' '" + In("mixed.mmf") +
                  "' '" + In("notes.txt") + "'"),
              1);
    EXPECT_EQ(ReadText(root_ + "/rejected.txt"), ReadText(root_ + "/cli-rejected.txt"));
    EXPECT_FALSE(ReadText(root_ + "/rejected.txt").empty());
    EXPECT_EQ(StoreIn(cliStore), store);
}

TEST_F(CollectionTest, FilesDroppedFromAnotherWindowAreImported) {
    WriteStoreFiles(data_, {{"Cakes", {kApple}}});
    Write(In("drop/a.mmf"), MealMaster("Plum Cake", "Cakes", "      6    Plums\r\n"));
    Write(In("drop/more/b.mmf"), MealMaster("Leek Soup", "Soups", "      2    Leeks\r\n"));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ChildProcess source;
    ASSERT_TRUE(source.Start({ZESTORY_E2E_DRAG_SOURCE, In("drop/a.mmf"), In("drop/more")},
                             ProgramEnvironment(screen_.Display(), runtime_), root_, root_ + "/drag.log"));
    const std::string from = desktop_->WaitForWindow("Drag Source");
    ASSERT_FALSE(from.empty()) << "no drag source; visible: " << Visible();
    // Onto the recipe list (a list takes no drop itself: the window does), clear of the drag source.
    ASSERT_TRUE(desktop_->Drag(from, 60, 60, main_, kRecipeList.x + 300, kMenuBarHeight + kRecipeList.y + 60));
    ASSERT_NO_FATAL_FAILURE(ConfirmFound());
    source.Stop();
    ASSERT_NO_FATAL_FAILURE(CloseReport());
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    const StoreImage store = StoreIn(data_);
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store[0].recipes.size(), 2u);
    EXPECT_EQ(store[1].name, "Soups");
}

TEST_F(CollectionTest, CancelAndInputToTheMainWindowWhileTheImportRuns) {
    WriteStoreFiles(data_, {{"Cakes", {kApple}}});
    WriteSlowFiles();
    ASSERT_NO_FATAL_FAILURE(StartProgram(SlowInput("250")));
    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "i"}));
    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog("Choose Recipe Files", root_ + "/in/slow", SlowNames(12)));
    ASSERT_NO_FATAL_FAILURE(ConfirmFound());
    const std::string progress = desktop_->WaitForWindow("Importing Recipes");
    ASSERT_FALSE(progress.empty()) << "no progress window; visible: " << Visible();
    // Input to the main window meanwhile: Exit and Add Category are not run, now or afterwards.
    ASSERT_TRUE(desktop_->Click(main_, 255 + 60, kMenuBarHeight + 350 + 15));
    ASSERT_TRUE(desktop_->Keys({"alt+a"}));
    ASSERT_TRUE(desktop_->Click(progress, 100 + 60, 80 + 15));  // Cancel
    std::string report;
    ASSERT_NO_FATAL_FAILURE(Await("Import Report", report));
    EXPECT_TRUE(program_.Running());
    EXPECT_EQ(Visible().find("Add Category"), std::string::npos) << Visible();
    ASSERT_TRUE(desktop_->Keys({"Return"}));
    ASSERT_NO_FATAL_FAILURE(AwaitClosed(report, "Import Report"));
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    std::size_t imported = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectWholeCategories(StoreIn(data_), imported));
    EXPECT_LT(imported, 12u) << "Cancel did not end the import";
}

TEST_F(CollectionTest, CancelWhileFilesAddedToTheFoundFilesDialogAreRead) {
    WriteStoreFiles(data_, {{"Cakes", {kApple}}});
    Write(In("a.mmf"), MealMaster("Plum Cake", "Cakes", "      6    Plums\r\n"));
    WriteSlowFiles();
    ASSERT_NO_FATAL_FAILURE(StartProgram(SlowInput("400")));
    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "i"}));
    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog("Choose Recipe Files", root_ + "/in", "\"a.mmf\""));
    std::string found;
    ASSERT_NO_FATAL_FAILURE(Await("Import Recipes", found));
    ASSERT_TRUE(desktop_->Keys({"alt+f"}));  // "Add &Files..."
    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog("Choose Recipe Files", root_ + "/in/slow", SlowNames(12)));
    // The reading's progress window sits over the dialog and answers its Cancel.
    const std::string progress = desktop_->WaitForWindow("Reading Recipe Files");
    ASSERT_FALSE(progress.empty()) << "no progress window; visible: " << Visible();
    ASSERT_TRUE(desktop_->Click(progress, 100 + 60, 80 + 15));
    ASSERT_TRUE(desktop_->WaitUntilGone(progress, std::chrono::seconds(3))) << "Cancel was not taken";
    ASSERT_TRUE(desktop_->Focus(found));
    ASSERT_TRUE(desktop_->Keys({"Return"}));
    ASSERT_NO_FATAL_FAILURE(CloseReport());
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    const StoreImage store = StoreIn(data_);
    ASSERT_FALSE(store.empty());
    EXPECT_EQ(store[0].recipes.size(), 2u);
    // The files read before Cancel came in whole, none after it.
    std::size_t imported = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectWholeCategories(store, imported));
    EXPECT_LT(imported, 12u);
}

class CollectionSignalTest : public CollectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(CollectionSignalTest, ASignalDuringTheImportEndsTheProgramWithWholeCategories) {
    WriteStoreFiles(data_, {{"Cakes", {kApple}}});
    WriteSlowFiles();
    ASSERT_NO_FATAL_FAILURE(StartProgram(SlowInput("150")));
    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "i"}));
    ASSERT_NO_FATAL_FAILURE(
        ChooseInFileDialog("Choose Recipe Files", root_ + "/in/slow", SlowNames(8)));
    ASSERT_NO_FATAL_FAILURE(ConfirmFound());
    ASSERT_FALSE(desktop_->WaitForWindow("Importing Recipes").empty()) << Visible();
    ASSERT_TRUE(program_.Signal(GetParam()));
    program_.Signal(GetParam());  // a second one changes nothing
    EXPECT_EQ(AwaitExit(), 0);
    std::size_t imported = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectWholeCategories(StoreIn(data_), imported));
    EXPECT_LT(imported, 8u);
}

INSTANTIATE_TEST_SUITE_P(Signals, CollectionSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Sigterm"
                                                : info.param == SIGINT ? "Sigint"
                                                                       : "Sighup");
                         });

TEST_F(CollectionTest, ExportFromTheMenuIsTheCliExport) {
    WriteStoreFiles(data_, {{"Cakes", {kApple}}, {"Soups", {{"Leek Soup", "2 leeks", "Simmer."}}}});
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "e"}));  // "&File" > "&Export Recipes..."
    std::string dialog;
    ASSERT_NO_FATAL_FAILURE(Await("Export Recipes", dialog));
    ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(dialog, "EXPORTRCP_D", IDC_EXPORT_SELECT_ALL));
    std::string save;
    ASSERT_NO_FATAL_FAILURE(Await("Export Recipes To", save));
    ASSERT_TRUE(desktop_->Keys({"ctrl+a"}));
    // Typed without its extension: the dialog adds ".mmf".
    ASSERT_TRUE(desktop_->Type(root_ + "/all"));
    ASSERT_TRUE(desktop_->Keys({"Return"}));
    ASSERT_NO_FATAL_FAILURE(Acknowledge("Information"));
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    ASSERT_EQ(Cli("-C '" + data_ + "' export --format mealmaster '" + root_ + "/cli.mmf'"), 0);
    EXPECT_FALSE(ReadText(root_ + "/all.mmf").empty());
    EXPECT_EQ(ReadText(root_ + "/all.mmf"), ReadText(root_ + "/cli.mmf"));
}

}  // namespace
