// SPDX-License-Identifier: MIT
// The real program between its commands: input that reaches the main window while a command's loop
// runs (before and after its Cancel), and termination signals in every kind of situation. Slow files
// (a preloaded library stalls every open of a chosen path) keep a loop running long enough to be
// reached from outside; the program is stopped while the input is queued, so that all of it waits
// for the loop.
#include <signal.h>
#include <sys/stat.h>

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "tests/e2e/program_fixture.h"

namespace {

constexpr ClientRect kExitButton{255, 350, 120, 30};
// The progress window's Cancel button, in the window's client coordinates.
constexpr int kCancelX = 100 + 120 / 2;
constexpr int kCancelY = 80 + 30 / 2;
constexpr const char* kStallMs = "40";

// The program with every open of a path containing `path` made slow by `ms` milliseconds. The
// sanitizer's runtime (in a sanitizer build) accepts a library preloaded before it.
Environment SlowFiles(const std::string& path, const std::string& ms) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string asanOptions = "ASAN_OPTIONS=verify_asan_link_order=0";
    if (asan != nullptr && *asan != '\0') asanOptions += std::string(":") + asan;
    return {"LD_PRELOAD=" ZESTORY_E2E_STALL_LIBRARY, "ZESTORY_TEST_STALL_PATH=" + path,
            "ZESTORY_TEST_STALL_MS=" + ms, asanOptions};
}

// Sorted names, so that the index is in the order the list shows.
StoreImage ManyCategories(int count) {
    StoreImage image;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Cat%03d", i);
        image.push_back({name,
                         {{"Garlic Bread", "1 loaf\r\n4 cloves garlic", "Bake."},
                          {"Tomato Soup", "6 tomatoes", "Simmer."}}});
    }
    return image;
}

enum class Loop { SaveCategory, SearchTitle, SearchIngredient };

struct LoopCase {
    const char* name;
    Loop loop;
};

std::string CaseName(const ::testing::TestParamInfo<LoopCase>& info) { return info.param.name; }

class BetweenCommandsTest : public ProgramOnScreen {
protected:
    // Starts the program on a store of many categories whose files (the data directory's, or the
    // export's) are slow to open.
    void StartSlow(const std::string& slowPath, int categories) {
        image_ = ManyCategories(categories);
        WriteStoreFiles(data_, image_);
        ASSERT_NO_FATAL_FAILURE(StartProgram(SlowFiles(slowPath, kStallMs)));
    }

    // Opens the command's dialogs and starts its loop; returns the progress window.
    void StartLoop(Loop loop, std::string& progress) {
        if (loop == Loop::SaveCategory) {
            ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "s"}));
            std::string save;
            ASSERT_NO_FATAL_FAILURE(Await("Save Category", save));
            ASSERT_TRUE(desktop_->Type(export_));
            ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(save, "SAVECAT_D", IDC_SAVECAT_SELECT_ALL));
            progress = desktop_->WaitForWindow("Saving Categories");
        } else {
            const bool titles = loop == Loop::SearchTitle;
            ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+s", titles ? "t" : "i"}));
            std::string search;
            ASSERT_NO_FATAL_FAILURE(Await(titles ? "Search Recipe Title" : "Search Recipe Ingredients", search));
            ASSERT_TRUE(desktop_->Type("garlic"));
            ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(search, "SEARCH_D", IDC_SEARCH_SELECT_ALL));
            progress = desktop_->WaitForWindow(titles ? "Searching Recipe Titles" : "Searching Recipe Ingredients");
        }
        ASSERT_FALSE(progress.empty()) << "no progress window; visible: " << Visible();
    }

    // What the command shows at its end, acknowledged.
    void FinishLoop(Loop loop) {
        if (loop == Loop::SaveCategory) {
            ASSERT_NO_FATAL_FAILURE(Acknowledge("Information"));  // "Categories have been Saved"
            return;
        }
        const char* caption =
            loop == Loop::SearchTitle ? "Search Results of Recipe Title" : "Search Results of Recipe Ingredients";
        std::string results;
        ASSERT_NO_FATAL_FAILURE(Await(caption, results));
        ASSERT_TRUE(desktop_->Keys({"Escape"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(results, caption));
    }

    // Every way a person would end the program or start another command from the main window.
    void InputForTheMainWindow() {
        ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kExitButton, kExitButton.cy / 2, 1));
        ASSERT_TRUE(desktop_->Focus(main_));
        ASSERT_TRUE(desktop_->Keys({"alt+x"}));
        ASSERT_TRUE(desktop_->Keys({"alt+f", "s"}));  // a second Save Category
        ASSERT_TRUE(desktop_->Keys({"Escape", "alt+h", "a"}));  // About
    }

    // The program still runs and answers the next command as the first thing it does. A key that
    // reaches the program while it is still finishing the command is dropped too: it is pressed
    // again then.
    void StillAnswering() {
        ASSERT_TRUE(program_.Running());
        std::string add;
        for (int attempt = 0; attempt < 3 && add.empty(); ++attempt) {
            ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+a"}));
            add = desktop_->WaitForWindow("Add Category", std::chrono::seconds(3));
        }
        ASSERT_FALSE(add.empty()) << "no answer to Add Category; visible: " << Visible();
        ASSERT_TRUE(desktop_->Focus(add));
        const std::string visible = Visible();
        EXPECT_EQ(visible.find("Save Category"), std::string::npos) << visible;
        EXPECT_EQ(visible.find("About"), std::string::npos) << visible;
        ASSERT_TRUE(desktop_->Keys({"Escape"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(add, "Add Category"));
    }

    StoreImage image_;
};

class LoopInputTest : public BetweenCommandsTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopInputTest, MainWindowInputBeforeAndAfterCancelIsDropped) {
    const Loop loop = GetParam().loop;
    const int categories = loop == Loop::SaveCategory ? 20 : 60;
    ASSERT_NO_FATAL_FAILURE(StartSlow(loop == Loop::SaveCategory ? export_ : data_ + "/", categories));
    std::string progress;
    ASSERT_NO_FATAL_FAILURE(StartLoop(loop, progress));

    ASSERT_TRUE(program_.Signal(SIGSTOP));
    {
        SCOPED_TRACE("before Cancel");
        ASSERT_NO_FATAL_FAILURE(InputForTheMainWindow());
    }
    ASSERT_TRUE(desktop_->Click(progress, kCancelX, kCancelY));
    {
        SCOPED_TRACE("after Cancel");
        ASSERT_NO_FATAL_FAILURE(InputForTheMainWindow());
    }
    ASSERT_TRUE(program_.Signal(SIGCONT));

    ASSERT_NO_FATAL_FAILURE(FinishLoop(loop));
    ASSERT_NO_FATAL_FAILURE(StillAnswering());
    if (loop == Loop::SaveCategory) {
        EXPECT_EQ(StoreIn(export_), image_) << "the save runs to its end, once";
    }
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    EXPECT_EQ(StoreIn(data_), image_);
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopInputTest,
                         ::testing::Values(LoopCase{"SaveCategory", Loop::SaveCategory},
                                           LoopCase{"SearchTitle", Loop::SearchTitle},
                                           LoopCase{"SearchIngredient", Loop::SearchIngredient}),
                         CaseName);

// Commands without a progress window: the input made while they work is not run afterwards.
// A search whose files fail it part of the way (several threads read them): the program says so in an
// error box, then lists what it found before, or nothing when a file cannot be opened at all; it
// still answers afterwards and has changed nothing.
TEST_F(BetweenCommandsTest, ASearchOverFilesThatFailItSaysSoAndGoesOn) {
    struct Case {
        const char* name;
        bool fifoIndex;  // the index is a named pipe; else the data file is cut short
        bool results;    // a results dialog follows the error
    };
    const Case cases[] = {
        {"data file cut short in the middle of the store", false, true},
        {"index file replaced by a named pipe", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image_ = ManyCategories(40);
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        WriteStoreFiles(data_, image_);
        const std::string stem = data_ + "/" + StemFor("Cat020");
        if (c.fifoIndex) {
            std::filesystem::remove(stem + ".idx");
            ASSERT_EQ(::mkfifo((stem + ".idx").c_str(), 0600), 0);
        } else {
            std::filesystem::resize_file(stem + ".rcp", 5);
        }
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+s", "i"}));
        std::string search;
        ASSERT_NO_FATAL_FAILURE(Await("Search Recipe Ingredients", search));
        ASSERT_TRUE(desktop_->Type("garlic"));
        ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(search, "SEARCH_D", IDC_SEARCH_SELECT_ALL));
        ASSERT_NO_FATAL_FAILURE(Acknowledge("Error"));
        if (c.results) {
            std::string results;
            ASSERT_NO_FATAL_FAILURE(Await("Search Results of Recipe Ingredients", results));
            ASSERT_TRUE(desktop_->Keys({"Escape"}));
            ASSERT_NO_FATAL_FAILURE(AwaitClosed(results, "Search Results of Recipe Ingredients"));
        }
        ASSERT_NO_FATAL_FAILURE(StillAnswering());
        const std::string visible = Visible();
        EXPECT_EQ(visible.find("Search Results"), std::string::npos) << visible;
        ASSERT_NO_FATAL_FAILURE(ExitProgram());
        EXPECT_EQ(std::filesystem::is_fifo(stem + ".idx"), c.fifoIndex);
        if (!c.fifoIndex) {
            EXPECT_EQ(std::filesystem::file_size(stem + ".rcp"), 5u);
        }
    }
}

// A category of many recipes whose index is not in list order is read (on several threads, in
// pieces) and listed in order; the next one's index is a named pipe, which is refused at once; the
// one after that lists as usual. Nothing is written.
TEST_F(BetweenCommandsTest, ACategoryListsWholeInOrderAndAPipeForAnIndexIsRefused) {
    constexpr int kBig = 20000;
    CategoryImage big{"Big", {}};
    for (int i = 0; i < kBig; ++i) {
        char title[16];
        std::snprintf(title, sizeof title, "Recipe %05d", (i * 7919) % kBig);
        big.recipes.push_back({title, "1 cup flour", "Bake."});
    }
    image_ = {big, {"Pipe", {{"Never Read", "-", "-"}}}, {"Soups", {{"Leek Soup", "3 leeks", "Simmer."}}}};
    WriteStoreFiles(data_, image_);
    const std::string pipe = data_ + "/" + StemFor("Pipe") + ".idx";
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Bytes bigIndex = ReadFileBytes(data_ + "/" + StemFor("Big") + ".idx");
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    // Big is listed at start-up, its first recipe selected; End goes to its last.
    std::string printed;
    auto printSelected = [&](const std::string& file) {
        ASSERT_TRUE(desktop_->Focus(main_));
        ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kPrintRecipeButton, kPrintRecipeButton.cy / 2, 1));
        ASSERT_NO_FATAL_FAILURE(PrintToTextFile(file));
        printed = ReadText(home_ + "/" + file);
    };
    ASSERT_NO_FATAL_FAILURE(printSelected("first.txt"));
    EXPECT_NE(printed.find("Recipe 00000"), std::string::npos) << printed;
    ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kRecipeList, kFirstRowMiddle, 1));
    ASSERT_TRUE(desktop_->Keys({"End"}));
    ASSERT_NO_FATAL_FAILURE(printSelected("last.txt"));
    EXPECT_NE(printed.find("Recipe 19999"), std::string::npos) << printed;

    constexpr ClientRect kCategoryList{20, 36, 460, 112};
    ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kCategoryList, kFirstRowMiddle, 1));  // Big, as selected
    ASSERT_TRUE(desktop_->Keys({"Down"}));                                        // Pipe
    ASSERT_NO_FATAL_FAILURE(Acknowledge("Error"));  // "Unable to open Recipe Index File", at once
    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"Down"}));  // Soups
    ASSERT_NO_FATAL_FAILURE(printSelected("soup.txt"));
    EXPECT_NE(printed.find("Leek Soup"), std::string::npos) << printed;
    ASSERT_NO_FATAL_FAILURE(StillAnswering());
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(ReadFileBytes(data_ + "/" + StemFor("Big") + ".idx"), bigIndex);
}

// A large category whose files another installation left under upper-case names (as a FAT medium may
// show them): start-up counts it and lists it whole, End reaches its last recipe, a title search finds
// it, and nothing is written under either spelling.
TEST_F(BetweenCommandsTest, ACategoryStoredUnderAnotherCaseIsListedAndSearchedWhole) {
    constexpr int kBig = 20000;
    CategoryImage big{"Big", {}};
    for (int i = 0; i < kBig; ++i) {
        char title[16];
        std::snprintf(title, sizeof title, "Recipe %05d", (i * 7919) % kBig);
        big.recipes.push_back({title, "1 cup flour", "Bake."});
    }
    image_ = {big, {"Soups", {{"Leek Soup", "3 leeks", "Simmer."}}}};
    WriteStoreFiles(data_, image_);
    const std::string stem = data_ + "/" + StemFor("Big");
    std::string upperStem = data_ + "/" + StemFor("Big");
    for (std::size_t i = data_.size() + 1; i < upperStem.size(); ++i)
        upperStem[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upperStem[i])));
    ASSERT_NE(upperStem, stem);
    std::filesystem::rename(stem + ".idx", upperStem + ".IDX");
    std::filesystem::rename(stem + ".rcp", upperStem + ".RCP");
    const Bytes index = ReadFileBytes(upperStem + ".IDX");
    const Bytes data = ReadFileBytes(upperStem + ".RCP");
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    std::string printed;
    auto printSelected = [&](const std::string& file) {
        ASSERT_TRUE(desktop_->Focus(main_));
        ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kPrintRecipeButton, kPrintRecipeButton.cy / 2, 1));
        ASSERT_NO_FATAL_FAILURE(PrintToTextFile(file));
        printed = ReadText(home_ + "/" + file);
    };
    ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kRecipeList, kFirstRowMiddle, 1));
    ASSERT_TRUE(desktop_->Keys({"End"}));
    ASSERT_NO_FATAL_FAILURE(printSelected("last.txt"));
    EXPECT_EQ(printed, "Recipe 19999\n\n1 cup flour\nBake.\n\n");

    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+s", "t"}));
    std::string search;
    ASSERT_NO_FATAL_FAILURE(Await("Search Recipe Title", search));
    ASSERT_TRUE(desktop_->Type("recipe 1234"));
    ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(search, "SEARCH_D", IDC_SEARCH_SELECT_ALL));
    std::string results;
    ASSERT_NO_FATAL_FAILURE(Await("Search Results of Recipe Title", results));
    ASSERT_TRUE(desktop_->Keys({"alt+p"}));  // the first of the ten hits, in the index's order
    ASSERT_NO_FATAL_FAILURE(PrintToTextFile("found.txt"));
    ASSERT_TRUE(desktop_->Focus(results));
    ASSERT_TRUE(desktop_->Keys({"Escape"}));
    ASSERT_NO_FATAL_FAILURE(AwaitClosed(results, "Search Results of Recipe Title"));
    std::string firstHit;
    for (const Recipe& r : big.recipes)
        if (r.title.rfind("Recipe 1234", 0) == 0) {
            firstHit = r.title;
            break;
        }
    EXPECT_EQ(ReadText(home_ + "/found.txt"), firstHit + "\n\n1 cup flour\nBake.\n\n");

    ASSERT_NO_FATAL_FAILURE(StillAnswering());
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    EXPECT_EQ(ReadFileBytes(upperStem + ".IDX"), index);
    EXPECT_EQ(ReadFileBytes(upperStem + ".RCP"), data);
    EXPECT_FALSE(std::filesystem::exists(stem + ".idx"));
    EXPECT_FALSE(std::filesystem::exists(stem + ".rcp"));
}

TEST_F(BetweenCommandsTest, InputDuringASlowLoadCategoryIsDropped) {
    image_ = ManyCategories(12);
    WriteStoreFiles(export_, image_);
    ASSERT_NO_FATAL_FAILURE(StartProgram(SlowFiles(export_, kStallMs)));
    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "l"}));
    std::string source;
    ASSERT_NO_FATAL_FAILURE(Await("Load Category Source", source));
    ASSERT_TRUE(desktop_->Type(export_));
    ASSERT_TRUE(desktop_->Keys({"Return"}));
    std::string selection;
    ASSERT_NO_FATAL_FAILURE(Await("Load Category Selection", selection));
    ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(selection, "LOADCATLIST_D", IDC_LOADCAT_SELECT_ALL));
    ASSERT_NO_FATAL_FAILURE(AwaitClosed(selection, "Load Category Selection"));
    // The copies take a while: this input waits in the queue until the load has ended.
    ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kExitButton, kExitButton.cy / 2, 1));
    ASSERT_TRUE(desktop_->Keys({"alt+f", "l"}));
    // The load has ended once the category index names every loaded category.
    const std::size_t loadedSize = 2 + image_.size() * sizeof(CategoryRec);
    for (int i = 0; i < 400 && ReadFileBytes(data_ + "/category.idx").size() != loadedSize; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(ReadFileBytes(data_ + "/category.idx").size(), loadedSize) << "the load did not end";
    ASSERT_NO_FATAL_FAILURE(StillAnswering());
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    EXPECT_EQ(StoreIn(data_), image_);
}

// The other commands that work on files in a loop, without a progress window: what is clicked or
// pressed on the main window while they work is not run after them.
enum class SlowCommand { SaveRecipe, LoadRecipe, PrintToFile };

struct SlowCase {
    const char* name;
    SlowCommand command;
};

class SlowCommandTest : public BetweenCommandsTest, public ::testing::WithParamInterface<SlowCase> {
protected:
    // Starts the command on the slow export and returns once its dialogs have closed: its loop runs.
    void StartSlowCommand(SlowCommand command) {
        const std::vector<Recipe>& exported = exported_;
        image_ = ManyCategories(2);
        WriteStoreFiles(data_, image_);
        // A recipe export's index: the count, then the records.
        Bytes exportIndex;
        PutLE16(exportIndex, static_cast<std::uint16_t>(exported.size()));
        const Bytes records = RecipeIndexBytes(PackedRecords(exported));
        exportIndex.insert(exportIndex.end(), records.begin(), records.end());
        WriteFileBytes(export_ + "recipe.idx", exportIndex);
        WriteFileBytes(export_ + "recipe.rcp", BytesOf(PackedData(exported)));
        // Each open of the export's files takes long enough for the input to reach the program first.
        ASSERT_NO_FATAL_FAILURE(StartProgram(SlowFiles(export_, "400")));
        std::string dialog;
        switch (command) {
        case SlowCommand::SaveRecipe:
            ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "r"}));
            ASSERT_NO_FATAL_FAILURE(Await("Save Recipe Destination", dialog));
            ASSERT_TRUE(desktop_->Type(export_ + "out/"));
            std::filesystem::create_directories(export_ + "out");
            ASSERT_TRUE(desktop_->Keys({"Return"}));
            break;
        case SlowCommand::LoadRecipe:
            ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "c"}));
            ASSERT_NO_FATAL_FAILURE(Await("Load Recipe Source", dialog));
            ASSERT_TRUE(desktop_->Type(export_));
            ASSERT_TRUE(desktop_->Keys({"Return"}));
            ASSERT_NO_FATAL_FAILURE(Await("Load Recipe Selection", dialog));
            ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(dialog, "LOADRCPLIST_D", IDC_LOADRCP_SELECT_ALL));
            break;
        case SlowCommand::PrintToFile:
            ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+p"}));
            ASSERT_NO_FATAL_FAILURE(Await("Print Recipe", dialog));
            ASSERT_TRUE(desktop_->Keys({"Down", "Tab"}));
            ASSERT_TRUE(desktop_->Type(export_ + "printed.txt"));
            ASSERT_TRUE(desktop_->Keys({"Return"}));
            break;
        }
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(dialog, "the command's dialog"));
    }

    const std::vector<Recipe> exported_ = {{"Pea Soup", "1 lb peas", "Simmer long."}};
};

TEST_P(SlowCommandTest, InputWhileItWorksIsDropped) {
    const SlowCommand command = GetParam().command;
    const std::vector<Recipe>& exported = exported_;
    ASSERT_NO_FATAL_FAILURE(StartSlowCommand(command));
    ASSERT_NO_FATAL_FAILURE(ClickMainWindow(kExitButton, kExitButton.cy / 2, 1));
    ASSERT_TRUE(desktop_->Keys({"alt+x"}));
    ASSERT_TRUE(desktop_->Keys({"alt+f", "l"}));
    if (command == SlowCommand::LoadRecipe) {
        // The load has ended once the category's index holds the loaded recipe.
        const std::string index = data_ + "/Cat000.idx";
        const std::size_t loaded = (image_[0].recipes.size() + 1) * sizeof(RecipeRec);
        for (int i = 0; i < 400 && ReadFileBytes(index).size() != loaded; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(ReadFileBytes(index).size(), loaded) << "the load did not end; visible: " << Visible() << Describe(StoreIn(data_));
        image_[0].recipes.insert(image_[0].recipes.begin() + 1, exported[0]);
    } else {
        ASSERT_NO_FATAL_FAILURE(Acknowledge("Information"));
    }
    ASSERT_NO_FATAL_FAILURE(StillAnswering());
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    EXPECT_EQ(StoreIn(data_), image_);
}

// A signal while such a command works: the command ends as it would, then the program ends through
// Exit with status 0.
TEST_P(SlowCommandTest, ASignalWhileItWorksEndsTheProgramAfterIt) {
    const SlowCommand command = GetParam().command;
    ASSERT_NO_FATAL_FAILURE(StartSlowCommand(command));
    ASSERT_TRUE(program_.Signal(SIGTERM));
    program_.Signal(SIGINT);
    EXPECT_EQ(AwaitExit(), 0);
    if (command == SlowCommand::LoadRecipe) image_[0].recipes.insert(image_[0].recipes.begin() + 1, exported_[0]);
    EXPECT_EQ(StoreIn(data_), image_);
    EXPECT_TRUE(TemporaryFilesIn(data_).empty());
    if (command == SlowCommand::PrintToFile) {
        EXPECT_NE(ReadText(export_ + "printed.txt").find("Garlic Bread"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, SlowCommandTest,
                         ::testing::Values(SlowCase{"SaveRecipe", SlowCommand::SaveRecipe},
                                           SlowCase{"LoadRecipe", SlowCommand::LoadRecipe},
                                           SlowCase{"PrintToFile", SlowCommand::PrintToFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// Termination signals: whatever is open closes as its Cancel (or its safest answer) would, and the
// program ends through Exit's write-back with status 0; a second signal changes nothing.
enum class Situation {
    SaveCategoryLoop,
    SearchLoop,
    StartupCannotOpenCategoryIndex,
    StartupMissingRecipeIndex,
    AddCategoryDialog,
    DeleteCategoryQuestion,
    IdleWithACountToWriteBack,
};

struct SignalCase {
    const char* name;
    Situation situation;
    int signal;
};

std::string SignalCaseName(const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; }

class SignalTest : public BetweenCommandsTest, public ::testing::WithParamInterface<SignalCase> {
protected:
    void Twice(int signal) {
        ASSERT_TRUE(program_.Signal(signal));
        program_.Signal(signal);  // may come after the end
    }
};

TEST_P(SignalTest, EndsCleanlyThroughExit) {
    const SignalCase c = GetParam();
    StoreImage expected;
    StoreImage expectedExport;
    switch (c.situation) {
    case Situation::SaveCategoryLoop:
    case Situation::SearchLoop: {
        const bool save = c.situation == Situation::SaveCategoryLoop;
        ASSERT_NO_FATAL_FAILURE(StartSlow(save ? export_ : data_ + "/", save ? 20 : 60));
        std::string progress;
        ASSERT_NO_FATAL_FAILURE(StartLoop(save ? Loop::SaveCategory : Loop::SearchTitle, progress));
        ASSERT_NO_FATAL_FAILURE(Twice(c.signal));
        expected = image_;
        // A save is not stopped half-way: it ends, with every category in the export.
        if (save) expectedExport = image_;
        break;
    }
    case Situation::StartupCannotOpenCategoryIndex: {
        std::filesystem::create_directory(data_ + "/category.idx");
        ASSERT_NO_FATAL_FAILURE(LaunchProgram());
        ASSERT_FALSE(desktop_->WaitForWindow("Error").empty()) << Visible();
        ASSERT_NO_FATAL_FAILURE(Twice(c.signal));
        EXPECT_EQ(AwaitExit(), 0);
        EXPECT_TRUE(std::filesystem::is_directory(data_ + "/category.idx"));
        return;
    }
    case Situation::StartupMissingRecipeIndex: {
        image_ = ManyCategories(2);
        WriteStoreFiles(data_, image_);
        std::filesystem::remove(data_ + "/Cat000.idx");
        ASSERT_NO_FATAL_FAILURE(LaunchProgram());
        ASSERT_FALSE(desktop_->WaitForWindow("Error").empty()) << Visible();
        ASSERT_NO_FATAL_FAILURE(Twice(c.signal));
        EXPECT_EQ(AwaitExit(), 0);
        // Nothing was written back as gone: both categories are still listed.
        EXPECT_EQ(ReadFileBytes(data_ + "/category.idx").size(), 2 + 2 * sizeof(CategoryRec));
        EXPECT_TRUE(TemporaryFilesIn(data_).empty());
        return;
    }
    case Situation::AddCategoryDialog: {
        image_ = ManyCategories(1);
        WriteStoreFiles(data_, image_);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+a"}));
        std::string dialog;
        ASSERT_NO_FATAL_FAILURE(Await("Add Category", dialog));
        ASSERT_TRUE(desktop_->Type("Never Added"));
        ASSERT_NO_FATAL_FAILURE(Twice(c.signal));
        expected = image_;
        break;
    }
    case Situation::IdleWithACountToWriteBack: {
        // The first category's count says more recipes than its index holds: the start corrects it
        // in memory, and Exit's write-back puts it into "category.idx".
        image_ = ManyCategories(2);
        WriteStoreFiles(data_, image_);
        Bytes index = ReadFileBytes(data_ + "/category.idx");
        const std::size_t countAt = 2 + offsetof(CategoryRec, RecipeCount);
        index[countAt] = 5;
        WriteFileBytes(data_ + "/category.idx", index);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        EXPECT_EQ(ReadFileBytes(data_ + "/category.idx"), index) << "written before the exit";
        ASSERT_NO_FATAL_FAILURE(Twice(c.signal));
        EXPECT_EQ(AwaitExit(), 0);
        index[countAt] = 2;
        EXPECT_EQ(ReadFileBytes(data_ + "/category.idx"), index);
        EXPECT_EQ(StoreIn(data_), image_);
        return;
    }
    case Situation::DeleteCategoryQuestion: {
        image_ = ManyCategories(2);
        WriteStoreFiles(data_, image_);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+d"}));
        std::string warning;
        ASSERT_NO_FATAL_FAILURE(Await("Warning", warning));
        ASSERT_NO_FATAL_FAILURE(Twice(c.signal));
        expected = image_;  // the question is answered No
        break;
    }
    }
    EXPECT_EQ(AwaitExit(), 0);
    EXPECT_EQ(StoreIn(data_), expected);
    if (!expectedExport.empty()) {
        EXPECT_EQ(StoreIn(export_), expectedExport);
    }
    EXPECT_TRUE(TemporaryFilesIn(data_).empty());
}

std::vector<SignalCase> SignalCases() {
    const std::pair<const char*, Situation> situations[] = {
        {"DuringSaveCategory", Situation::SaveCategoryLoop},
        {"DuringSearch", Situation::SearchLoop},
        {"InStartupBoxCannotOpenCategoryIndex", Situation::StartupCannotOpenCategoryIndex},
        {"InStartupBoxMissingRecipeIndex", Situation::StartupMissingRecipeIndex},
        {"InAddCategoryDialog", Situation::AddCategoryDialog},
        {"InDeleteCategoryQuestion", Situation::DeleteCategoryQuestion},
        {"AtIdleWithACountToWriteBack", Situation::IdleWithACountToWriteBack},
    };
    const std::pair<const char*, int> signals[] = {{"Sigterm", SIGTERM}, {"Sighup", SIGHUP}, {"Sigint", SIGINT}};
    static std::vector<std::string> names;
    names.reserve(std::size(situations) * std::size(signals));
    std::vector<SignalCase> cases;
    for (const auto& [situationName, situation] : situations)
        for (const auto& [signalName, signal] : signals) {
            names.push_back(std::string(signalName) + situationName);
            cases.push_back({names.back().c_str(), situation, signal});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::ValuesIn(SignalCases()), SignalCaseName);

// A signal in every dialog and kind of message box of the program, nested ones included: each one
// closes as its Cancel (or its safest answer) would, and the program ends through Exit, status 0.
struct Step {
    std::string type;                // typed into the window that has the focus first
    std::vector<std::string> keys;   // then these keys
    const char* caption;             // the window that opens then
};

struct DialogCase {
    const char* name;
    std::vector<Step> steps;
};

// The cases name the export directory by this; each test makes its own.
const std::string kExportPlaceholder = "<export>/";

// A Meal-Master file of two recipes, for the choice over the recipe editor.
const char* const kTwoMealMasterRecipes =
    "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Pea Soup\r\n\r\n"
    "      1 lb peas\r\n\r\n  Simmer long.\r\nMMMMM\r\n\r\n"
    "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Bean Soup\r\n\r\n"
    "      2 c  beans\r\n\r\n  Soak overnight.\r\nMMMMM\r\n";

class DialogSignalTest : public BetweenCommandsTest,
                         public ::testing::WithParamInterface<std::tuple<DialogCase, int>> {};

TEST_P(DialogSignalTest, ClosesWhatIsOpenAndEndsThroughExit) {
    const auto& [c, signal] = GetParam();
    image_ = ManyCategories(2);
    WriteStoreFiles(data_, image_);
    WriteStoreFiles(export_, image_);  // a category export to list
    std::filesystem::create_directories(export_ + "recipes/");
    std::ofstream(export_ + "several.mmf", std::ios::binary) << kTwoMealMasterRecipes;  // a recipe to choose
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    std::string window = main_;
    for (const Step& step : c.steps) {
        ASSERT_TRUE(desktop_->Focus(window));
        if (!step.type.empty()) {
            std::string text = step.type;
            if (text.rfind(kExportPlaceholder, 0) == 0) text = export_ + text.substr(kExportPlaceholder.size());
            ASSERT_TRUE(desktop_->Type(text));
        }
        if (!step.keys.empty()) {
            ASSERT_TRUE(desktop_->Keys(step.keys));
        }
        ASSERT_NO_FATAL_FAILURE(Await(step.caption, window));
    }
    ASSERT_TRUE(program_.Signal(signal));
    program_.Signal(signal);
    EXPECT_EQ(AwaitExit(), 0);
    EXPECT_EQ(StoreIn(data_), image_) << "nothing of what was open was carried out";
    EXPECT_TRUE(TemporaryFilesIn(data_).empty());
    EXPECT_FALSE(std::filesystem::exists(export_ + "new")) << "no folder made on a question left open";
}

std::vector<DialogCase> DialogCases(const std::string& exportDir) {
    return {
        {"AddCategory", {{"", {"alt+a"}, "Add Category"}, {"Never Added", {}, "Add Category"}}},
        {"EditCategory", {{"", {"alt+e"}, "Edit Category"}, {"Renamed", {}, "Edit Category"}}},
        {"ViewRecipe", {{"", {"alt+v"}, "View Recipe"}}},
        {"PrintFromViewRecipe", {{"", {"alt+v"}, "View Recipe"}, {"", {"alt+p"}, "Print Recipe"}}},
        {"AddRecipe", {{"", {"alt+i"}, "Add Recipe"}, {"Never Added", {}, "Add Recipe"}}},
        {"EditRecipe", {{"", {"alt+t"}, "Edit Recipe"}, {"Changed", {}, "Edit Recipe"}}},
        {"RecipeChoiceOverTheEditor",
         {{"", {"alt+i"}, "Add Recipe"},
          {"Never Added", {"alt+l"}, "Load Recipe Source"},
          {exportDir + "several.mmf", {"Return"}, "Select Recipe from File"}}},
        {"CopyRecipe", {{"", {"alt+o"}, "Copy Recipe"}}},
        {"PrintRecipe", {{"", {"alt+p"}, "Print Recipe"}}},
        {"Search", {{"", {"alt+s", "t"}, "Search Recipe Title"}}},
        {"SaveCategory", {{"", {"alt+f", "s"}, "Save Category"}}},
        {"LoadCategorySource", {{"", {"alt+f", "l"}, "Load Category Source"}}},
        {"LoadCategorySelection",
         {{"", {"alt+f", "l"}, "Load Category Source"}, {exportDir, {"Return"}, "Load Category Selection"}}},
        {"SaveRecipeDestination", {{"", {"alt+f", "r"}, "Save Recipe Destination"}}},
        {"LoadRecipeSource", {{"", {"alt+f", "c"}, "Load Recipe Source"}}},
        {"About", {{"", {"alt+h", "a"}, "About Zestory"}}},
        {"DeleteCategoryQuestion", {{"", {"alt+d"}, "Warning"}}},
        {"DeleteRecipeQuestion", {{"", {"alt+l"}, "Warning"}}},
        {"ErrorMessage",
         {{"", {"alt+f", "l"}, "Load Category Source"}, {exportDir + "none/", {"Return"}, "Error"}}},
        {"InformationMessage",
         {{"", {"alt+f", "r"}, "Save Recipe Destination"}, {exportDir + "recipes/", {"Return"}, "Information"}}},
        {"CreateFolderQuestion",
         {{"", {"alt+f", "s"}, "Save Category"}, {exportDir + "new/folder", {"Return"}, "Warning"}}},
        {"FileDialogOfAPathField",
         {{"", {"alt+f", "l"}, "Load Category Source"}, {exportDir, {"F4"}, "Load Category From"}}},
        // The completer's list open: typing stops at a name begun, the list showing it.
        {"CompletionList", {{"", {"alt+f", "l"}, "Load Category Source"}, {exportDir + "rec", {}, "Load Category Source"}}},
    };
}

std::string DialogCaseName(const ::testing::TestParamInfo<std::tuple<DialogCase, int>>& info) {
    const int signal = std::get<1>(info.param);
    const char* signalName = signal == SIGTERM ? "Sigterm" : signal == SIGHUP ? "Sighup" : "Sigint";
    return std::string(signalName) + "In" + std::get<0>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogSignalTest,
                         ::testing::Combine(::testing::ValuesIn(DialogCases(kExportPlaceholder)),
                                            ::testing::Values(SIGTERM, SIGHUP, SIGINT)),
                         DialogCaseName);

}  // namespace

namespace {

// A category whose export name would match "recipe.idx" ignoring case: a later Save Recipe into the
// same directory must not overwrite its saved copy.
TEST_F(BetweenCommandsTest, ASavedCategoryNamedLikeTheRecipeExportSurvivesASaveRecipe) {
    image_ = {{"Recipe box", {{"Pea Soup", "1 lb peas", "Simmer long."}}}};
    WriteStoreFiles(data_, image_);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "s"}));
    std::string save;
    ASSERT_NO_FATAL_FAILURE(Await("Save Category", save));
    ASSERT_TRUE(desktop_->Type(export_));
    ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(save, "SAVECAT_D", IDC_SAVECAT_SELECT_ALL));
    ASSERT_NO_FATAL_FAILURE(Acknowledge("Information"));  // "Categories have been Saved"
    ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "r"}));
    std::string destination;
    ASSERT_NO_FATAL_FAILURE(Await("Save Recipe Destination", destination));
    ASSERT_TRUE(desktop_->Type(export_));
    ASSERT_TRUE(desktop_->Keys({"Return"}));
    ASSERT_NO_FATAL_FAILURE(Acknowledge("Information"));  // "Recipe has been Saved"
    ASSERT_NO_FATAL_FAILURE(ExitProgram());

    // The copies are the category's own files, byte for byte, under names of their own.
    const std::string stem = StemFor("Recipe box");
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(export_)) {
        std::string name = entry.path().filename().string();
        std::string folded = name;
        for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (folded == "catgeory.idx" || folded == "category.idx" || folded == "recipe.idx" || folded == "recipe.rcp")
            continue;
        copies.push_back(name);
    }
    ASSERT_EQ(copies.size(), 2u) << "files: " << copies.size();
    for (const std::string& copy : copies) {
        const bool index = copy.size() > 4 && (copy.substr(copy.size() - 4) == ".idx" || copy.substr(copy.size() - 4) == ".IDX");
        EXPECT_EQ(ReadFileBytes(export_ + copy), ReadFileBytes(data_ + "/" + stem + (index ? ".idx" : ".rcp"))) << copy;
    }
    EXPECT_TRUE(std::filesystem::exists(export_ + "recipe.idx"));
    EXPECT_TRUE(std::filesystem::exists(export_ + "recipe.rcp"));
}

}  // namespace
