// SPDX-License-Identifier: MIT
// Which collection zestory-cli works on: -C DIR, the store of the current directory, or else the
// desktop's collection, the one Zestory's menu entry opens.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/exchange/import_support.h"

namespace fs = std::filesystem;

namespace {

struct Ran {
    int code = -1;
    std::string out, err;
};

const MmRecipe kKuchen{"Apfelkuchen", "Cakes", {MmItem("6", "", "Apples")}, {"Bake."}};

// A scratch folder (the current directory), a home of its own and the files to import beside them;
// nothing of the machine's own home is ever looked at.
class DataDirectoryTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        char pattern[] = "/tmp/zestory-where-XXXXXX";
        root_ = ::mkdtemp(pattern);
        scratch_ = root_ + "/scratch";
        home_ = root_ + "/home";
        fs::create_directories(scratch_);
        fs::create_directories(home_);
        kuchen_ = Input("kuchen.mmf", MmFile({kKuchen}));
    }
    void TearDown() override {
        ImportTest::TearDown();
        fs::remove_all(root_);
    }

    // Runs zestory-cli in `cwd` with HOME set to our home and XDG_DATA_HOME as given (nullptr: unset).
    Ran Run(const std::string& cwd, const std::vector<std::string>& args, const char* xdgDataHome = nullptr) const {
        const std::string outPath = root_ + "/out.txt", errPath = root_ + "/err.txt";
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(cwd.c_str()) != 0) ::_exit(99);
            ::setenv("HOME", home_.c_str(), 1);
            if (xdgDataHome != nullptr)
                ::setenv("XDG_DATA_HOME", xdgDataHome, 1);
            else
                ::unsetenv("XDG_DATA_HOME");
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::string program = ZESTORY_CLI;
            std::vector<std::string> copy = args;
            std::vector<char*> argv{program.data()};
            for (std::string& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(98);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        Ran r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const Bytes out = ReadFileBytes(outPath), err = ReadFileBytes(errPath);
        r.out.assign(out.begin(), out.end());
        r.err.assign(err.begin(), err.end());
        return r;
    }

    std::string DefaultCollection() const { return home_ + "/.local/share/zestory/recipes"; }
    static std::vector<std::string> Titles(const StoreImage& image) {
        std::vector<std::string> titles;
        for (const CategoryImage& c : image)
            for (const auto& r : c.recipes) titles.push_back(c.name + "/" + r.title);
        return titles;
    }
    StoreImage StoreAt(const std::string& dir) {
        std::vector<std::string> problems;
        StoreImage image = ReopenStore(dir, problems);
        ResetStore();
        EXPECT_TRUE(problems.empty()) << dir;
        return image;
    }

    std::string root_, scratch_, home_, kuchen_;
};

// In a folder without a store the import goes where the desktop's Zestory looks, and says so.
TEST_F(DataDirectoryTest, WithoutAStoreHereTheImportGoesToTheDesktopsCollection) {
    struct Case {
        const char* name;
        const char* xdgDataHome;  // nullptr: unset; relative and empty values count as unset
        std::string collection;
    };
    const std::string xdg = root_ + "/xdg";
    for (const Case& c : {Case{"default", nullptr, DefaultCollection()},
                          Case{"XDG_DATA_HOME", xdg.c_str(), xdg + "/zestory/recipes"},
                          Case{"relative XDG_DATA_HOME", "relative/data", DefaultCollection()},
                          Case{"empty XDG_DATA_HOME", "", DefaultCollection()}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home_ + "/.local");
        const Ran r = Run(scratch_, {"import", kuchen_}, c.xdgDataHome);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find("using the desktop's collection in " + c.collection), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_empty(scratch_)) << "the scratch folder got files";
        EXPECT_EQ(Titles(StoreAt(c.collection)), std::vector<std::string>{"Cakes/Apfelkuchen"});
        // The other commands find it there too.
        const Ran list = Run(scratch_, {"list"}, c.xdgDataHome);
        EXPECT_EQ(list.code, 0) << list.err;
        EXPECT_NE(list.out.find("Cakes"), std::string::npos) << list.out;
        EXPECT_NE(list.err.find(c.collection), std::string::npos) << list.err;
        fs::remove_all(xdg);
    }
}

// Before the desktop's collection exists, the commands that only read say there is none and make
// nothing; so does a dry run.
TEST_F(DataDirectoryTest, WithoutTheDesktopsCollectionTheReadingCommandsSayThereIsNone) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list"}, {"check"}, {"check", "--repair"}, {"export", "--format", "json", root_ + "/all.json"},
             {"import", "--dry-run", kuchen_}}) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        const Ran r = Run(scratch_, args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("there is no collection yet"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(DefaultCollection()), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_empty(scratch_));
        EXPECT_TRUE(fs::is_empty(home_)) << "something was made in the home";
        EXPECT_FALSE(fs::exists(root_ + "/all.json"));
    }
}

// A store here, -C DIR, and a data directory entered by hand are used as before, without a word.
TEST_F(DataDirectoryTest, AStoreHereOrANamedOneIsUsedAsBefore) {
    const std::string named = root_ + "/named";
    fs::create_directories(named);
    fs::create_directories(scratch_ + "/recipes");
    struct Case {
        const char* name;
        std::string cwd;
        std::vector<std::string> options;
        std::string store;
    };
    for (const Case& c : {Case{"a recipes folder here", scratch_, {}, scratch_ + "/recipes"},
                          Case{"-C DIR", home_, {"-C", named}, named},
                          Case{"-CDIR", home_, {"-C" + named}, named}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"import", kuchen_});
        const Ran r = Run(c.cwd, args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Titles(StoreAt(c.store)), std::vector<std::string>{"Cakes/Apfelkuchen"});
    }
    // Inside the data directory itself, its category.idx (in any letter case) marks the store.
    const std::string inside = scratch_ + "/recipes";
    fs::rename(inside + "/category.idx", inside + "/CATEGORY.IDX");
    const Ran list = Run(inside, {"list"});
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(list.err, "");
    EXPECT_NE(list.out.find("Cakes"), std::string::npos) << list.out;
    EXPECT_FALSE(fs::exists(home_ + "/.local"));
}

// A directory name from the environment reaches the terminal with its control characters made harmless.
TEST_F(DataDirectoryTest, AHostileDirectoryNameIsShownHarmlessly) {
    const std::string xdg = root_ + "/evil\n\x1b[31mname";
    const Ran r = Run(scratch_, {"import", kuchen_}, xdg.c_str());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("evil??[31mname/zestory/recipes"), std::string::npos) << r.err;
    EXPECT_EQ(Titles(StoreAt(xdg + "/zestory/recipes")), std::vector<std::string>{"Cakes/Apfelkuchen"});
}

}  // namespace
