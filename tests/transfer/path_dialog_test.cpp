// SPDX-License-Identifier: MIT
// The path dialog in its two modes, run as the commands run it: modally over the main window.
#include <cstring>

#include "tests/support/main_window_fixture.h"
#include "transfer/path_dialog.h"

namespace {

// Runs DLG_LOADSAVERCP modally over the main window and checks what it shows and what it hands
// back to its caller. The mode test goes through a table: each run empties the field, presses OK
// to provoke the error message, then leaves by Cancel. The text test presses OK on different
// inputs and compares the caller's buffer with the expected result. In both, the script must be
// given its dialog handler before the modal call, because that call returns only once the dialog
// has closed.
struct ModeCase {
    int mode;
    const char* caption;
    const char* label;
    const char* emptyMessage;
};

const ModeCase kModes[] = {
    {kPathDialogSave, "Save Recipe Destination", "Save To:", "A Destination must be specified"},
    {kPathDialogLoad, "Load Recipe Source", "Load From:", "A Source must be specified"},
    // Every value other than 1 asks for a source.
    {0, "Load Recipe Source", "Load From:", "A Source must be specified"},
    {3, "Load Recipe Source", "Load From:", "A Source must be specified"},
    {-1, "Load Recipe Source", "Load From:", "A Source must be specified"},
};

std::string TextOf(TDialog& d, int id) {
    char text[256] = {};
    d.GetItemText(id, text, sizeof text);
    return text;
}

class PathDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Start();
    }
    // The result is the id of the button that ended the dialog, IDOK or IDCANCEL in these tests.
    // Both callers pass a buffer of kNameFieldSize bytes.
    int Run(char* path, int mode) {
        return ExecDialog(new DLG_LOADSAVERCP(&Win(), "LOADSAVERCP_D", path, mode));
    }
};

TEST_F(PathDialogTest, ModeSetsCaptionLabelAndEmptyFieldMessage) {
    // One script serves all rows, so its message list keeps growing: the row at index 2 must find
    // three messages in total.
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.mode);
        char path[kNameFieldSize];
        // The buffer starts full of 'x' with no terminator, so finding "A:\" in the field shows
        // that the preset does not come from the caller's text.
        std::memset(path, 'x', sizeof path);
        script
            .ExpectDialog("LOADSAVERCP_D",
                          [&c](TDialog& d) {
                              char caption[64] = {};
                              d.GetWindowText(caption, sizeof caption);
                              EXPECT_STREQ(caption, c.caption);
                              EXPECT_EQ(TextOf(d, IDC_PATH_LABEL), c.label);
                              EXPECT_EQ(TextOf(d, IDC_PATH_FIELD), "A:\\");
                              EXPECT_TRUE(d.GetEdit(IDC_PATH_FIELD)->HasFocus());
                              // Typing an empty text removes the preset; without this, OK would
                              // accept "A:\" and close the dialog instead of complaining.
                              TestScript::Type(d, IDC_PATH_FIELD, "");
                              TestScript::Click(d, IDOK);
                              EXPECT_TRUE(d.IsRunning());
                              EXPECT_TRUE(d.GetEdit(IDC_PATH_FIELD)->HasFocus());
                              TestScript::Click(d, IDCANCEL);
                          })
            .ExpectMessage(c.emptyMessage, "Error", MB_ICONSTOP);
        EXPECT_EQ(Run(path, c.mode), IDCANCEL);
        EXPECT_EQ(script.Pending(), 0u);
        // Cancel after the message: no second message.
        EXPECT_EQ(script.Messages().size(), static_cast<std::size_t>(&c - kModes + 1));
    }
}

TEST_F(PathDialogTest, TypedTextReachesTheCallerAsTyped) {
    struct Case {
        std::string typed;
        std::string received;
    };
    // The last row types 120 characters and gets 119 back: the excess is dropped without a
    // message.
    const Case cases[] = {
        {"", "A:\\"},  // the preset, untouched
        {"   ", "   "},  // blanks count as filled
        {"C:\\RECIPES\\", "C:\\RECIPES\\"},
        {std::string(120, 'p'), std::string(119, 'p')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        char path[kNameFieldSize] = {};
        script.ExpectDialog("LOADSAVERCP_D", [&c](TDialog& d) {
            // An empty entry means that nothing is typed at all, which differs from clearing the
            // field as the mode test does.
            if (!c.typed.empty()) TestScript::Type(d, IDC_PATH_FIELD, c.typed.c_str());
            TestScript::Click(d, IDOK);
        });
        EXPECT_EQ(Run(path, kPathDialogSave), IDOK);
        EXPECT_EQ(std::string(path), c.received);
    }
    // Checked once after the loop, so it covers all the rows, including the one made of blanks.
    EXPECT_TRUE(script.Messages().empty());
}

}  // namespace
