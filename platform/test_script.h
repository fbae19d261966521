// SPDX-License-Identifier: MIT
#pragma once
// Test helper for every layer: a ScriptedRunner that reports to GoogleTest, and ways to work a
// dialog's real controls from a script action.
//
//   TestScript script;
//   script.ExpectDialog("EDITCATNAME_D", [](TDialog& d) {
//             TestScript::Type(d, 850, "Soups");
//             TestScript::Click(d, IDOK);
//         })
//         .ExpectMessage("Really delete?", "Warning", MB_ICONQUESTION, IDYES);
//   window.DispatchCommand(CM_ADDCATEGORY);
//   EXPECT_EQ(script.Pending(), 0u);
//
// A test main that constructs one TestScript before RUN_ALL_TESTS makes any dialog or message that
// a test did not script fail that test instead of waiting for input.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <string>

#include "platform/ansi.h"
#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/edit.h"
#include "platform/scripted_runner.h"

class TestScript : public ScriptedRunner {
public:
    TestScript() : ScriptedRunner([](const std::string& problem) { ADD_FAILURE() << problem; }) {}

    // Presses the button with this id through the real control.
    static void Click(TDialog& dialog, int id) {
        TButton* button = dialog.GetButton(id);
        if (button == nullptr) {
            ADD_FAILURE() << dialog.GetResourceName() << ": no button " << id;
            return;
        }
        if (!button->IsEnabled()) {
            ADD_FAILURE() << dialog.GetResourceName() << ": button " << id << " is disabled";
            return;
        }
        button->Click();
    }

    // Types Windows-1252 text into the edit with this id, key by key, after clearing it; limits
    // and character filtering apply as for the user. "\r\n" or "\n" types Enter.
    static void Type(TDialog& dialog, int id, const char* text) {
        TEdit* edit = dialog.GetEdit(id);
        if (edit == nullptr || edit->GetWidget() == nullptr) {
            ADD_FAILURE() << dialog.GetResourceName() << ": no edit " << id;
            return;
        }
        edit->Clear();
        TypeKeys(edit->GetWidget(), ansi::CrLfToLf(ansi::ToQString(text)));
    }

    // Types any text into a widget key by key ("\n" is Enter); characters beyond ASCII arrive as
    // key events carrying the character, as a keyboard layout would send them.
    static void TypeKeys(QWidget* widget, const QString& text) {
        for (QChar c : text) {
            if (c == QLatin1Char('\n')) {
                QTest::keyClick(widget, Qt::Key_Return);
            } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
                QTest::keyClick(widget, static_cast<char>(c.unicode()));
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(widget, &press);
                QCoreApplication::sendEvent(widget, &release);
            }
        }
    }

    static void PressEscape(TDialog& dialog) { QTest::keyClick(dialog.GetWidget(), Qt::Key_Escape); }
};
