// SPDX-License-Identifier: MIT
// zestory-cli as a user runs it: commands, options, exit codes, rejects, the lock and the output.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "store/record_bytes.h"
#include "store/store_lock.h"
#include "tests/cli/run_cli.h"
#include "tests/exchange/import_support.h"

namespace {

using Ran = CliRun;

// Starts the program with `dir` as its working folder, so a relative file name among the arguments
// is looked up there.
Ran RunCli(const std::string& dir, const std::vector<std::string>& args) { return RunCliIn(dir, args); }

// The working directory holds "recipes" (the store, dir_) and the input folder beside it.
class CliTest : public ImportTest {
protected:
    // The base fixture runs first because it sets up the `dir_` and `input_` that the rest relies
    // on. Its store folder is then dropped and `dir_` moved under `work_`, so that the helpers
    // working on `dir_` and the program started with `-C work_` see the same store. ResetStore has
    // to come after that move, or it would be given the old folder.
    void SetUp() override {
        ImportTest::SetUp();
        // mkdtemp writes the name it chose over the X's and creates the folder, so the pattern has
        // to be a writable array and not a pointer to a literal.
        char pattern[] = "/tmp/zestory-cli-XXXXXX";
        work_ = ::mkdtemp(pattern);
        std::filesystem::remove_all(dir_);
        dir_ = work_ + "/recipes";
        std::filesystem::create_directory(dir_);
        ResetStore(dir_);
    }
    // Removing `work_` takes the store with it, since `dir_` lies inside it.
    void TearDown() override {
        ImportTest::TearDown();
        std::filesystem::remove_all(work_);
    }
    // Puts `-C work_` before the arguments, so each test names just the command and its options;
    // an empty list still passes `-C`, but no command. The program runs inside the store folder
    // itself, which is why tests that read or write real files give them as full paths.
    Ran Cli(const std::vector<std::string>& args) { return RunCli(work_ + "/recipes", [&] {
                                                        std::vector<std::string> a = {"-C", work_};
                                                        a.insert(a.end(), args.begin(), args.end());
                                                        return a;
                                                    }()); }
    // The folder given to `-C`, which is the parent of the store and not the store folder itself.
    std::string work_;
};

const MmRecipe kApple{"Apple pie", "Pies", {MmItem("6", "", "Apples")}, {"Bake."}};
const MmRecipe kLeek{"Leek soup", "Soups", {MmItem("2", "", "Leeks")}, {"Sweat."}};
// The recipe that import turns down, with the reason "no title". It differs from kLeek in its
// title alone, so filling that in makes it importable.
const MmRecipe kNoTitle{"", "Soups", {MmItem("2", "", "Leeks")}, {"Sweat."}};

// Output is captured here, not shown on a terminal, so import prints a line for each file before
// the summary. A plain `list` gives a count and a name per category, while `list Soups` gives the
// recipe titles in it.
TEST_F(CliTest, ImportAllInExitsZeroAndSummarisesPerCategory) {
    const Ran r = Cli({"import", Input("a.mmf", MmFile({kApple, kLeek}))});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("a.mmf: Meal-Master, windows-1252: 2 imported, 0 duplicates, 0 rejected"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Pies (new)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 imported, 0 duplicates skipped, 0 rejected, 0 characters replaced"), std::string::npos);
    const Ran list = Cli({"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "     1  Pies\n     1  Soups\n");
    EXPECT_EQ(Cli({"list", "Soups"}).out, "Leek soup\n");
}

TEST_F(CliTest, RejectsAreWrittenVerbatimWithTheirReasonAndExitIsOne) {
    const std::string file = MmFile({kApple, kNoTitle});
    const std::string rejects = input_ + "/rejects.mmf";
    const Ran r = Cli({"import", "--rejects", rejects, Input("a.mmf", file)});
    EXPECT_EQ(r.code, 1);
    const Bytes b = ReadFileBytes(rejects);
    const std::string text(b.begin(), b.end());
    // Cuts the second recipe out of the file as it was written. The first MMMMM directly followed
    // by a line break closes the apple recipe; the search goes on five characters later, past
    // those M's, so the next MMMMM found opens the recipe without a title.
    const std::string recipe = file.substr(file.find("MMMMM", file.find("MMMMM\r\n") + 5));
    EXPECT_EQ(text, "Rejected from " + input_ + "/a.mmf: no title\r\n" + recipe);
    // Fixed, the rejects file imports again: its reason line is chatter to a Meal-Master reader.
    std::string fixed = text;
    // The label is 13 characters, six spaces and "Title: ", and is replaced by itself plus a
    // title. The rest of the file, including the reason line on top, stays as the program wrote
    // it.
    fixed.replace(fixed.find("      Title: "), 13, "      Title: Leek soup");
    WriteFileBytes(rejects, BytesOf(fixed));
    EXPECT_EQ(Cli({"import", rejects}).code, 0);
}

// Naming one file as both input and rejects file has to be refused before the rejects file is
// created, since creating it would empty the input. That is exit 2, the command being stopped, and
// not exit 1 for rejected recipes.
TEST_F(CliTest, TheRejectsFileIsNeverAnInputAndIsNotReadAsOne) {
    const std::string file = Input("in/a.mmf", MmFile({kApple, kNoTitle}));
    const Bytes before = ReadFileBytes(file);
    const Ran same = Cli({"import", "--rejects", file, file});
    EXPECT_EQ(same.code, 2);
    EXPECT_EQ(ReadFileBytes(file), before) << "the input was emptied";
    // Inside a folder being imported it is written, not read.
    const Ran inside = Cli({"import", "--rejects", input_ + "/in/rejects.mmf", input_ + "/in"});
    // Exit 1 comes from the untitled recipe still in a.mmf. The total of 1 in the message shows
    // that rejects.mmf, though in the same folder, was not counted as an input.
    EXPECT_EQ(inside.code, 1);
    EXPECT_NE(inside.out.find("0 of 1 files unreadable"), std::string::npos) << inside.out;
}

TEST_F(CliTest, WithoutRejectsFileTheReasonsGoToStandardError) {
    const Ran r = Cli({"import", Input("a.mmf", MmFile({kNoTitle}))});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("rejected: no title"), std::string::npos) << r.err;
}

// A duplicate is skipped and counted but is no failure, so importing the same file again exits 0,
// unlike a rejected recipe, which gives 1.
TEST_F(CliTest, SecondImportAddsNothingAndStillExitsZero) {
    const std::string file = Input("a.mmf", MmFile({kApple}));
    EXPECT_EQ(Cli({"import", file}).code, 0);
    const Ran again = Cli({"import", file});
    EXPECT_EQ(again.code, 0);
    EXPECT_NE(again.out.find("0 imported, 1 duplicates skipped"), std::string::npos) << again.out;
    EXPECT_EQ(Cli({"list"}).out, "     1  Pies\n");
}

TEST_F(CliTest, UnreadableFilesExitOne) {
    // The length 3 is given because the first byte is zero: built from the literal alone, the
    // string would be empty.
    EXPECT_EQ(Cli({"import", Input("x.bin", std::string("\0\1\2", 3))}).code, 1);
    EXPECT_EQ(Cli({"import", input_ + "/missing"}).code, 1);
}

TEST_F(CliTest, UsageErrorsExitTwo) {
    // The input "x" does not exist, and a missing input alone would give exit 1. Getting 2 shows
    // that the bad encoding and the 120-character category name are refused as arguments. The
    // last, empty list stands for a call with `-C` and no command.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"import"}, {"import", "--encoding", "latin-9", "x"}, {"frobnicate"},
                                               {"export", "out"}, {"export", "--format", "xml", "out"},
                                               {"import", "--category", std::string(120, 'c'), "x"}, {}})
        EXPECT_EQ(Cli(args).code, 2) << (args.empty() ? "(none)" : args[0]);
}

// An option given last without its value is refused by name, and nothing is imported.
TEST_F(CliTest, AnOptionWithoutItsValueIsRefused) {
    // The file comes before the option, so the command has a valid input and the missing value is
    // the one thing left to stop it.
    const std::string file = Input("a.mmf", MmFile({kApple}));
    for (const char* option : {"--category", "--encoding", "--rejects"}) {
        const Ran r = Cli({"import", file, option});
        EXPECT_EQ(r.code, 2) << option;
        EXPECT_EQ(r.err, "zestory-cli: " + std::string(option) + " needs a value\n") << option;
    }
    EXPECT_EQ(Reopened(), StoreImage{});
    const std::string out = input_ + "/out.mmf";
    for (const char* option : {"--format", "--category"}) {
        const Ran r = Cli({"export", out, option});
        EXPECT_EQ(r.code, 2) << option;
        EXPECT_EQ(r.err, "zestory-cli: " + std::string(option) + " needs a value\n") << option;
        EXPECT_FALSE(std::filesystem::exists(out)) << option;
    }
}

TEST_F(CliTest, HelpForTheProgramAndEachCommandAndVersion) {
    const Ran help = Cli({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: zestory-cli"), std::string::npos);
    for (const char* command : {"import", "export", "list", "check"}) {
        const Ran r = Cli({command, "--help"});
        EXPECT_EQ(r.code, 0) << command;
        EXPECT_NE(r.out.find(std::string("zestory-cli [-C DIR] ") + command), std::string::npos) << command;
    }
    const Ran version = Cli({"--version"});
    EXPECT_EQ(version.code, 0);
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the output begins with the program's name.
    EXPECT_EQ(version.out.rfind("zestory-cli ", 0), 0u);
}

TEST_F(CliTest, ImportRefusesWhileTheStoreIsLockedAndChangesNothing) {
    EXPECT_EQ(Cli({"import", Input("a.mmf", MmFile({kApple}))}).code, 0);
    // Taken before the lock and compared while it is still held, so neither the refused import nor
    // the lock itself may show as a change in the folder. The first import makes sure there is a
    // store to compare.
    const DirSnapshot before = SnapshotDir(dir_);
    StoreLock gui;
    ASSERT_EQ(gui.Take(dir_), StoreLock::Result::Taken);
    const Ran r = Cli({"import", Input("b.mmf", MmFile({kLeek}))});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("in use"), std::string::npos) << r.err;
    EXPECT_EQ(SnapshotDir(dir_), before);
    gui.Release();
    // The same file goes in once the lock is released, so the refusal came from the lock and not
    // from the file.
    EXPECT_EQ(Cli({"import", input_ + "/b.mmf"}).code, 0);
}

TEST_F(CliTest, TheStoreLockKeepsASecondHolderOutUntilReleased) {
    StoreLock first;
    ASSERT_EQ(first.Take(dir_), StoreLock::Result::Taken);
    StoreLock second;
    // Both holders live in this one process, so the lock has to belong to the StoreLock object. A
    // lock owned by the process as a whole, as classic fcntl record locks are, would let this
    // second Take succeed.
    EXPECT_EQ(second.Take(dir_), StoreLock::Result::HeldElsewhere);
    first.Release();
    EXPECT_EQ(second.Take(dir_), StoreLock::Result::Taken);
}

TEST_F(CliTest, DryRunWritesNothing) {
    // Taken before any import, so a dry run that created so much as an index file would differ
    // from it.
    const DirSnapshot empty = SnapshotDir(dir_);
    const Ran r = Cli({"import", "--dry-run", Input("a.mmf", MmFile({kApple}))});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("1 imported"), std::string::npos);
    EXPECT_EQ(SnapshotDir(dir_), empty) << "not even an empty store is made";
    // Nor does it clear what an interrupted write left: that is for a run that writes.
    WriteStoreFiles(dir_, {{"Pies", {{"Cherry pie", "cherries", "Bake."}}}});
    WriteFileBytes(dir_ + "/Pies.new", BytesOf("left by a crash"));
    WriteFileBytes(dir_ + "/category.new", BytesOf("left by a crash"));
    const DirSnapshot before = SnapshotDir(dir_);
    const Ran again = Cli({"import", "--dry-run", input_ + "/a.mmf"});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("Pies "), std::string::npos) << again.out;
    EXPECT_EQ(SnapshotDir(dir_), before);
    // A category index too short for its count is no store to count against.
    WriteFileBytes(dir_ + "/category.idx", BytesOf("\x01"));
    // The count at the head of the index takes two bytes, as an index of no categories shows, and
    // the file now has one. Even a dry run has to stop here with exit 2 and print no summary.
    const Ran broken = Cli({"import", "--dry-run", input_ + "/a.mmf"});
    EXPECT_EQ(broken.code, 2);
    EXPECT_NE(broken.err.find("cannot open the store"), std::string::npos) << broken.err;
    EXPECT_EQ(broken.out, "");
}

TEST_F(CliTest, ExportMealMasterAndJson) {
    EXPECT_EQ(Cli({"import", Input("a.mmf", MmFile({kApple, kLeek}))}).code, 0);
    const std::string mm = input_ + "/out.mmf", json = input_ + "/out.json";
    // Only Soups is exported, so the apple pie in the other category must be absent from the file;
    // the JSON export below names no category and has to hold both recipes.
    EXPECT_EQ(Cli({"export", "--format", "mealmaster", "--category", "Soups", mm}).code, 0);
    const Bytes m = ReadFileBytes(mm);
    const std::string mmText(m.begin(), m.end());
    EXPECT_NE(mmText.find(" Categories: Soups\r\n"), std::string::npos);
    EXPECT_EQ(mmText.find("Apple pie"), std::string::npos);
    EXPECT_EQ(Cli({"export", "--format", "json", json}).code, 0);
    const Bytes j = ReadFileBytes(json);
    const std::string jsonText(j.begin(), j.end());
    EXPECT_EQ(jsonText.front(), '[');
    EXPECT_NE(jsonText.find("\"name\": \"Apple pie\""), std::string::npos);
    EXPECT_NE(jsonText.find("\"name\": \"Leek soup\""), std::string::npos);
    EXPECT_EQ(Cli({"export", "--format", "json", "--category", "Nothing", json}).code, 2);
}

TEST_F(CliTest, CheckReportsEachProblemAndRepairFixesWhatItCan) {
    WriteStoreFiles(dir_, {{"Soups", {{"Corn soup", "corn", "Boil."}, {"Bean soup", "beans", "Soak."}}}});
    EXPECT_EQ(Cli({"check"}).code, 0);
    // A count out of step with the index, a block past the end of the data file, a leftover.
    WriteFileBytes(dir_ + "/category.idx", CategoryIndexBytes({{"Soups", "Soups.idx", "Soups.rcp", 5}}));
    WriteFileBytes(dir_ + "/Soups.new", BytesOf("x"));
    const DirSnapshot before = SnapshotDir(dir_);
    // Exit 1 means that problems were found. Without `--repair` the command only reports, which
    // the snapshot taken just before confirms.
    const Ran check = Cli({"check"});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.out.find("count 5 but Soups.idx holds 2 records"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("Soups.new"), std::string::npos) << check.out;
    EXPECT_EQ(SnapshotDir(dir_), before) << "check without --repair wrote something";
    const Ran repair = Cli({"check", "--repair"});
    // Exit 0 after a repair means that nothing is left to mend, and the plain check that follows
    // has to agree. When something remains, as further down, the repair exits 1 instead.
    EXPECT_EQ(repair.code, 0) << repair.out;
    EXPECT_EQ(Cli({"check"}).code, 0);
    // What recovery cannot mend is reported as left.
    WriteFileBytes(dir_ + "/Soups.idx", BytesOf("short"));
    const Ran broken = Cli({"check", "--repair"});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.out.find("not repaired"), std::string::npos) << broken.out;
}

// A data file cut short: each recipe keeps what is left of its texts, one with nothing left is
// taken out and its record kept beside the store; the store is sound afterwards.
TEST_F(CliTest, RepairMendsADataFileCutShort) {
    WriteStoreFiles(dir_, {{"Soups", {{"Corn soup", "corn", "Boil."}, {"Bean soup", "beans", "Soak."},
                                      {"Leek soup", "leeks", "Sweat."}}}});
    // Kept from before the repair, which rewrites the index, to compare with the record that ends
    // up in Soups.lost.
    const Bytes index = ReadFileBytes(dir_ + "/Soups.idx");
    // Corn soup's block holds 9 bytes from 0, Bean soup's 10 from 9, Leek soup's 11 from 19.
    WriteFileBytes(dir_ + "/Soups.rcp", BytesOf("cornBoil.bea"));
    const DirSnapshot cut = SnapshotDir(dir_);
    EXPECT_EQ(Cli({"check"}).code, 1);
    const Ran repair = Cli({"check", "--repair"});
    EXPECT_EQ(repair.code, 0) << repair.out;
    // The cut file is 12 bytes long. Bean soup's block starts at 9, so 12 - 9 = 3 of its 10 bytes
    // remain. Ingredients come first in a block, so all three belong to "beans" and none to the
    // directions.
    EXPECT_NE(repair.out.find("category 1 (Soups), recipe 2 \"Bean soup\": its text ran past the end of Soups.rcp; "
                              "kept the 3 of 10 bytes that are left (ingredients 3 of 5, directions 0 of 5)"),
              std::string::npos) << repair.out;
    // Leek soup's block starts at 19, beyond the 12 bytes there are, so no part of its text can be
    // kept.
    EXPECT_NE(repair.out.find("category 1 (Soups), recipe 3 \"Leek soup\": nothing of its text is left in Soups.rcp; "
                              "taken out, its record kept in Soups.lost"),
              std::string::npos) << repair.out;
    EXPECT_NE(repair.out.find("the store is sound"), std::string::npos) << repair.out;
    const Ran check = Cli({"check"});
    EXPECT_EQ(check.code, 0) << check.out;
    EXPECT_EQ(Reopened(), (StoreImage{{"Soups", {{"Corn soup", "corn", "Boil."}, {"Bean soup", "bea", ""}}}}));
    // The record taken out, as the index held it.
    const Bytes lost = ReadFileBytes(dir_ + "/Soups.lost");
    ASSERT_EQ(lost.size(), kRecipeRecBytes);
    // Index records have a fixed size, so the third recipe's record runs from 2 to 3 times that
    // size. It has to be kept byte for byte.
    EXPECT_EQ(lost, Bytes(index.begin() + 2 * kRecipeRecBytes, index.begin() + 3 * kRecipeRecBytes));
    // The repair may leave no working files behind; Soups.lost is the one addition to the store's
    // own three files.
    for (const auto& [name, bytes] : SnapshotDir(dir_))
        EXPECT_TRUE(name == "category.idx" || name == "Soups.idx" || name == "Soups.rcp" || name == "Soups.lost") << name;
    // A repair cut short after keeping the record and done again keeps it once.
    for (const auto& [name, bytes] : cut) WriteFileBytes(dir_ + "/" + name, bytes);
    // Writing the cut files back does not remove the Soups.lost of the first repair, so this run
    // meets a record that is already kept. One record's size afterwards, not two, shows that it
    // was not added again.
    EXPECT_EQ(Cli({"check", "--repair"}).code, 0);
    EXPECT_EQ(ReadFileBytes(dir_ + "/Soups.lost").size(), kRecipeRecBytes);
    EXPECT_EQ(Cli({"check"}).code, 0);
}

TEST_F(CliTest, MealMasterRoundTripThroughTheProgram) {
    // The texts are chosen to collide with the format: a line of MMMMM closes a recipe in
    // Meal-Master, a leading dash marks a continued ingredient line, and the outer spaces and the
    // final line break are easily trimmed. All of them have to come back unchanged.
    WriteStoreFiles(dir_, {{"Breads", {{"Rye", "2 c rye\r\n-salt", "MMMMM\r\n-----\r\n  Knead.  "}}},
                           {"Soups", {{"Corn soup", "corn", "Boil.\r\n"}}}});
    const std::string out = input_ + "/all.mmf";
    ASSERT_EQ(Cli({"export", "--format", "mealmaster", out}).code, 0);
    const DirSnapshot original = SnapshotDir(dir_);
    // The store is emptied before the import, or the recipes would be skipped as duplicates and
    // the comparison would prove nothing about the exported file.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    ASSERT_EQ(Cli({"import", out}).code, 0);
    EXPECT_EQ(Reopened(), (StoreImage{{"Breads", {{"Rye", "2 c rye\r\n-salt", "MMMMM\r\n-----\r\n  Knead.  "}}},
                                      {"Soups", {{"Corn soup", "corn", "Boil.\r\n"}}}}));
    (void)original;
}

// The program's own recipe text file goes in with the bytes "Load Recipe From Text File" stores,
// and a recipe whose extras had to give way is counted.
TEST_F(CliTest, ImportKeepsTheEditorsBytesAndCountsExtrasThatGaveWay) {
    // Each text fits the 4095-byte limit alone, but not both: 97 repeats of 31 characters make
    // 3007, 158 of 19 make 3002, together 6009. So the description has to give way to the steps.
    std::string description, steps;
    while (description.size() < 3000) description += "A stew to warm a winter night. ";
    while (steps.size() < 3000) steps += "Stir now and then. ";
    const std::string json = "{\"@type\":\"Recipe\",\"name\":\"Stew\",\"recipeCategory\":\"Stews\",\"description\":\"" +
                             description + "\",\"recipeIngredient\":[\"1 onion\"],\"recipeInstructions\":\"" + steps +
                             "\"}";
    const Ran r = Cli({"import", Input("pancakes.txt", "Pancakes\r\n\r\n2 eggs\r\nmilk\r\n\r\nMix."),
                       Input("stew.json", json)});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("1 recipes with lines before their directions (description, yield, times, ...) "
                         "shortened or left out to fit 4095 bytes"), std::string::npos) << r.out;
    const StoreImage image = Reopened();
    ASSERT_EQ(image.size(), 2u);
    // The text file names no category, so its recipe goes into "Imported". The line break after
    // "milk" stays with the ingredients; the empty line after it only separates them from the
    // directions.
    EXPECT_EQ(image[0].name, "Imported");
    EXPECT_EQ(image[0].recipes, (std::vector<Recipe>{{"Pancakes", "2 eggs\r\nmilk\r\n", "Mix."}}));
    // "Stir now and then." is 18 characters, so this compares the very end of the directions: the
    // steps survive to their last sentence, without the blank that followed it.
    EXPECT_EQ(image[1].recipes.at(0).directions.substr(image[1].recipes[0].directions.size() - 18), "Stir now and then.");
}

}  // namespace

#include <pty.h>

namespace {

// On a terminal the import draws a progress bar instead of a line per file.
TEST_F(CliTest, OnATerminalAProgressBarIsShown) {
    const std::string file = Input("a.mmf", MmFile({kApple, kLeek}));
    int master = -1;
    // The child gets the new terminal as its standard input, output and error, so the program
    // believes it is talking to a user. All it prints, on either stream, arrives at `master`.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // execv wants writable argument strings ended by a null pointer, hence the named strings
        // and data(). If the program cannot be started, _exit leaves the child at once without
        // running the test's own cleanup, and its status 98 fails the exit check below.
        std::string program = ZESTORY_CLI, c = "-C", dir = work_, import = "import", path = file;
        char* argv[] = {program.data(), c.data(), dir.data(), import.data(), path.data(), nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(98);
    }
    std::string seen;
    char buffer[4096];
    // Reads to the end before waiting for the child: a program blocked on a full terminal buffer
    // would never exit. On Linux the read fails, rather than returning 0, once the other side is
    // closed, so both count as the end.
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // the terminal closes with the program
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    // The exit status means something only after a normal exit, so that is asked first; a program
    // killed by a signal fails here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Each drawing of the bar starts with a carriage return, which puts it over the one before.
    EXPECT_NE(seen.find("\r["), std::string::npos) << seen;
    EXPECT_NE(seen.find("file 1/1"), std::string::npos) << seen;
    EXPECT_NE(seen.find(" recipes "), std::string::npos) << seen;
    EXPECT_NE(seen.find(" left"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("a.mmf: Meal-Master"), std::string::npos) << "a line per file on a terminal";
    EXPECT_NE(seen.find("2 imported"), std::string::npos) << seen;
}

TEST_F(CliTest, ListAndExportErrorsExitTwo) {
    EXPECT_EQ(Cli({"list"}).code, 2);  // no store yet
    EXPECT_EQ(Cli({"import", Input("a.mmf", MmFile({kApple}))}).code, 0);
    EXPECT_EQ(Cli({"list", "Nothing"}).code, 2);
    // The store and the format are fine here; the missing output folder alone makes the export
    // fail.
    EXPECT_EQ(Cli({"export", "--format", "json", input_ + "/no/such/dir/out.json"}).code, 2);
}

}  // namespace
