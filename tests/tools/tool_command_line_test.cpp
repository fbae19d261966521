// SPDX-License-Identifier: MIT
// The small programs answer --help and --version and refuse unknown options, instead of taking them
// for the names of the directories to write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The outcome of one program run. The code stays -1 when the program did not exit by itself, for
// instance when a signal ended it.
struct Ran {
    int code = -1;
    std::string out, err;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Keeps two places apart under one temporary root: the working directory the programs run in, and
// the root itself, which receives their captured output. An empty working directory then means
// that the program made nothing.
class ToolCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zestory-tools-XXXXXX";
        root_ = ::mkdtemp(pattern);
        cwd_ = root_ + "/cwd";
        fs::create_directories(cwd_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs `program` with `args` in an empty working directory.
    Ran Run(const std::string& program, const std::vector<std::string>& args) const {
        const std::string outPath = root_ + "/out.txt", errPath = root_ + "/err.txt";
        const pid_t pid = ::fork();
        if (pid == 0) {
            // 99 here and 98 after a failed execv differ from the 0 and 2 the tests expect, so a
            // child that never became the program is not taken for one that answered.
            if (::chdir(cwd_.c_str()) != 0) ::_exit(99);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            // Every run reuses the same two files, and O_TRUNC keeps the output of an earlier run
            // out of this one.
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(err, 2);
            // execv wants pointers to writable characters, hence the copies. Both must be complete
            // before their addresses are taken and stay untouched afterwards. For {"out", "-x"}
            // the array becomes path, "out", "-x", null.
            std::string path = program;
            std::vector<std::string> copy = args;
            std::vector<char*> argv{path.data()};
            for (std::string& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(path.c_str(), argv.data());
            ::_exit(98);
        }
        // The files are read only after the child has ended, when its output is complete.
        int status = 0;
        ::waitpid(pid, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(outPath), Slurp(errPath)};
    }

    // The paths come from the build as macros, and the icon program takes part only where its
    // macro is defined. The child changes directory before execv, so a path relative to the test's
    // own directory would not be found.
    std::vector<std::string> Programs() const {
        std::vector<std::string> programs{ZESTORY_SAMPLE};
#ifdef ZESTORY_ICON
        programs.push_back(ZESTORY_ICON);
#endif
        return programs;
    }

    std::string root_, cwd_;
};

TEST_F(ToolCommandLineTest, HelpAndVersionAreAnsweredAndNothingIsMade) {
    for (const std::string& program : Programs()) {
        const std::string name = fs::path(program).filename().string();
        for (const char* option : {"--help", "-h"}) {
            SCOPED_TRACE(name + " " + option);
            const Ran r = Run(program, {option});
            EXPECT_EQ(r.code, 0) << r.err;
            // rfind with start position 0 can match only at the very beginning, so this tests for
            // a prefix.
            EXPECT_EQ(r.out.rfind("Usage: " + name + " ", 0), 0u) << r.out;
            EXPECT_NE(r.out.find("--version"), std::string::npos) << r.out;
            EXPECT_TRUE(fs::is_empty(cwd_)) << "a folder was made for the option";
        }
        const Ran version = Run(program, {"--version"});
        EXPECT_EQ(version.code, 0) << name;
        EXPECT_EQ(version.out, name + " 1.0\n");
        EXPECT_TRUE(fs::is_empty(cwd_)) << name;
    }
}

TEST_F(ToolCommandLineTest, UnknownOptionsAreRefusedBeforeAnythingIsWritten) {
    for (const std::string& program : Programs()) {
        const std::string name = fs::path(program).filename().string();
        // The unknown option comes first, after an operand, in short form with a value, and as a
        // known option given a value it does not take.
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"--frobnicate"}, {"out", "-x"}, {"-v", "16"}, {"out", "16", "--help=yes"}}) {
            // The trace shows the first argument only, so the two cases that begin with "out" read
            // alike in a failure.
            SCOPED_TRACE(name + " " + args.front());
            const Ran r = Run(program, args);
            EXPECT_EQ(r.code, 2);
            EXPECT_NE(r.err.find(name + ": unknown option '"), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
            EXPECT_TRUE(fs::is_empty(cwd_)) << "something was written";
        }
    }
}

// After "--" a name that looks like an option is a name; a missing operand is a usage error.
TEST_F(ToolCommandLineTest, OperandsAfterTheEndOfTheOptionsAreNames) {
    // The name is relative, so both levels of it must appear below the working directory.
    const Ran sample = Run(ZESTORY_SAMPLE, {"--", "--odd/recipes"});
    EXPECT_EQ(sample.code, 0) << sample.err;
    EXPECT_TRUE(fs::exists(cwd_ + "/--odd/recipes/category.idx"));
    const Ran none = Run(ZESTORY_SAMPLE, {});
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("usage: zestory_sample"), std::string::npos) << none.err;
    const Ran two = Run(ZESTORY_SAMPLE, {"a", "b"});
    EXPECT_EQ(two.code, 2);
    // The working directory already holds the first run's store, so this looks for the refused
    // name instead of an empty directory.
    EXPECT_FALSE(fs::exists(cwd_ + "/a"));
#ifdef ZESTORY_ICON
    const Ran icon = Run(ZESTORY_ICON, {"--", "-icons", "16"});
    EXPECT_EQ(icon.code, 0) << icon.err;
    EXPECT_TRUE(fs::exists(cwd_ + "/-icons/16x16/apps/zestory.png"));
    // A directory without any size is a usage error too.
    EXPECT_EQ(Run(ZESTORY_ICON, {"icons"}).code, 2);
#endif
}

}  // namespace
