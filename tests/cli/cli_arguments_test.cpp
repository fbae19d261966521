// SPDX-License-Identifier: MIT
// zestory-cli's arguments as a user writes them (both forms of -C, a companion's folder, too many
// arguments) and what it prints of names from the store (bytes a terminal must not get, the mark of
// a new category).
#include <fcntl.h>
#include <pty.h>
#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/cli/run_cli.h"
#include "tests/exchange/import_support.h"
#include "tests/store/store_bytes.h"

namespace {

using Output = CliRun;

// A working folder `work_` with the store in work_/recipes, and an empty folder `elsewhere_` to run in.
class CliArgumentsTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        char pattern[] = "/tmp/zestory-cli-args-XXXXXX";
        work_ = ::mkdtemp(pattern);
        std::filesystem::remove_all(dir_);
        dir_ = work_ + "/recipes";
        elsewhere_ = work_ + "/elsewhere";
        std::filesystem::create_directories(dir_);
        std::filesystem::create_directories(elsewhere_);
    }
    void TearDown() override {
        ImportTest::TearDown();
        std::filesystem::remove_all(work_);
    }
    // A store of categories with these names (Windows-1252 bytes), each with its two empty files.
    void WriteStore(const std::vector<std::string>& names) {
        std::vector<CategorySpec> specs;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string stem = "CAT" + std::to_string(i);
            specs.push_back({names[i], stem + ".idx", stem + ".rcp", 0});
            WriteFileBytes(dir_ + "/" + stem + ".idx", {});
            WriteFileBytes(dir_ + "/" + stem + ".rcp", {});
        }
        WriteFileBytes(dir_ + "/category.idx", CategoryIndexBytes(specs));
    }
    std::string work_, elsewhere_;
};

TEST_F(CliArgumentsTest, TheStoreFolderIsGivenAsDashCDirOrDashCDIRAndACompanionsFolderMeansItsParent) {
    WriteStore({"Soups"});
    std::filesystem::create_directories(work_ + "/vinmora");
    std::filesystem::create_directories(work_ + "/platrix");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-C", work_, "list"}, {"-C" + work_, "list"}, {"-C", work_ + "/vinmora", "list"},
             {"-C" + work_ + "/platrix", "list"}}) {
        SCOPED_TRACE(args[0] + (args.size() > 2 ? " " + args[1] : ""));
        const Output r = RunCliIn(elsewhere_, args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "     0  Soups\n");
    }
    const Output missing = RunCliIn(elsewhere_, {"-C"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err, "zestory-cli: -C needs a directory\n");
}

TEST_F(CliArgumentsTest, TooManyOrUnknownArgumentsStopTheCommandWithExitTwo) {
    WriteStore({"Soups", "Pies"});
    struct Case {
        std::vector<std::string> args;
        const char* complaint;
    };
    const Case cases[] = {
        {{"list", "Soups", "Pies"}, "list: one category at most"},
        {{"list", "-x"}, "list: one category at most"},
        {{"export", "--format", "json", "a.json", "b.json"}, "export: one output file only"},
        {{"export", "--format", "json", "--verbose", "a.json"}, "export: unknown option --verbose"},
        {{"export", "--format", "json", "--category"}, "--category needs a value"},
        {{"check", "--repair", "now"}, "check: unknown argument now"},
        {{}, "Usage: zestory-cli [-C DIR] COMMAND"},
        {{"export", "a.json"}, "export: --format mealmaster or --format json is needed"},
        {{"export", "--format", "json"}, "export: no output file named"},
        {{"import", "--encoding", "latin-9", "a.mmf"},
         "unknown encoding \"latin-9\" (auto, cp437, cp850, windows-1252 or utf-8)"},
        {{"frobnicate"}, "zestory-cli: unknown command \"frobnicate\" (see zestory-cli --help)"},
        {{"import", "--bogus", "a.mmf"}, "import: unknown option --bogus"},
        {{"import", "a.mmf", "--category"}, "--category needs a value"},
        {{"import", "a.mmf", "--encoding"}, "--encoding needs a value"},
        {{"import", "a.mmf", "--rejects"}, "--rejects needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complaint);
        std::vector<std::string> args = {"-C", work_};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Output r = RunCliIn(elsewhere_, args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.complaint), std::string::npos) << r.err;
        if (!c.args.empty()) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "the command went on: " << r.err;
        }
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(elsewhere_ + "/a.json"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere_ + "/json"));
    const Output one = RunCliIn(elsewhere_, {"-C", work_, "list", "Pies"});
    EXPECT_EQ(one.code, 0) << one.err;
    const Output exported = RunCliIn(elsewhere_, {"-C", work_, "export", "--format", "json", "all.json"});
    EXPECT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.out, "0 recipes of 2 categories written to all.json\n");
}

// A store that cannot even be locked (its folder is no folder) is left alone with exit 2.
TEST_F(CliArgumentsTest, AStoreThatCannotBeLockedStopsTheChangingCommands) {
    const std::string notAFolder = work_ + "/notes.txt";
    WriteFileBytes(notAFolder, BytesOf("my notes"));
    const MmRecipe apple{"Apple pie", "Pies", {MmItem("6", "", "Apples")}, {"Bake."}};
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"import", Input("a.mmf", MmFile({apple}))}, {"check", "--repair"}}) {
        SCOPED_TRACE(command[0]);
        std::vector<std::string> args = {"-C", notAFolder};
        args.insert(args.end(), command.begin(), command.end());
        const Output r = RunCliIn(elsewhere_, args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "zestory-cli: cannot lock the store in " + notAFolder + "\n");
        EXPECT_EQ(ReadFileBytes(notAFolder), BytesOf("my notes"));
    }
}

// After "--" every argument is a file, even one that looks like an option; --keep-duplicates stores
// a recipe that is there already once more.
TEST_F(CliArgumentsTest, FilesAfterTheSeparatorAndDuplicatesKeptOnRequest) {
    const MmRecipe apple{"Apple pie", "Pies", {MmItem("6", "", "Apples")}, {"Bake."}};
    const std::string odd = elsewhere_ + "/-odd.mmf";
    WriteFileBytes(odd, BytesOf(MmFile({apple})));
    const Output refused = RunCliIn(elsewhere_, {"-C", work_, "import", "-odd.mmf"});
    EXPECT_EQ(refused.code, 2) << refused.out;
    const Output first = RunCliIn(elsewhere_, {"-C", work_, "import", "--", "-odd.mmf"});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("1 imported, 0 duplicates skipped"), std::string::npos) << first.out;
    const Output again = RunCliIn(elsewhere_, {"-C", work_, "import", "--keep-duplicates", odd});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("1 imported, 0 duplicates skipped"), std::string::npos) << again.out;
    EXPECT_EQ(RunCliIn(elsewhere_, {"-C", work_, "list"}).out, "     2  Pies\n");
}

// A category whose files cannot be read is not listed as if it had no recipes.
TEST_F(CliArgumentsTest, ListingACategoryWhoseFilesCannotBeReadSaysSo) {
    WriteStore({"Soups"});
    std::filesystem::remove(dir_ + "/CAT0.idx");
    const Output r = RunCliIn(elsewhere_, {"-C", work_, "list", "Soups"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "zestory-cli: list: the files of Soups cannot be read\n");
    EXPECT_EQ(r.out, "");
}

// An error that stops a command is said once, with exit 2, and the store is left as it was.
TEST_F(CliArgumentsTest, AnErrorThatStopsTheCommandIsSaidOnceAndChangesNothing) {
    const MmRecipe apple{"Apple pie", "Pies", {MmItem("6", "", "Apples")}, {"Bake."}};
    const MmRecipe noTitle{"", "Pies", {MmItem("6", "", "Apples")}, {"Bake."}};
    const std::string file = Input("a.mmf", MmFile({apple, noTitle}));
    WriteStore({"Soups"});
    struct Case {
        std::vector<std::string> args;
        std::string complaint;
    };
    // The rejects file is made before anything is imported, and written at the end: a rejects file
    // that cannot be made stops the import before it begins, one that cannot be written is said.
    const Case cases[] = {
        {{"import", "--rejects", work_ + "/no-such-folder/rejects.mmf", file},
         "cannot create the rejects file " + work_ + "/no-such-folder/rejects.mmf"},
        {{"import", "--rejects", "/dev/full", file}, "cannot write the rejects file /dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complaint);
        std::vector<std::string> args = {"-C", work_};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Output r = RunCliIn(elsewhere_, args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.substr(0, 13 + c.complaint.size()), "zestory-cli: " + c.complaint) << r.err;
        if (&c == &cases[0]) {
            EXPECT_EQ(RunCliIn(elsewhere_, {"-C", work_, "list"}).out, "     0  Soups\n") << "imported all the same";
        }
    }
    // A folder without a store cannot be opened, nor repaired, nor imported into when its index is no file.
    std::filesystem::remove(dir_ + "/category.idx");
    std::filesystem::create_directory(dir_ + "/category.idx");
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"import", file}, {"import", "--dry-run", file}, {"check", "--repair"}}) {
        SCOPED_TRACE(command.back());
        std::vector<std::string> args = {"-C", work_};
        args.insert(args.end(), command.begin(), command.end());
        const Output r = RunCliIn(elsewhere_, args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/category.idx"));
}

// A store of no categories at all (its index holds the count 0 and nothing else) is sound.
TEST_F(CliArgumentsTest, AStoreWithoutCategoriesIsSound) {
    WriteStore({});
    ASSERT_EQ(std::filesystem::file_size(dir_ + "/category.idx"), 2u);
    const Output r = RunCliIn(elsewhere_, {"-C", work_, "check"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "the store is sound\n");
}

// On a terminal the progress bar is drawn whole, and ended with a line break before the summary.
TEST_F(CliArgumentsTest, OnATerminalTheBarIsWholeAndEndsBeforeTheSummary) {
    const MmRecipe apple{"Apple pie", "Pies", {MmItem("6", "", "Apples")}, {"Bake."}};
    const std::string file = Input("a.mmf", MmFile({apple}));
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::string program = ZESTORY_CLI, c = "-C", dir = work_, import = "import", path = file;
        char* argv[] = {program.data(), c.data(), dir.data(), import.data(), path.data(), nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(98);
    }
    std::string seen;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) seen.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::size_t bar = seen.find("\r[");
    ASSERT_NE(bar, std::string::npos) << seen;
    ASSERT_GT(seen.size(), bar + 27);
    EXPECT_EQ(seen[bar + 26], ']') << seen;
    EXPECT_EQ(seen.substr(bar + 2, 24).find_first_not_of("#-"), std::string::npos) << seen;
    const std::size_t summary = seen.find("Category");
    ASSERT_NE(summary, std::string::npos) << seen;
    EXPECT_EQ(seen[summary - 1], '\n') << "the summary follows the bar on its line: " << seen;
}

// Names from the store reach the terminal with no control bytes (C0, DEL, and the C1 controls that
// the five bytes Windows-1252 leaves undefined would become); the defined bytes are shown as UTF-8.
TEST_F(CliArgumentsTest, NamesArePrintedWithoutControlBytes) {
    WriteStore({std::string("Tab\tBell\aEsc\x1b[2JDel\x7f"), std::string("Undefined \x81\x8d\x8f\x90\x9d end"),
                std::string("Euro \x80 Caf\xe9 \x9c")});
    const Output r = RunCliIn(elsewhere_, {"-C", work_, "list"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "     0  Tab?Bell?Esc?[2JDel?\n"
                     "     0  Undefined ????? end\n"
                     "     0  Euro \xe2\x82\xac Caf\xc3\xa9 \xc5\x93\n");
}

TEST_F(CliArgumentsTest, OnlyACategoryThatTheImportMadeAndFilledIsMarkedNew) {
    const MmRecipe apple{"Apple pie", "Pies", {MmItem("6", "", "Apples")}, {"Bake."}};
    const MmRecipe pear{"Pear pie", "Pies", {MmItem("4", "", "Pears")}, {"Bake."}};
    const MmRecipe leek{"Leek soup", "Soups", {MmItem("2", "", "Leeks")}, {"Sweat."}};
    Output first = RunCliIn(elsewhere_, {"-C", work_, "import", Input("a.mmf", MmFile({apple}))});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("\nPies (new) "), std::string::npos) << first.out;
    // Into a category that is there already: no mark, though the import added to it.
    Output second = RunCliIn(elsewhere_, {"-C", work_, "import", Input("b.mmf", MmFile({pear, leek}))});
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_NE(second.out.find("\nPies      "), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find("Pies (new)"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("\nSoups (new) "), std::string::npos) << second.out;
}

}  // namespace
