// SPDX-License-Identifier: MIT
// Under a dark desktop palette every label, list entry, button caption and field of the main window
// and of every dialog keeps text that reads on its face (WCAG contrast of at least 4.5).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleFactory>

#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/dialog_units.h"
#include "platform/modal_runner.h"
#include "platform/face_palette.h"
#include "tests/support/main_window_fixture.h"

namespace {

// Colours of a dark colour scheme as desktops ship them (light text on dark grey).
QPalette DarkPalette() {
    QPalette p;
    const QColor window(45, 45, 45), base(30, 30, 30), text(224, 224, 224), button(53, 53, 53);
    // All three groups are set, since a group left out would keep the default palette's colours
    // and the scheme would be dark only in part.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Button, button);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(g, QPalette::HighlightedText, QColor(0, 0, 0));
    }
    return p;
}

// For scale: this file's light text (224) on the program's grey face (192) reaches only about 1.4,
// so a dark scheme's text colour leaking onto that face fails clearly.
constexpr double kReadable = 4.5;

// Every text-carrying widget under root: its text role against the role it is drawn on.
void ExpectReadable(QWidget* root, const std::string& where) {
    // findChildren returns descendants at every depth but not the root itself, which is therefore
    // added by hand.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.push_back(root);
    int checked = 0;
    for (QWidget* w : widgets) {
        std::vector<std::pair<QPalette::ColorRole, QPalette::ColorRole>> pairs;
        // The first matching kind decides the pairs, and a widget of no listed kind adds none.
        // Item views are also checked for their selected rows. Buttons are checked on both faces,
        // because check boxes and radio buttons commonly draw their caption on the window's face
        // instead of a button's.
        if (qobject_cast<QAbstractItemView*>(w))
            pairs = {{QPalette::Text, QPalette::Base}, {QPalette::HighlightedText, QPalette::Highlight}};
        else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            pairs = {{QPalette::Text, QPalette::Base}};
        else if (qobject_cast<QAbstractButton*>(w))
            pairs = {{QPalette::ButtonText, QPalette::Button}, {QPalette::WindowText, QPalette::Window}};
        else if (qobject_cast<QLabel*>(w) || w == root)
            pairs = {{QPalette::WindowText, QPalette::Window}};
        for (const auto& [text, face] : pairs) {
            // This is the palette after inheritance from parent and application, so a colour the
            // widget never set itself counts too. Only palettes are compared, not painted pixels,
            // and only the active group.
            const QPalette& p = w->palette();
            const double ratio = ContrastRatio(p.color(QPalette::Active, text), p.color(QPalette::Active, face));
            EXPECT_GE(ratio, kReadable) << where << ": " << w->metaObject()->className() << " \""
                                        << w->objectName().toStdString() << "\" roles " << text << "/" << face;
            ++checked;
        }
    }
    // Guards against a pass with nothing looked at. A plain root alone gives one pair; with one
    // label and one button it comes to 1 + 1 + 2 = 4, just enough.
    EXPECT_GT(checked, 3) << where;
}

class DarkThemeTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The dark palette must be in force before the base fixture's set-up, so that whatever is
        // built from there on meets it as it would on a dark desktop.
        previous_ = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        // The application palette is shared by the whole process; left dark, it would carry over
        // into later tests. It goes back only after the base fixture has finished.
        QApplication::setPalette(previous_);
    }
    QPalette previous_;
};

TEST_F(DarkThemeTest, MainWindowKeepsItsOwnReadableColours) {
    Seed({{"Soups", {{"Leek soup", "2 leeks\r\n", "Simmer."}}}});
    Start();
    ExpectReadable(Win().GetWidget(), "main window");
}

TEST_F(DarkThemeTest, EveryDialogKeepsItsOwnReadableColours) {
    Seed({{"Soups", {{"Leek soup", "2 leeks\r\n", "Simmer."}}}});
    Start();
    // Dialogs are checked by resource name from this list alone, so a new dialog has to be added
    // here to be covered.
    for (const char* name : {"ABOUT_D", "COPYRECIPE_D", "EDITCATNAME_D", "EDITRECIPE_D", "LOADCATLIST_D",
                             "LOADCATSRC_D", "LOADRCPLIST_D", "LOADSAVERCP_D", "PRINTRECIPE_D", "SAVECAT_D",
                             "SEARCH_D", "SEARCHRES_D", "VIEWRECIPE_D"}) {
        // Each resource is opened through the plain TDialog class, so the colours have to come
        // from there and not from a dialog's own subclass.
        TDialog dialog(&Win(), name);
        dialog.Create();
        // ExpectReadable uses the widget straight away, so a dialog that was not built has to stop
        // the test here.
        ASSERT_NE(dialog.GetWidget(), nullptr) << name;
        ExpectReadable(dialog.GetWidget(), name);
    }
}

// The menu bar, its menus and the message boxes are the program's too: the light grey face, text that
// reads on it, the program's one font, and buttons painted as the dialogs' are.
TEST_F(DarkThemeTest, MenusAndMessageBoxesKeepTheProgramsColoursAndFace) {
    Start();
    // Compared exactly, because a face darkened by the desktop could still be readable and would
    // slip past the contrast check.
    const QColor grey(192, 192, 192);
    auto* bar = Win().GetWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->palette().color(QPalette::Window), grey);
    EXPECT_GE(ContrastRatio(bar->palette().color(QPalette::WindowText), bar->palette().color(QPalette::Window)),
              kReadable);
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        // Every entry of the bar is expected to open a menu; an entry that acts directly would
        // fail here. Submenus are not followed.
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->palette().color(QPalette::Window), grey) << top->text().toStdString();
        EXPECT_GE(ContrastRatio(menu->palette().color(QPalette::WindowText), menu->palette().color(QPalette::Window)),
                  kReadable);
        // QFontInfo gives the family really chosen by the font matching, so two requests that
        // resolve to the same font compare equal.
        EXPECT_EQ(QFontInfo(menu->font()).family(), QFontInfo(ProgramFont()).family());
    }
    for (unsigned flags : {MB_OK | MB_ICONSTOP, MB_YESNO | MB_ICONQUESTION}) {
        // The box is built but never run, so no modal loop waits for an answer.
        const std::unique_ptr<QMessageBox> box = NewMessageBox(Win().GetWidget(), "Delete?", "Warning", flags);
        EXPECT_EQ(box->palette().color(QPalette::Window), grey);
        EXPECT_EQ(QFontInfo(box->font()).family(), QFontInfo(ProgramFont()).family());
        ExpectReadable(box.get(), "message box");
        for (QAbstractButton* button : box->buttons()) {
            auto* push = qobject_cast<QPushButton*>(button);
            ASSERT_NE(push, nullptr);
            // OK, Yes, No: each with the glyph the dialogs' OK and Cancel show.
            EXPECT_FALSE(ButtonFaceOf(*push).Glyph.isEmpty()) << button->text().toStdString();
            EXPECT_EQ(push->palette().color(QPalette::Button), grey);
        }
    }
}

TEST(FacePaletteTest, TextReadsOnAnyFace) {
    for (const QColor& face : {QColor(192, 192, 192), QColor(0, 0, 128), QColor(45, 45, 45), QColor(255, 255, 255)}) {
        // The starting palette is dark on purpose: its light text would fail on the grey and white
        // faces, while black would fail on the navy one. The text colour therefore has to follow
        // the face.
        const QPalette p = FacePalette(DarkPalette(), face);
        EXPECT_GE(ContrastRatio(p.color(QPalette::WindowText), p.color(QPalette::Window)), kReadable) << face.name().toStdString();
        EXPECT_GE(ContrastRatio(p.color(QPalette::ButtonText), p.color(QPalette::Button)), kReadable);
        EXPECT_GE(ContrastRatio(p.color(QPalette::Text), p.color(QPalette::Base)), kReadable);
        EXPECT_GE(ContrastRatio(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)), kReadable);
    }
    // Pins the scale that kReadable relies on: white has luminance 1 and black 0, so the ratio is
    // (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(ContrastRatio(QColor(0, 0, 0), QColor(255, 255, 255)), 21.0, 1e-9);
    // The grey's luminance is about 0.527, which gives 0.577 / 0.05, or 11.54. A plain average of
    // the channel values without the gamma step would miss this.
    EXPECT_NEAR(ContrastRatio(QColor(0, 0, 0), QColor(192, 192, 192)), 11.54, 0.05);
}

}  // namespace
