// SPDX-License-Identifier: MIT
// Print Recipe from the main window: the dialog, the printer path and the text-file path.
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <unistd.h>

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/recording_printer.h"
#include "print/print_recipe.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/run_in_child.h"

namespace {

// Runs the Print Recipe command of a main window over a freshly seeded store and compares what
// comes out: the calls a recording printer logs, the bytes of the text file and the messages
// shown. A test first queues in the script the answers to the print dialog and to the message that
// should follow, and only then issues the command, because the answers are taken while it runs.
// Printer tests put a recording factory in place for their own scope, with the log declared before
// it so that it lives longer. Drawn reduces such a log to its texts, so these tests do not depend
// on positions.
std::vector<std::string> Drawn(const std::vector<TPrinterCall>& log) {
    std::vector<std::string> drawn;
    for (const TPrinterCall& call : log)
        if (call.What == TPrinterCall::Kind::TextOut) drawn.push_back(call.Text);
    return drawn;
}

// Name, ingredients and directions of each recipe. Leek Soup's texts close with a line end and
// Onion Soup's do not, which shows in the text file: an empty line stands before the directions of
// the first but not of the second.
const SeedCategory kSoups{"Soups",
                          {{"Leek Soup", "2 leeks\r\n1 l water\r\n", "Simmer for an hour.\r\n"},
                           {"Onion Soup", "4 onions", "Brown the onions.\r\nAdd stock."}}};

class PrintRecipeTest : public MainWindowTest {
protected:
    // The store is seeded before the window starts, so the window opens on these recipes. The
    // first one, Leek Soup, is then current, and tests that select nothing print it.
    void SetUp() override {
        MainWindowTest::SetUp();
        Seed({kSoups});
        Start();
    }

    // Chooses the second recipe, "Onion Soup", so a printout of the first would show.
    void SelectOnionSoup() {
        // The handler is called explicitly after the list selection, so that index 1 is the
        // window's current recipe before a command runs.
        Win().RecipeListBox->SetSelIndex(1);
        Win().RecipeSelChange();
    }

    // The print dialog answered with the printer.
    void ExpectPrinterChosen() {
        // OK alone is enough, because the dialog opens with the printer already checked.
        script.ExpectDialog("PRINTRECIPE_D", [](TDialog& d) { TestScript::Click(d, IDOK); });
    }
    // The name is captured by value: the action runs later, inside the command, when a temporary
    // passed by the caller is gone.
    void ExpectFileChosen(const std::string& name) {
        script.ExpectDialog("PRINTRECIPE_D", [name](TDialog& d) {
            d.GetRadioButton(IDC_PRINT_TO_FILE)->Click();
            TestScript::Type(d, IDC_PRINT_FILE_NAME, name.c_str());
            TestScript::Click(d, IDOK);
        });
    }
    // Replaces the whole store. The window is closed before its files are removed and started
    // again only after the new ones are written; the first recipe of the new seed is then current.
    void Reseed(const std::vector<SeedCategory>& seed) {
        Exit();
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directory(DataDir());
        Seed(seed);
        Start();
    }
    // Needs a started window, since it reads the current category of the open store.
    static std::string DataFileName() { return FieldText(Store().CurrentCategory->Rec.DataFile); }
    // Built from the range of bytes, so a zero byte would stay in the text instead of ending it,
    // and line ends are compared as they were written.
    std::string FileText(const std::string& path) {
        std::vector<char> bytes = ReadFile(path);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(PrintRecipeTest, DialogStartsWithThePrinterChecked) {
    // These checks run inside the command, while the dialog is open. The action must then close
    // it, as a dialog left open counts as a failure.
    script.ExpectDialog("PRINTRECIPE_D", [](TDialog& d) {
        EXPECT_EQ(d.GetRadioButton(IDC_PRINT_TO_PRINTER)->GetCheck(), BF_CHECKED);
        EXPECT_EQ(d.GetRadioButton(IDC_PRINT_TO_FILE)->GetCheck(), BF_UNCHECKED);
        EXPECT_EQ(d.GetEdit(IDC_PRINT_FILE_NAME)->GetLimit(), 100);
        TestScript::Click(d, IDCANCEL);
    });
    std::vector<TPrinterCall> log;
    TScopedPrinterFactory printer(RecordingPrinterFactory(log));
    Command(IDC_PRINT_RECIPE);
    // Cancelling must not even start a job, so the log holds no call at all.
    EXPECT_TRUE(log.empty());
}

TEST_F(PrintRecipeTest, PrinterGetsTheCurrentRecipe) {
    SelectOnionSoup();
    std::vector<TPrinterCall> log;
    TScopedPrinterFactory printer(RecordingPrinterFactory(log));
    ExpectPrinterChosen();
    script.ExpectMessage("Recipe Onion Soup has been sent to the printer", "Information", MB_ICONINFORMATION);
    // Most tests send IDC_PRINT_RECIPE; this other command id must lead to the same dialog and
    // printout.
    Command(CM_PRINT_RECIPE);
    EXPECT_EQ(Drawn(log), (std::vector<std::string>{"Onion Soup", "4 onions", "Brown the onions.", "Add stock."}));
}

// A fault at any file operation of the printout gives either the whole recipe or the message.
TEST_F(PrintRecipeTest, RecipeThatCannotBeReadWholeIsNotPrinted) {
    const std::vector<std::string> whole = {"Leek Soup", "2 leeks", "1 l water", "Simmer for an hour."};
    // Fails operation 1, then 2, and so on, with a fresh log each time. The loop ends when a run
    // makes fewer operations than n, for then the planned fault was never reached: with 12
    // operations in all, the run with n = 13 is the last.
    for (long n = 1;; ++n) {
        // Bounds the loop in case the count of operations never falls below n.
        ASSERT_LT(n, 100) << "the printout never finished";
        std::vector<TPrinterCall> log;
        TScopedPrinterFactory printer(RecordingPrinterFactory(log));
        std::vector<ShownMessage> shown;
        long operations = 0;
        {
            // Which message comes depends on n, so none is scripted. The runner reports it as
            // unexpected, the empty callback drops that report, and the message is recorded all
            // the same.
            ScriptedRunner runner([](const std::string&) {});
            runner.ExpectDialog("PRINTRECIPE_D", [](TDialog& d) { TestScript::Click(d, IDOK); });
            // Set directly before the command, so that the setup above does not meet the fault.
            SetFaultPlan({FaultMode::FailOnce, n});
            Command(IDC_PRINT_RECIPE);
            operations = CountedOperations();
            ClearFaultPlan();
            // Copied out because the runner ends with this block.
            shown = runner.Messages();
        }
        ASSERT_EQ(shown.size(), 1u) << "fault at operation " << n;
        // If the source could not be read, the printer must not have been touched: the recipe is
        // read whole before a job starts, so no half page can come out.
        if (shown[0].Text == "Unable to open the data file") {
            EXPECT_TRUE(log.empty()) << "fault at operation " << n;
        } else {
            EXPECT_EQ(shown[0].Text, "Recipe Leek Soup has been sent to the printer") << "fault at operation " << n;
            EXPECT_EQ(Drawn(log), whole) << "fault at operation " << n;
        }
        if (operations < n) break;
    }
}

// Each row below sets one of the three flags, and message is the text the user must then see.
struct PrinterFailure {
    const char* name;
    bool noPrinter;
    bool refuseJob;
    bool failEnd;
    const char* message;
};

// GoogleTest finds this overload by the argument's type and shows the name of a failing case
// instead of its raw bytes.
void PrintTo(const PrinterFailure& f, std::ostream* os) { *os << f.name; }

// The fixture already derives from the GoogleTest base, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PrinterFailureTest : public PrintRecipeTest, public ::testing::WithParamInterface<PrinterFailure> {};

TEST_P(PrinterFailureTest, IsReportedInsteadOfSuccess) {
    const PrinterFailure& f = GetParam();
    std::vector<TPrinterCall> log;
    TRecordingMetrics metrics;
    metrics.RefuseStartDoc = f.refuseJob;
    metrics.FailEndDoc = f.failEnd;
    TPrinterFactory recording = RecordingPrinterFactory(log, metrics);
    // Wraps the recording factory so that it can hand out no device at all, which stands for a
    // system without a default printer.
    TScopedPrinterFactory printer([&]() -> std::unique_ptr<TPrinterDevice> {
        return f.noPrinter ? nullptr : recording();
    });
    ExpectPrinterChosen();
    // Only the error is queued, so a message of success would be reported as unexpected.
    script.ExpectMessage(f.message, "Print Error", MB_ICONSTOP);
    Command(IDC_PRINT_RECIPE);
    // A job that fails at its end has already been started and drawn, so its log is not empty and
    // is not checked.
    if (f.noPrinter || f.refuseJob) {
        EXPECT_TRUE(log.empty());
    }
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Printer, PrinterFailureTest,
    ::testing::Values(PrinterFailure{"no_default_printer", true, false, false, "No default printer is available"},
                      PrinterFailure{"job_refused", false, true, false, "Unable to send recipe Leek Soup to the printer"},
                      PrinterFailure{"job_not_ended", false, false, true,
                                     "Unable to send recipe Leek Soup to the printer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintRecipeTest, MissingDataFileIsReportedAndNothingPrinted) {
    // Removed while the window is already running: the file is opened when the recipe is printed,
    // and its loss shows only after the dialog is answered.
    std::filesystem::remove(DataPath(DataFileName()));
    std::vector<TPrinterCall> log;
    TScopedPrinterFactory printer(RecordingPrinterFactory(log));
    ExpectPrinterChosen();
    script.ExpectMessage("Unable to open the data file", "Error", MB_ICONSTOP);
    Command(IDC_PRINT_RECIPE);
    EXPECT_TRUE(log.empty());
}

TEST_F(PrintRecipeTest, TextFileOfTwoPrintsHoldsTwoCopiesWithLfLineEnds) {
    // The file holds the title, two line ends, the ingredients, one line end, the directions and
    // two line ends. The texts' own closing line ends add to these, which gives the empty line
    // before "Simmer" and the three line ends at the close.
    const std::string copy = "Leek Soup\n\n2 leeks\n1 l water\n\nSimmer for an hour.\n\n\n";
    // The second round prints to the same name and must append, so the first copy stays in front.
    for (int i = 0; i < 2; ++i) {
        ExpectFileChosen("soups.txt");
        script.ExpectMessage("Recipe Leek Soup has been sent to file " + HomePath("soups.txt"), "Information",
                             MB_ICONINFORMATION);
        Command(IDC_PRINT_RECIPE);
        // A name without a directory lies in the home folder, neither the program's nor the store's.
        EXPECT_EQ(FileText(HomePath("soups.txt")), i == 0 ? copy : copy + copy);
    }
    EXPECT_FALSE(FileExists(StartDir() + "/soups.txt"));
    EXPECT_FALSE(FileExists(DataPath("soups.txt")));
}

// The desktop's text files are UTF-8 with LF: the stored Windows-1252 letters arrive as UTF-8.
TEST_F(PrintRecipeTest, TextFileIsUtf8WithLfLineEnds) {
    // The bytes 0x80 and 0x9C are where Windows-1252 differs from Latin-1: they must become E2 82
    // AC and C5 93. A plain Latin-1 conversion would pass on the accented letters and fail on
    // these.
    Reseed({{"Desserts", {{"Cr\xEApes \x80 1", "2 \x9C" "ufs\r\n\xBD l lait\r\n", "Cuire \xE0 180\xB0.\r\n"}}}});
    ExpectFileChosen("crepes.txt");
    // The message is compared in Windows-1252, as the recipe is stored; only the file is
    // converted.
    script.ExpectMessage("Recipe Cr\xEApes \x80 1 has been sent to file " + HomePath("crepes.txt"), "Information",
                         MB_ICONINFORMATION);
    Command(IDC_PRINT_RECIPE);
    EXPECT_EQ(FileText(HomePath("crepes.txt")),
              "Cr\xC3\xAApes \xE2\x82\xAC 1\n\n2 \xC5\x93ufs\n\xC2\xBD l lait\n\nCuire \xC3\xA0 180\xC2\xB0.\n\n\n");
}

// Ingredients longer than the buffer: their tail is not printed as the directions.
TEST_F(PrintRecipeTest, IngredientsLongerThanTheBufferDoNotSpillIntoTheDirections) {
    // 2040 letters, two bytes of line end and five x make 2047, so the cut falls exactly before
    // "TAIL".
    const std::string ingredients = std::string(2040, 'i') + "\r\nxxxxxTAIL OF THE INGREDIENTS\r\n";
    Reseed({{"Breads", {{"Long bread", ingredients, "Knead."}}}});
    // Checks the premise: with a shorter stored text nothing would be cut and the test would prove
    // nothing.
    ASSERT_GT(Store().CurrentRecipe->Rec.IngredientsLen, 2047);
    std::vector<TPrinterCall> log;
    TScopedPrinterFactory printer(RecordingPrinterFactory(log));
    ExpectPrinterChosen();
    script.ExpectMessage("Recipe Long bread has been sent to the printer", "Information", MB_ICONINFORMATION);
    Command(IDC_PRINT_RECIPE);
    const std::vector<std::string> drawn = Drawn(log);
    ASSERT_FALSE(drawn.empty());
    // The directions must be found behind the full stored length of the ingredients, not behind
    // the part that was read.
    EXPECT_EQ(drawn.back(), "Knead.");
    for (const std::string& line : drawn) EXPECT_EQ(line.find("TAIL"), std::string::npos) << line;
    // The same recipe goes to a text file, to hold that path to the same cut.
    ExpectFileChosen("bread.txt");
    script.ExpectMessage("Recipe Long bread has been sent to file " + HomePath("bread.txt"), "Information",
                         MB_ICONINFORMATION);
    Command(IDC_PRINT_RECIPE);
    EXPECT_EQ(FileText(HomePath("bread.txt")), "Long bread\n\n" + ingredients.substr(0, 2040) + "\nxxxxx\nKnead.\n\n");
}

TEST_F(PrintRecipeTest, TextFileWithADirectoryIsUsedAsTyped) {
    SelectOnionSoup();
    const std::string path = StartDir() + "/out.txt";
    ExpectFileChosen(path);
    script.ExpectMessage("Recipe Onion Soup has been sent to file " + path, "Information", MB_ICONINFORMATION);
    Command(IDC_PRINT_RECIPE);
    // No empty line before "Brown", since these ingredients have no closing line end.
    EXPECT_EQ(FileText(path), "Onion Soup\n\n4 onions\nBrown the onions.\nAdd stock.\n\n");
}

// A name without a folder goes to the home folder at first, then to the folder last printed to; a
// relative path is taken from there too. Every message names the whole path.
TEST_F(PrintRecipeTest, ANameWithoutAFolderGoesToTheHomeFolderThenToTheLastOne) {
    // The same folder in two encodings: the u with diaeresis is FC as typed and shown, and C3 BC
    // in the name on disk.
    const std::string elsewhere = StartDir() + "/Men\xFCs";  // Windows-1252, as typed
    const std::string elsewhereHost = StartDir() + "/Men\xC3\xBCs";
    // Made beforehand, because printing does not create missing folders.
    std::filesystem::create_directories(elsewhereHost + "/sub");
    struct Step {
        std::string typed;
        std::string shown;  // in the message, Windows-1252
        std::string file;   // host path written
    };
    // The order matters, as a step starts from the folder the one before it printed to. "b.txt"
    // follows "a.txt" into the new folder, "sub/c.txt" makes "sub" the last folder, so "d.txt"
    // lands there, and "~/e.txt" goes home again.
    const std::vector<Step> steps = {
        {"lemon.txt", HomePath("lemon.txt"), HomePath("lemon.txt")},
        {elsewhere + "/a.txt", elsewhere + "/a.txt", elsewhereHost + "/a.txt"},
        {"b.txt", elsewhere + "/b.txt", elsewhereHost + "/b.txt"},
        {"sub/c.txt", elsewhere + "/sub/c.txt", elsewhereHost + "/sub/c.txt"},
        {"d.txt", elsewhere + "/sub/d.txt", elsewhereHost + "/sub/d.txt"},
        {"~/e.txt", HomePath("e.txt"), HomePath("e.txt")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        ExpectFileChosen(step.typed);
        script.ExpectMessage("Recipe Leek Soup has been sent to file " + step.shown, "Information", MB_ICONINFORMATION);
        Command(IDC_PRINT_RECIPE);
        EXPECT_EQ(FileText(step.file), "Leek Soup\n\n2 leeks\n1 l water\n\nSimmer for an hour.\n\n\n");
    }
    // Nothing beside the store's files, nor in the program's folder.
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
        EXPECT_NE(entry.path().extension(), ".txt") << entry.path();
    EXPECT_FALSE(FileExists(StartDir() + "/lemon.txt"));
}

// The store's own folder takes no printout, however it is named: a text appended to one of its files
// would break the collection.
TEST_F(PrintRecipeTest, TheStoresFolderTakesNoPrintout) {
    // Listed before any attempt, so that the count at the end shows whether a file was added.
    const std::vector<std::string> files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(DataDir())) names.push_back(entry.path().string());
        return names;
    }();
    const std::vector<char> index = ReadFile(DataPath("category.idx"));
    // An existing store file, a new name in the store's folder, and the same folder reached
    // through "..": the refusal must not depend on the spelling. The message shows the path with
    // the ".." resolved.
    for (const std::string& typed : {DataPath("category.idx"), DataPath("soups.txt"), StartDir() + "/recipes/../recipes/x.txt"}) {
        SCOPED_TRACE(typed);
        ExpectFileChosen(typed);
        script.ExpectMessage("Unable to open file " + std::filesystem::path(typed).lexically_normal().string() +
                                 " for printing recipe",
                             "Print Error", MB_ICONSTOP);
        Command(IDC_PRINT_RECIPE);
        EXPECT_EQ(script.Messages().back().Detail, "The collection's own folder holds only the collection's files.");
    }
    // The index must keep its bytes and the folder its number of files: nothing was appended and
    // nothing was created.
    EXPECT_EQ(ReadFile(DataPath("category.idx")), index);
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir())) count += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(count, files.size());
}

// A home folder whose name the code page cannot spell: the message shows what it can and names the
// file exactly below it.
TEST_F(PrintRecipeTest, APathTheCodePageCannotSpellIsNamedExactlyBelowTheMessage) {
    // The literal is split before "d" because a hex escape takes in every hex digit that follows
    // it.
    const std::string home = StartDir() + "/\xC5\x81\xC3\xB3" "d\xC5\xBA";  // "Łódź" in UTF-8
    std::filesystem::create_directory(home);
    ::setenv("HOME", home.c_str(), 1);
    // HOME was changed after the window started, so the folder has to be looked up when the recipe
    // is printed.
    ExpectFileChosen("lemon.txt");
    // Windows-1252 has neither the first nor the last letter of the folder's name, so each becomes
    // a question mark, while the second is F3. The exact UTF-8 path stands in Detail.
    script.ExpectMessage("Recipe Leek Soup has been sent to file " + StartDir() + "/?\xF3" "d?/lemon.txt", "Information",
                         MB_ICONINFORMATION);
    Command(IDC_PRINT_RECIPE);
    EXPECT_EQ(script.Messages().back().Detail, home + "/lemon.txt");
    EXPECT_TRUE(FileExists(home + "/lemon.txt"));
}

// F4 in the file name opens the desktop's save dialog in the folder a name would go to; appending is
// no question there, and the choice fills the field as the user would type it.
TEST_F(PrintRecipeTest, F4ChoosesTheTextFileInTheDesktopsDialog) {
    const std::string chosen = HomePath("notes/soup.txt");
    std::filesystem::create_directories(HomePath("notes"));
    // Keeps a copy of the request, so that it can be checked after the command has returned.
    FileChoice asked;
    script.ExpectDialog("PRINTRECIPE_D", [&](TDialog& d) {
        d.GetRadioButton(IDC_PRINT_TO_FILE)->Click();
        TEdit* field = d.GetEdit(IDC_PRINT_FILE_NAME);
        field->SetFocus();
        // The file dialog opens and is answered within this key press, so the field already holds
        // the choice when it is read below.
        QTest::keyClick(field->GetWidget(), Qt::Key_F4);
        char text[kNameFieldSize] = {};
        d.GetItemText(IDC_PRINT_FILE_NAME, text, sizeof text);
        EXPECT_EQ(std::string(text), chosen);
        TestScript::Click(d, IDOK);
    });
    // Queued after the print dialog and before the message, the order in which the command shows
    // them.
    script.ExpectFileDialog(FileChoiceMode::SaveFile, [&](const FileChoice& c) {
        asked = c;
        return std::vector<std::string>{chosen};
    });
    script.ExpectMessage("Recipe Leek Soup has been sent to file " + chosen, "Information", MB_ICONINFORMATION);
    Command(IDC_PRINT_RECIPE);
    EXPECT_EQ(asked.Directory, HomeDir());
    EXPECT_TRUE(asked.AppendsToFile);
    EXPECT_EQ(asked.Caption, "Print Recipe to Text File");
    EXPECT_EQ(FileText(chosen), "Leek Soup\n\n2 leeks\n1 l water\n\nSimmer for an hour.\n\n\n");
}

TEST_F(PrintRecipeTest, MissingFileNameKeepsTheDialogOpen) {
    // A name that begins with a space counts as missing, even if more follows, so " soups.txt" is
    // refused like an empty one.
    for (const char* name : {"", " ", " soups.txt"}) {
        script.ExpectDialog("PRINTRECIPE_D", [name](TDialog& d) {
                  d.GetRadioButton(IDC_PRINT_TO_FILE)->Click();
                  TestScript::Type(d, IDC_PRINT_FILE_NAME, name);
                  TestScript::Click(d, IDOK);
                  // The message has been shown and answered within the click. The dialog must
                  // still be running, with the focus back on the field, until Cancel closes it.
                  EXPECT_TRUE(d.IsRunning()) << "name \"" << name << "\"";
                  EXPECT_TRUE(d.GetEdit(IDC_PRINT_FILE_NAME)->HasFocus());
                  TestScript::Click(d, IDCANCEL);
              })
            .ExpectMessage("A file name must be specified when printing to a file", "Print Error", MB_ICONSTOP);
        Command(IDC_PRINT_RECIPE);
    }
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
        EXPECT_NE(entry.path().extension(), ".txt") << entry.path();
}

TEST_F(PrintRecipeTest, TextFileThatCannotBeOpenedIsReported) {
    // The relative path is taken from the home folder. Its missing directory is not created, so
    // opening fails and the system's reason is given in Detail.
    ExpectFileChosen("no-such-dir/soups.txt");
    script.ExpectMessage("Unable to open file " + HomePath("no-such-dir/soups.txt") + " for printing recipe",
                         "Print Error", MB_ICONSTOP);
    Command(IDC_PRINT_RECIPE);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].Detail, HomePath("no-such-dir/soups.txt") + ": No such file or directory");
}

TEST_F(PrintRecipeTest, TextFileThatCannotBeWrittenIsNotReportedAsSent) {
    ExpectFileChosen("soups.txt");
    script.ExpectMessage("Unable to write recipe Leek Soup to file " + HomePath("soups.txt"), "Print Error",
                         MB_ICONSTOP);
    // The disk is full from the first operation, so opening may succeed while the text cannot be
    // stored. The plan is set once the script is ready and cleared right after the command, so it
    // touches no later file work.
    SetFaultPlan({FaultMode::DiskFull, 1});
    Command(IDC_PRINT_RECIPE);
    ClearFaultPlan();
}

// A search hit is printed with "r+b": a data file that cannot be written cannot be printed from there.
// File permissions do not bind the superuser (as CI runs the tests): there the prints run in a child
// that has given up root for the unprivileged "nobody", to whom the store then belongs.
TEST_F(PrintRecipeTest, OpenModeOfTheSourceIsUsed) {
    // The mode becomes read-only for the owner: "rb" can still open the file, "r+b" cannot.
    std::filesystem::permissions(DataPath(DataFileName()), std::filesystem::perms::owner_read);
    const RecipeRec& rec = Store().RecipeList->Rec;
    // Calls PrintRecipe directly to choose the open mode. The first print succeeds and the second
    // must report that the data file cannot be opened.
    const auto printBoth = [&] {
        for (const char* mode : {"rb", "r+b"}) {
            ExpectFileChosen("soups.txt");
            if (std::string(mode) == "rb")
                script.ExpectMessage("Recipe Leek Soup has been sent to file " + HomePath("soups.txt"), "Information",
                                     MB_ICONINFORMATION);
            else
                script.ExpectMessage("Unable to open the data file", "Error", MB_ICONSTOP);
            PrintRecipe(&Win(), "Leek Soup", DataFileName().c_str(), rec.TextOffset, rec.IngredientsLen, rec.DirectionsLen, mode);
        }
        // Checked here so that leftovers are found within the child too, before it reads its own
        // result.
        script.VerifyDone();
    };
    if (::geteuid() != 0) {
        printBoth();
        return;
    }
    // Checks that fail in the child do not reach this process, so its exit code carries the
    // result: 0 for success, 1 for a failed check, 3 if root could not be given up.
    const int code = RunInChild([&] {
        const uid_t nobody = 65534;
        // Ownership is changed while the process is still root.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(StartDir()))
            if (::chown(entry.path().c_str(), nobody, nobody) != 0) return 3;
        // Groups are dropped before the user id, because without root the process could no longer
        // change them.
        if (::chown(StartDir().c_str(), nobody, nobody) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 ||
            ::setuid(nobody) != 0)
            return 3;
        printBoth();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << (code == 3 ? "could not become nobody" : "the prints as nobody went wrong (above)");
}

}  // namespace
