// SPDX-License-Identifier: MIT
// The real message box: MB_DEFBUTTONn decides what Enter presses, and the buttons' letters still work.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "platform/message_box.h"

#include "platform/modal_runner.h"
#include "platform/win_constants.h"

namespace {

struct KeyCase {
    const char* name;
    unsigned flags;
    Qt::Key key;
    QMessageBox::StandardButton pressed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase; a failing parameter is then printed by its name and not as a dump of bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MessageBoxKeyTest, PressesTheButtonTheFlagsSay) {
    const KeyCase& c = GetParam();
    const std::unique_ptr<QMessageBox> box = NewMessageBox(nullptr, "Delete?", "Warning", c.flags);
    // Shown without a modal loop, so control comes straight back and the test itself can send the
    // key and turn the event loop.
    box->show();
    QTest::keyClick(box.get(), c.key);
    // A letter clicks its button as a short animation, through the event loop.
    for (int i = 0; i < 200 && box->clickedButton() == nullptr; ++i) QTest::qWait(10);
    // The wait above gives up after 200 rounds of 10 ms, about two seconds; stopping here keeps a
    // null button out of the lookup below.
    ASSERT_NE(box->clickedButton(), nullptr) << c.name;
    EXPECT_EQ(box->standardButton(box->clickedButton()), c.pressed) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MessageBoxKeyTest,
    ::testing::Values(KeyCase{"EnterPressesYesByDefault", MB_YESNO | MB_ICONQUESTION, Qt::Key_Return, QMessageBox::Yes},
                      KeyCase{"EnterPressesNoWhenNoIsTheDefault", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                              Qt::Key_Return, QMessageBox::No},
                      KeyCase{"YStillPressesYes", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, Qt::Key_Y,
                              QMessageBox::Yes},
                      KeyCase{"EnterPressesCancelAsThirdDefault", MB_YESNOCANCEL | MB_DEFBUTTON3, Qt::Key_Return,
                              QMessageBox::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

// Through the real modal loop: the button pressed is the answer, and the icon is the one the flags name.
TEST(MessageBoxAnswerTest, TheButtonPressedIsTheAnswer) {
    struct Case {
        unsigned flags;
        QMessageBox::StandardButton press;
        int answer;
        QMessageBox::Icon icon;
    } cases[] = {
        {MB_OKCANCEL | MB_ICONQUESTION, QMessageBox::Cancel, IDCANCEL, QMessageBox::Question},
        {MB_OKCANCEL | MB_ICONINFORMATION, QMessageBox::Ok, IDOK, QMessageBox::Information},
        {MB_YESNO | MB_ICONEXCLAMATION, QMessageBox::No, IDNO, QMessageBox::Warning},
        {MB_YESNOCANCEL | MB_ICONSTOP, QMessageBox::Yes, IDYES, QMessageBox::Critical},
    };
    // The runner replaced here is kept and put back after the loop, so that later tests run with
    // it again.
    ModalRunner* previous = SetModalRunner(nullptr);  // the real boxes
    for (const Case& c : cases) {
        // No case expects NoIcon, so a callback that never reached the box shows up as a mismatch.
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        QObject guard;
        // Queued before the call below blocks, this runs inside the box's own modal loop, and its
        // click lets that call return. With guard as context, a shot still pending when the round
        // ends is dropped and cannot touch locals that are gone.
        QTimer::singleShot(0, &guard, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            shown = box->icon();
            box->button(c.press)->click();
        });
        EXPECT_EQ(MessageBox(nullptr, "Delete?", "Warning", c.flags), c.answer) << c.flags;
        EXPECT_EQ(shown, c.icon) << c.flags;
    }
    SetModalRunner(previous);
}

}  // namespace
