// SPDX-License-Identifier: MIT
// The Programs menu and the About box through the real main window.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/static.h"
#include "platform/wait_cursor.h"
#include "tests/support/main_window_fixture.h"

namespace {

// Long enough for any machine to start a shell script; only a program that never starts waits it out.
constexpr int kStartTimeoutMs = 30000;

class CompanionsTest : public MainWindowTest {
protected:
    // The program's directory, with blanks in it, as many installations have.
    std::string ProgramDir() const { return StartDir() + "/My Apps/Zestory 1.0"; }
    std::string Fifo() const { return ProgramDir() + "/started"; }

    void SetUp() override {
        MainWindowTest::SetUp();
        std::filesystem::create_directories(ProgramDir() + "/recipes");
        ASSERT_EQ(::mkfifo(Fifo().c_str(), 0600), 0);
        // Read and write, so the pipe is open before the program opens it and never reports its end.
        fifo_ = ::open(Fifo().c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(fifo_, 0);
    }
    void TearDown() override {
        if (fifo_ >= 0) ::close(fifo_);
        MainWindowTest::TearDown();
    }

    // A stand-in companion that reports the path it was started under and its number of arguments.
    void InstallCompanion(const std::string& name) {
        const std::string path = ProgramDir() + "/" + name;
        std::ofstream(path) << "#!/bin/sh\nprintf '%s|%s\\n' \"$0\" \"$#\" > '" << Fifo() << "'\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    // The next line a started companion wrote, or "" when none came.
    std::string NextStart() {
        std::string line;
        while (line.empty() || line.back() != '\n') {
            pollfd p{fifo_, POLLIN, 0};
            if (::poll(&p, 1, kStartTimeoutMs) != 1) return "";
            char c;
            if (::read(fifo_, &c, 1) == 1) line.push_back(c);
        }
        line.pop_back();
        return line;
    }

    int fifo_ = -1;
};

TEST_F(CompanionsTest, EachItemStartsItsProgramFromTheProgramDirectory) {
    InstallCompanion("vinmora.exe");
    InstallCompanion("platrix.exe");
    StartIn(ProgramDir());
    ASSERT_EQ(Win().GetStartDir(), ProgramDir());
    struct Case {
        int command;
        const char* program;
    };
    for (const Case& c : {Case{CM_RUN_VINMORA, "vinmora.exe"}, Case{CM_RUN_PLATRIX, "platrix.exe"}}) {
        SCOPED_TRACE(c.program);
        EXPECT_TRUE(MenuEnabled(c.command));
        // The whole path is the program, blanks and all, started without arguments.
        const std::string expected = ProgramDir() + "/" + c.program + "|0";
        Command(c.command);
        EXPECT_FALSE(IsWaitCursorShown());
        EXPECT_EQ(NextStart(), expected);
        // A second choice starts a second copy.
        Command(c.command);
        EXPECT_EQ(NextStart(), expected);
    }
    EXPECT_TRUE(script.Messages().empty());
}

// A companion that cannot be started is reported: which file was looked for and why. Nothing else
// moves, and the cursor is back to normal.
TEST_F(CompanionsTest, AProgramThatCannotBeStartedIsReportedWithTheFileAndWhy) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;  // what lies at the program's path
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"missing", [](const std::string&) {}, "No such file or directory"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, "Is a directory"},
        {"not executable",
         [](const std::string& path) {
             std::ofstream(path) << "#!/bin/sh\n";
             std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
         },
         "Permission denied"},
        {"not a program",
         [](const std::string& path) {
             std::ofstream(path) << "MZ this is an old DOS program";
             std::filesystem::permissions(path, std::filesystem::perms::owner_all);
         },
         "Exec format error"},
    };
    Seed({{"Soups", {{"Leek soup", "2 leeks", "Simmer."}}}});
    Start();
    const auto categories = CategoryEntries();
    const auto recipes = RecipeEntries();
    struct Item {
        int command;
        const char* file;
        const char* name;
    };
    for (const Case& c : cases) {
        for (const Item& item : {Item{CM_RUN_VINMORA, "vinmora.exe", "Vinmora"}, Item{CM_RUN_PLATRIX, "platrix.exe", "Platrix"}}) {
            SCOPED_TRACE(std::string(c.what) + " " + item.file);
            const std::string path = StartDir() + "/" + item.file;
            std::filesystem::remove_all(path);
            c.make(path);
            EXPECT_TRUE(MenuEnabled(item.command));
            script.ExpectMessage(std::string("Unable to start ") + item.name, "Error", MB_ICONSTOP);
            Command(item.command);
            EXPECT_FALSE(IsWaitCursorShown());
            ASSERT_FALSE(script.Messages().empty());
            EXPECT_EQ(script.Messages().back().Detail, path + ": " + c.reason);
        }
    }
    EXPECT_EQ(CategoryEntries(), categories);
    EXPECT_EQ(RecipeEntries(), recipes);
    EXPECT_TRUE(Win().IsVisible());
}

TEST_F(CompanionsTest, AboutShowsNameAndVersionAndClosesWithOk) {
    Seed({{"Soups", {}}});
    Start();
    script.ExpectDialog("ABOUT_D", [](TDialog& d) {
        char caption[64] = {};
        d.GetWindowText(caption, sizeof caption);
        EXPECT_STREQ(caption, "About Zestory");
        std::vector<std::string> lines;
        for (TWindow* child : d.GetChildren())
            if (auto* label = dynamic_cast<TStatic*>(child)) {
                char text[128] = {};
                label->GetText(text, sizeof text);
                lines.emplace_back(text);
            }
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Zestory ");
        EXPECT_EQ(lines[1], "Version 1.0");
        EXPECT_FALSE(lines[2].empty());
        TestScript::Click(d, IDOK);
        EXPECT_EQ(d.GetResult(), IDOK);
    });
    EXPECT_TRUE(MenuEnabled(CM_ABOUT));
    Command(CM_ABOUT);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(CategoryEntries(), std::vector<std::string>{"Soups"});
    EXPECT_EQ(Store().CategoriesChanged, 0);
}

}  // namespace
