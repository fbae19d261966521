// SPDX-License-Identifier: MIT
#pragma once
// The real program on a virtual screen of the test's own, used from outside as a person uses it:
// keys and clicks go to its windows, found by their captions.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "platform/dialog_template.h"
#include "resources/ids.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/virtual_desktop.h"
#include "tests/store/store_image.h"

inline constexpr const char* kMainCaption = "Zestory";


// Where the main window draws two of its controls, in its client coordinates, and how far below the
// window's top the client area starts at 100 % (the height of the menu bar).
struct ClientRect {
    int x, y, cx, cy;
};
inline constexpr ClientRect kRecipeList{20, 184, 460, 144};
inline constexpr ClientRect kPrintRecipeButton{490, 303, 120, 22};
inline constexpr int kMenuBarHeight = 19;
inline constexpr int kFirstRowMiddle = 9;  // below the list's top edge
inline constexpr int kDoubleClick = 2;

inline constexpr std::chrono::milliseconds kExitTimeout{20000};

// The program's environment: this screen, Qt's X11 platform (the tests run under "offscreen"), a
// runtime directory of its own so that no other running copy is found, no scaling, and (in a
// sanitizer build) no leak reports for what the system libraries of X11 keep.
inline Environment ProgramEnvironment(const std::string& display, const std::string& runtimeDir) {
    const char* lsan = std::getenv("LSAN_OPTIONS");
    std::string leakOptions = std::string("LSAN_OPTIONS=suppressions=") + ZESTORY_E2E_LEAK_SUPPRESSIONS;
    if (lsan != nullptr && *lsan != '\0') leakOptions += std::string(":") + lsan;
    return EnvironmentWith({"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM",
                            "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                            "SESSION_MANAGER", "LSAN_OPTIONS"},
                           {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtimeDir,
                            leakOptions});
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The store in `dir` read back through the store's own code; broken rules are reported as failures.
inline StoreImage StoreIn(const std::string& dir) {
    std::vector<std::string> problems;
    StoreImage image = ReopenStore(dir, problems);
    ResetStore();
    for (const std::string& p : problems) ADD_FAILURE() << dir << ": " << p;
    return image;
}

// A control of a dialog template, where the dialog window shows it: dialog units scale to pixels in
// the same proportion as the whole dialog, whatever the font's metrics.
struct Point {
    int x, y;
};
inline bool ControlCentre(const char* templateName, int controlId, WindowSize size, Point& at) {
    const DialogTemplate* t = FindDialogTemplate(templateName);
    if (t == nullptr) return false;
    for (const ControlTemplate& c : t->Controls) {
        if (c.Id != controlId) continue;
        at.x = (2 * c.X + c.Cx) * size.width / (2 * t->Cx);
        at.y = (2 * c.Y + c.Cy) * size.height / (2 * t->Cy);
        return true;
    }
    return false;
}

class ProgramOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zestory-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        work_ = root_ + "/work";
        data_ = work_ + "/recipes";
        export_ = root_ + "/export/";
        runtime_ = root_ + "/runtime";
        home_ = root_ + "/home";
        std::filesystem::create_directories(data_);
        std::filesystem::create_directories(export_);
        std::filesystem::create_directories(runtime_);
        std::filesystem::create_directories(home_);
        chmod(runtime_.c_str(), S_IRWXU);
        // Typed into a path field, which holds at most this many characters.
        ASSERT_LT(export_.size(), kNameFieldSize) << export_;
        std::string error;
        ASSERT_TRUE(screen_.Start(root_ + "/xvfb.log", error)) << error;
        desktop_ = std::make_unique<Desktop>(screen_.Display());
    }

    void TearDown() override {
        program_.Stop();
        screen_.Stop();
        if (HasFailure()) {
            std::cout << "Program output:\n" << ReadText(root_ + "/zestory.log") << "Xvfb output:\n"
                      << ReadText(root_ + "/xvfb.log") << "Files kept in " << root_ << "\n";
            return;
        }
        std::filesystem::remove_all(root_);
    }

    void StartProgram(const Environment& extra = {}) {
        ASSERT_NO_FATAL_FAILURE(LaunchProgram(extra));
        main_ = desktop_->WaitForWindow(kMainCaption);
        ASSERT_FALSE(main_.empty()) << "the main window did not appear";
    }

    // Starts the program without waiting for its main window (a start-up message may come first).
    void LaunchProgram(const Environment& extra = {}) {
        Environment env = ProgramEnvironment(screen_.Display(), runtime_);
        // A home of the test's own: printouts named without a folder go there.
        env.erase(std::remove_if(env.begin(), env.end(), [](const std::string& e) { return e.rfind("HOME=", 0) == 0; }),
                  env.end());
        env.push_back("HOME=" + home_);
        // An extra entry takes the place of one of the same name.
        for (const std::string& entry : extra) {
            const std::string name = entry.substr(0, entry.find('=') + 1);
            env.erase(std::remove_if(env.begin(), env.end(),
                                     [&](const std::string& e) { return e.rfind(name, 0) == 0; }),
                      env.end());
            env.push_back(entry);
        }
        ASSERT_TRUE(program_.Start({ZESTORY_BINARY}, env, work_, root_ + "/zestory.log"));
    }

    // The program's exit status, waited for.
    int AwaitExit() {
        int exitCode = -1;
        EXPECT_TRUE(program_.WaitForExit(kExitTimeout, exitCode)) << "still running; visible: " << Visible();
        return exitCode;
    }

    void ExitProgram() {
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+x"}));  // "E&xit"
        int exitCode = -1;
        ASSERT_TRUE(program_.WaitForExit(kExitTimeout, exitCode)) << "still running; visible: " << Visible();
        EXPECT_EQ(exitCode, 0);
    }

    std::string Visible() const { return desktop_->VisibleCaptions(); }

    // Keys for the main window, which gets the focus back first: without a window manager nobody
    // gives it back when a dialog closes.
    void OnMainWindow(const std::vector<std::string>& keys) {
        ASSERT_TRUE(desktop_->Focus(main_));
        ASSERT_TRUE(desktop_->Keys(keys));
    }

    // Waits for the window with this caption and gives it the focus.
    void Await(const std::string& caption, std::string& window) {
        window = desktop_->WaitForWindow(caption);
        ASSERT_FALSE(window.empty()) << "\"" << caption << "\" did not open; visible: " << Visible();
        ASSERT_TRUE(desktop_->Focus(window)) << caption;
    }

    void AwaitClosed(const std::string& window, const std::string& caption) {
        ASSERT_TRUE(desktop_->WaitUntilGone(window)) << "\"" << caption << "\" stayed open; visible: " << Visible();
    }

    void Click(const std::string& window, const char* templateName, int controlId) {
        Point at{};
        ASSERT_TRUE(ControlCentre(templateName, controlId, desktop_->Size(window), at))
            << templateName << " " << controlId;
        ASSERT_TRUE(desktop_->Click(window, at.x, at.y));
    }

    void ClickMainWindow(const ClientRect& r, int yInside, int count) {
        ASSERT_TRUE(desktop_->Click(main_, r.x + r.cx / 2, kMenuBarHeight + r.y + yInside, count));
    }

    // Multi-line text is typed line by line with Enter between the lines.
    void TypeLines(const std::string& text) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find("\r\n", start);
            ASSERT_TRUE(desktop_->Type(text.substr(start, end - start)));
            if (end == std::string::npos) return;
            ASSERT_TRUE(desktop_->Keys({"Return"}));
            start = end + 2;
        }
    }

    // Closes the message box with this caption with its default button.
    void Acknowledge(const std::string& caption) {
        std::string box;
        ASSERT_NO_FATAL_FAILURE(Await(caption, box));
        ASSERT_TRUE(desktop_->Keys({"Return"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(box, caption));
    }

    void AddCategory(const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+a"}));  // "&Add Category"
        std::string dialog;
        ASSERT_NO_FATAL_FAILURE(Await("Add Category", dialog));
        ASSERT_TRUE(desktop_->Type(name));
        ASSERT_TRUE(desktop_->Keys({"Return"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(dialog, "Add Category"));
    }

    void AddRecipe(const Recipe& recipe) {
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+i"}));  // "Add Rec&ipe"
        std::string editor;
        ASSERT_NO_FATAL_FAILURE(Await("Add Recipe", editor));
        // The title has the focus; Tab leads on to the ingredients and the directions.
        ASSERT_TRUE(desktop_->Type(recipe.title));
        ASSERT_TRUE(desktop_->Keys({"Tab"}));
        ASSERT_NO_FATAL_FAILURE(TypeLines(recipe.ingredients));
        ASSERT_TRUE(desktop_->Keys({"Tab"}));
        ASSERT_NO_FATAL_FAILURE(TypeLines(recipe.directions));
        // Enter is a new line in the texts; back in the title it presses OK.
        ASSERT_TRUE(desktop_->Keys({"shift+Tab", "shift+Tab", "Return"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(editor, "Add Recipe"));
    }

    // In the print dialog just opened: "Send Recipe to Text File", the file name, OK, and the notice.
    void PrintToTextFile(const std::string& fileName) {
        std::string dialog;
        ASSERT_NO_FATAL_FAILURE(Await("Print Recipe", dialog));
        // The printer's radio button has the focus; the arrow key moves on to the text file's and checks it.
        ASSERT_TRUE(desktop_->Keys({"Down", "Tab"}));
        ASSERT_TRUE(desktop_->Type(fileName));
        ASSERT_TRUE(desktop_->Keys({"Return"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(dialog, "Print Recipe"));
        ASSERT_NO_FATAL_FAILURE(Acknowledge("Information"));
    }

    // In a dialog with a multiple-choice list of categories: "Select All", then OK, both by mouse.
    void SelectAllAndOk(const std::string& dialog, const char* templateName, int selectAllId) {
        ASSERT_NO_FATAL_FAILURE(Click(dialog, templateName, selectAllId));
        ASSERT_NO_FATAL_FAILURE(Click(dialog, templateName, IDOK));
    }

    ChildProcess program_;
    VirtualScreen screen_;
    std::unique_ptr<Desktop> desktop_;
    std::string main_;
    std::string root_, work_, data_, export_, runtime_, home_;
};

