// SPDX-License-Identifier: MIT
// A second copy says on standard error which collection the running copy has open, and ends with 0.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <string>

#include "app/already_running.h"

namespace fs = std::filesystem;

namespace {

// Two real copies of the program on the offscreen platform, with a runtime directory of their own so
// that no other running copy takes part.
class TwoCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so the pattern has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/zestory-two-XXXXXX";
        root_ = ::mkdtemp(pattern);
        fs::create_directories(root_ + "/rt");
        // Replaces the mode with owner-only access. Qt can complain on standard error about a
        // runtime directory that others may enter, and the tests compare standard error as a
        // whole.
        fs::permissions(root_ + "/rt", fs::perms::owner_all);
    }
    void TearDown() override {
        // The running copy has to end before its working directory is deleted. A test that failed
        // before starting it finds NotRunning here and goes straight to the removal.
        if (first_.state() != QProcess::NotRunning) {
            first_.terminate();
            first_.waitForFinished(10000);
        }
        fs::remove_all(root_);
    }

    // Both copies are set up here, so they share one runtime directory and differ only in the
    // directory they work in.
    void Prepare(QProcess& program, const std::string& dir) const {
        program.setProgram(QStringLiteral(ZESTORY_BINARY));
        program.setWorkingDirectory(QString::fromStdString(dir));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(root_ + "/rt"));
        program.setProcessEnvironment(env);
    }

    // Starts the first copy in `dir` and waits until its window has set up the store.
    void StartFirst(const std::string& dir) {
        fs::create_directories(dir + "/recipes");
        Prepare(first_, dir);
        first_.start();
        ASSERT_TRUE(first_.waitForStarted(10000));
        // waitForFinished serves as the pause: 200 rounds of 50 ms give the copy about 10 seconds.
        // If it ends early the calls return at once, so the assertions below report it without the
        // full wait.
        for (int i = 0; i < 200 && !fs::exists(dir + "/recipes/category.idx"); ++i) first_.waitForFinished(50);
        ASSERT_TRUE(fs::exists(dir + "/recipes/category.idx"));
        // A copy that wrote its index and then ended would pass the check above, yet leave nothing
        // for the second copy to find.
        ASSERT_EQ(first_.state(), QProcess::Running);
    }

    // Runs a second copy in `dir`; its standard error.
    std::string RunSecond(const std::string& dir, int& exitCode) const {
        QProcess second;
        Prepare(second, dir);
        second.start();
        EXPECT_TRUE(second.waitForFinished(20000));
        // The exit code means nothing after a crash, so a crash becomes -1 and cannot pass for the
        // expected 0.
        exitCode = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
        return second.readAllStandardError().toStdString();
    }

    std::string root_;
    QProcess first_;
};

TEST_F(TwoCopiesTest, ASecondCopyElsewhereNamesTheCollectionThatIsOpenAndEndsWithZero) {
    // A name no terminal should take as a command: a line break and an escape sequence.
    const std::string a = root_ + "/kitchen \x1b[2Jnew\nline";
    // An ASSERT inside a helper leaves only the helper. Without this wrapper the test would go on
    // with no first copy, and the "second" would be the only one running.
    ASSERT_NO_FATAL_FAILURE(StartFirst(a));
    // The escape byte and the line break each become one "?", while the printable "[2J" stays. The
    // notice names the recipes directory, not the working directory above it.
    const std::string shownA = root_ + "/kitchen ?[2Jnew?line/recipes";
    const std::string b = root_ + "/elsewhere";
    // With the directory already there, a missing index later on shows that the store was not
    // opened, and not merely that there was no place for it.
    fs::create_directories(b + "/recipes");

    int code = -1;
    const std::string err = RunSecond(b, code);
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(err, "Zestory is already running with the collection in " + shownA +
                       "; its window has been brought to the front.\n"
                       "Only one copy runs at a time, so the collection in " + b +
                       "/recipes was not opened: end the running copy first to work on it.\n");
    EXPECT_FALSE(fs::exists(b + "/recipes/category.idx")) << "the second copy opened its own store";

    // Started again where the running copy works: only the first line.
    const std::string same = RunSecond(a, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(same, "Zestory is already running with the collection in " + shownA +
                        "; its window has been brought to the front.\n");
    // Neither of the two later starts may have ended the first copy.
    EXPECT_EQ(first_.state(), QProcess::Running);
}

TEST(AlreadyRunningNoticeTest, WhatIsSaidFollowsWhatTheRunningCopyTold) {
    struct Case {
        const char* name;
        RunningCopy running;
        std::string here;
        std::string notice;
    };
    const QByteArray open = "/home/anna/.local/share/zestory/recipes";
    // In these cases the second flag is true where the notice says the window came to the front;
    // the two texts are the display and the open collection. The sentence about the collection not
    // opened needs a known open collection that differs from a non-empty `here`. In the last case
    // the direction override becomes "?" and the stray byte the UTF-8 replacement character; its
    // literal is split because "abc" would otherwise be read as more hex digits.
    const std::vector<Case> cases = {
        {"an earlier version tells no collection", {true, true, {}, {}}, "/tmp/x/recipes",
         "Zestory is already running; its window has been brought to the front.\n"},
        {"on another display", {true, false, "display :1", open}, "/tmp/x/recipes",
         "Zestory is already running on display :1. It has the collection in " + open.toStdString() +
             " open.\nOnly one copy runs at a time, so the collection in /tmp/x/recipes was not opened: end the "
             "running copy first to work on it.\n"},
        {"on another display, nothing told", {true, false, "display :1", {}}, "/tmp/x/recipes",
         "Zestory is already running on display :1.\n"},
        {"no answer", {false, false, {}, {}}, "/tmp/x/recipes", "Zestory is already running.\n"},
        {"nothing learnt", RunningCopy{}, "/tmp/x/recipes", "Zestory is already running.\n"},
        {"the same collection", {true, true, {}, open}, open.toStdString(),
         "Zestory is already running with the collection in " + open.toStdString() +
             "; its window has been brought to the front.\n"},
        {"direction overrides and bytes that are not UTF-8", {true, true, {}, "/tmp/\xe2\x80\xae" "abc\xff/recipes"}, "",
         "Zestory is already running with the collection in /tmp/?abc\xef\xbf\xbd/recipes; its window has been "
         "brought to the front.\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(AlreadyRunningNotice(c.running, c.here), c.notice) << c.name;
    EXPECT_EQ(AlreadyRunningElsewhere({true, false, "display :1\x1b", open}), "Zestory is already running on display :1?.");
    // Without an answer the display and the collection are left out, even when both are filled in.
    EXPECT_EQ(AlreadyRunningElsewhere({false, false, "display :1", open}), "Zestory is already running.");
}

}  // namespace
