// SPDX-License-Identifier: MIT
// --help and --version answer on standard output without a display and without the window.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>

#include "app/command_line.h"

namespace {

// Checks the information options from two sides. The parameterized test runs the built program as
// a child process, once for each OptionCase, in a fresh directory and without display settings,
// and looks at its exit code, its output and the files it leaves. The plain tests call
// InformationOptions directly: no value means the program is to start, a value carries the text
// and the exit code.
struct OptionCase {
    const char* name;
    std::vector<const char*> arguments;
    int exitCode;
    const char* output;  // a part of what the program prints
};

// GoogleTest finds this overload by argument type and shows the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class CommandLineProgramTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineProgramTest, AnswersWithoutADisplayAndWithoutTheWindow) {
    const OptionCase& c = GetParam();
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zestory-cli-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    QProcess program;
    program.setProgram(QStringLiteral(ZESTORY_BINARY));
    QStringList arguments;
    for (const char* a : c.arguments) arguments << QString::fromUtf8(a);
    program.setArguments(arguments);
    program.setWorkingDirectory(QString::fromStdString(dir));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, as a test run's own setting such as "offscreen" would let a window
    // open without a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(env);
    program.start();
    ASSERT_TRUE(program.waitForFinished(20000)) << c.name;
    // The streams are joined so that one check serves whichever of them carries the text.
    const QString out = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(program.exitCode(), c.exitCode) << c.name << ": " << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(c.output))) << c.name << ": " << out.toStdString();
    // The window's set-up would have made the store.
    EXPECT_FALSE(std::filesystem::exists(dir + "/category.idx")) << c.name;
    std::filesystem::remove_all(dir);
}

// Each case's name becomes part of a test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineProgramTest,
    ::testing::Values(OptionCase{"Help", {"--help"}, 0, "--version"},
                      OptionCase{"ShortHelp", {"-h"}, 0, "Usage: "},
                      OptionCase{"Version", {"--version"}, 0, "zestory 1.0"},
                      OptionCase{"UnknownOption", {"--frobnicate"}, 2, "unknown option 'frobnicate'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineTest, QtsOwnOptionsAndNoOptionsStartTheProgram) {
    const char* none[] = {"zestory"};
    EXPECT_FALSE(InformationOptions(1, none).has_value());
    const char* platform[] = {"zestory", "-platform", "offscreen"};
    EXPECT_FALSE(InformationOptions(3, platform).has_value());
    const char* style[] = {"zestory", "-style=fusion"};
    EXPECT_FALSE(InformationOptions(2, style).has_value());
}

TEST(CommandLineTest, HelpNamesBothOptions) {
    const char* help[] = {"zestory", "--help"};
    const auto request = InformationOptions(2, help);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->ExitCode, 0);
    EXPECT_NE(request->Text.find("--help"), std::string::npos);
    EXPECT_NE(request->Text.find("--version"), std::string::npos);
    // Where the menu entry keeps the collection, and the program for the terminal.
    EXPECT_NE(request->Text.find("~/.local/share/zestory"), std::string::npos) << request->Text;
    EXPECT_NE(request->Text.find("zestory-cli"), std::string::npos) << request->Text;
    // The launcher's own option is not for people.
    EXPECT_EQ(request->Text.find("new-collection"), std::string::npos) << request->Text;
}

// Only the launcher's word marks a new collection; it starts the program like no option at all.
TEST(CommandLineTest, TheLaunchersNewCollectionOptionStartsTheProgram) {
    const char* launcher[] = {"zestory", "--new-collection", "-style", "fusion"};
    EXPECT_FALSE(InformationOptions(4, launcher).has_value());
    EXPECT_TRUE(NewCollectionOption(4, launcher));
    const char* none[] = {"zestory", "-style", "fusion"};
    EXPECT_FALSE(NewCollectionOption(3, none));
    const char* program[] = {"--new-collection"};  // the program's own name is not an option
    EXPECT_FALSE(NewCollectionOption(1, program));
}

}  // namespace
