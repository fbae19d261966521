// SPDX-License-Identifier: MIT
// The real message box: MB_DEFBUTTONn decides what Enter presses, and the buttons' letters still work.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include "platform/modal_runner.h"
#include "platform/win_constants.h"

namespace {

// Builds a message box from one set of flags, sends it a single key press and checks which
// standard button counts as clicked. KeyCase is one row of that check, the suite instantiation
// lists the rows, and the generator lambda names a test after the row's name field. The box is
// shown with show() instead of being run modally, so the test body keeps control and can send the
// key itself.
struct KeyCase {
    const char* name;
    unsigned flags;
    Qt::Key key;
    QMessageBox::StandardButton pressed;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MessageBoxKeyTest, PressesTheButtonTheFlagsSay) {
    const KeyCase& c = GetParam();
    const std::unique_ptr<QMessageBox> box = NewMessageBox(nullptr, "Delete?", "Warning", c.flags);
    box->show();
    QTest::keyClick(box.get(), c.key);
    // A letter clicks its button as a short animation, through the event loop.
    for (int i = 0; i < 200 && box->clickedButton() == nullptr; ++i) QTest::qWait(10);
    // An assertion, because the next line hands this pointer to standardButton(). It fails after
    // about two seconds of waiting: 200 turns of 10 ms.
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

}  // namespace
