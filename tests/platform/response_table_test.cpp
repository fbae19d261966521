// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <string>
#include <vector>

#include "platform/framework.h"

namespace {

// Checks how commands, control notifications and messages find their handlers through response
// tables. Probe is a frame window with a button, a list, an edit and a menu; its handlers append a
// word to Log, and the tests send input and compare Log with the expected sequence. DerivedProbe
// puts its own table in front of Probe's to show overriding and inheritance. The last test opens
// the File menu by signal and checks which items are enabled.
constexpr int kExitButton = 101;
constexpr int kList = 103;
constexpr int kEdit = 105;
constexpr unsigned kCmExit = 811;
constexpr unsigned kCmSave = 812;
constexpr unsigned kCmLoad = 813;
constexpr unsigned kCmNoHandler = 814;
constexpr unsigned kCmLazy = 815;
// WM_USER is 1024, so this is 1224, which a test below checks as a plain number.
constexpr unsigned UM_PRINT = WM_USER + 200;

// kCmNoHandler has a menu item here but no row in Probe's table, which gives the tests a command
// that nothing answers.
const TMenuData kMenu = {
    {"&File", {{"&Save", kCmSave}, {"&Load", kCmLoad}, {"&Nothing", kCmNoHandler}, {"La&zy", kCmLazy}, {"E&xit", kCmExit}}},
};

class Probe : public TFrameWindow {
public:
    Probe() : TFrameWindow(nullptr, "Probe") {
        Attr.W = 400;
        Attr.H = 300;
        ExitButton = new TButton(this, kExitButton, "E&xit", 10, 10, 80, 24);
        List = new TListBox(this, kList, 10, 40, 150, 100);
        Edit = new TEdit(this, kEdit, "", 10, 150, 150, 20);
        AssignMenu(kMenu);
    }
    // The entries and the table are function-local statics, so they are built once and stay valid
    // after the call returns. The first constructor argument links to the base class's table,
    // where lookup goes on for ids without a row here. Two ids may share a handler: the button
    // (101) and the menu item (811) both run CmExit.
    const TResponseTable& GetResponseTable() const override {
        static const TResponseEntry entries[] = {
            EvCommand(kExitButton, &Probe::CmExit),
            EvCommand(kCmExit, &Probe::CmExit),
            EvCommand(kCmSave, &Probe::CmSave),
            EvCommand(kCmLoad, &Probe::CmLoad),
            EvCommand(kCmLazy, &Probe::CmLoad),
            EvListSelChange(kList, &Probe::ListSel),
            EvListDblClk(kList, &Probe::ListDbl),
            EvEditChange(kEdit, &Probe::EditChange),
            EvMessage(UM_PRINT, &Probe::EvPrint),
            EvCommandEnable(kCmSave, &Probe::CeSave),
            EvCommandEnable(kCmLazy, &Probe::CeLazy),
        };
        static const TResponseTable table(&TFrameWindow::GetResponseTable(), entries);
        return table;
    }
    void CmExit() { Log.push_back("exit"); }
    void CmSave() { Log.push_back("save"); }
    void CmLoad() { Log.push_back("load"); }
    void ListSel() { Log.push_back("sel"); }
    void ListDbl() { Log.push_back("dbl"); }
    void EditChange() { Log.push_back("change"); }
    LRESULT EvPrint(WPARAM w, LPARAM l) {
        Log.push_back("print " + std::to_string(w) + " " + std::to_string(l));
        return 0;
    }
    void CeSave(TCommandEnabler& ce) { ce.Enable(SaveAllowed); }
    void CeLazy(TCommandEnabler&) {}  // decides nothing: the handler rule applies

    // Starts false, so Save is disabled when the menu first opens even though it has a handler.
    // CeSave reads it on every call, so a change shows at the next opening.
    bool SaveAllowed = false;
    TButton* ExitButton;
    TListBox* List;
    TEdit* Edit;
    std::vector<std::string> Log;
};

// A derived window answers one command itself and inherits the rest.
class DerivedProbe : public Probe {
public:
    const TResponseTable& GetResponseTable() const override {
        static const TResponseEntry entries[] = {
            EvCommand(kCmSave, &DerivedProbe::CmSaveAs),
            EvMessage(UM_PRINT, &DerivedProbe::EvPrintHere),
        };
        static const TResponseTable table(&Probe::GetResponseTable(), entries);
        return table;
    }
    void CmSaveAs() { Log.push_back("save as"); }
    // Returns 7 and logs nothing, whereas Probe::EvPrint logs and returns 0, so the result alone
    // tells which of the two ran.
    LRESULT EvPrintHere(WPARAM, LPARAM) { return 7; }
};

// The direct dispatch of kCmSave succeeds while SaveAllowed is still false, so DispatchCommand
// does not depend on the enabler's answer.
TEST(ResponseTable, CommandsFromButtonsAndMenusShareOneIdSpace) {
    Probe probe;
    ASSERT_TRUE(probe.Create());
    QTest::mouseClick(probe.ExitButton->GetWidget(), Qt::LeftButton);
    probe.FindMenuItem(kCmExit)->trigger();
    EXPECT_TRUE(probe.DispatchCommand(kCmSave));
    EXPECT_FALSE(probe.DispatchCommand(kCmNoHandler));
    EXPECT_EQ(probe.Log, (std::vector<std::string>{"exit", "exit", "save"}));
}

TEST(ResponseTable, NotificationsReachTheirRows) {
    Probe probe;
    ASSERT_TRUE(probe.Create());
    probe.List->AddString("one");
    probe.DispatchNotify(kList, LBN_SELCHANGE);
    probe.DispatchNotify(kList, LBN_DBLCLK);
    // Two characters typed give two change notifications, hence "change" twice in the expected
    // log.
    QTest::keyClicks(probe.Edit->GetWidget(), QStringLiteral("ab"));
    probe.SendMessage(WM_COMMAND, kCmLoad, 0);
    EXPECT_EQ(probe.Log, (std::vector<std::string>{"sel", "dbl", "change", "change", "load"}));
}

TEST(ResponseTable, SendMessageIsSynchronousAndReturnsTheResult) {
    Probe probe;
    EXPECT_EQ(probe.SendMessage(UM_PRINT, 3, 4), 0);
    EXPECT_EQ(probe.Log, (std::vector<std::string>{"print 3 4"}));
    EXPECT_EQ(probe.SendMessage(WM_USER + 1), 0);  // no row: nothing runs
    EXPECT_EQ(probe.Log.size(), 1u);
    EXPECT_EQ(UM_PRINT, 1224u);
}

// Save stops at the derived row, so Probe's "save" does not appear as well; Exit has no derived
// row and falls through to Probe's.
TEST(ResponseTable, DerivedRowsComeFirstAndBaseRowsStillWork) {
    DerivedProbe probe;
    probe.DispatchCommand(kCmSave);
    probe.DispatchCommand(kCmExit);
    EXPECT_EQ(probe.SendMessage(UM_PRINT), 7);
    EXPECT_EQ(probe.Log, (std::vector<std::string>{"save as", "exit"}));
}

TEST(ResponseTable, EnablersDecideEachTimeTheMenuOpens) {
    Probe probe;
    ASSERT_TRUE(probe.Create());
    // The action's parent is the File menu. Emitting its aboutToShow by hand runs the enablers
    // without putting a menu on the screen.
    auto* file = qobject_cast<QMenu*>(probe.FindMenuItem(kCmSave)->parent());
    ASSERT_NE(file, nullptr);
    struct Case {
        unsigned id;
        bool enabledWithoutSave;
        bool enabledWithSave;
    } cases[] = {
        {kCmSave, false, true},        // its enabler
        {kCmLoad, true, true},         // a handler and no enabler
        {kCmNoHandler, false, false},  // no handler
        {kCmLazy, true, true},         // an enabler that decides nothing, and a handler
        {kCmExit, true, true},
    };
    emit file->aboutToShow();
    for (const Case& c : cases)
        EXPECT_EQ(probe.FindMenuItem(c.id)->isEnabled(), c.enabledWithoutSave) << c.id;
    probe.SaveAllowed = true;
    emit file->aboutToShow();
    for (const Case& c : cases)
        EXPECT_EQ(probe.FindMenuItem(c.id)->isEnabled(), c.enabledWithSave) << c.id;
    EXPECT_TRUE(probe.IsCommandEnabled(kCmSave));
}

}  // namespace
