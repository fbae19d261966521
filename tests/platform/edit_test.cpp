// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <cstring>
#include <string>

#include "platform/beep.h"
#include "platform/framework.h"
#include "platform/test_script.h"

namespace {

// Tests the edit control's typing limit, change notifications, character filter and line breaks
// with simulated keys and clipboard pastes. EditHost creates a single-line edit, a multi-line one
// and a multi-line one without ES_WANTRETURN, and its response table routes the changes of the
// first two to counters. TextOf reads an edit back through a buffer of a chosen size, which shows
// both the text as the program gets it and what a fixed buffer cuts off.
constexpr int kSingle = 10;
constexpr int kMulti = 11;
constexpr int kMultiNoReturn = 12;
constexpr int kOk = IDOK;

// A frame with one edit of each kind that counts the change notifications it gets.
class EditHost : public TFrameWindow {
public:
    EditHost() : TFrameWindow(nullptr, "Edits") {
        Attr.X = 0;
        Attr.Y = 0;
        Attr.W = 400;
        Attr.H = 300;
        Single = new TEdit(this, kSingle, "", 10, 10, 200, 20, 120);
        Multi = new TEdit(this, kMulti, "", 10, 40, 200, 100, 20, true);
        MultiNoReturn = new TEdit(this, kMultiNoReturn, "", 10, 150, 200, 60, 100, true);
        // Changed before Create, while the window does not exist yet. Without this flag a plain
        // Enter adds no line break and Ctrl+Enter does.
        MultiNoReturn->Attr.Style &= ~ES_WANTRETURN;
        Create();
    }
    const TResponseTable& GetResponseTable() const override {
        // The static locals are built on the first call and shared by every EditHost. Chaining to
        // the frame's table keeps the frame's own responses in place.
        static const TResponseEntry entries[] = {
            EvEditChange(kSingle, &EditHost::SingleChanged),
            EvEditChange(kMulti, &EditHost::MultiChanged),
        };
        static const TResponseTable table(&TFrameWindow::GetResponseTable(), entries);
        return table;
    }
    void SingleChanged() { ++SingleChanges; }
    void MultiChanged() { ++MultiChanges; }

    TEdit* Single;
    TEdit* Multi;
    TEdit* MultiNoReturn;
    int SingleChanges = 0;
    int MultiChanges = 0;
};

std::string TextOf(const TEdit& edit, int size) {
    // With a filler other than zero the terminator has to come from GetText, and the strlen check
    // then confirms that the returned count leaves it out.
    std::string buffer(static_cast<std::size_t>(size), '\x7f');
    const int n = edit.GetText(buffer.data(), size);
    EXPECT_EQ(std::strlen(buffer.c_str()), static_cast<std::size_t>(n));
    return buffer.c_str();
}

TEST(Edit, SingleLineLimitAndFixedBuffer) {
    EditHost host;
    const std::string typed(130, 'x');
    QTest::keyClicks(host.Single->GetWidget(), QString::fromLatin1(typed.c_str()));
    EXPECT_EQ(host.Single->GetTextLen(), 120);     // the limit stops typing at 120
    EXPECT_EQ(TextOf(*host.Single, 120).size(), 119u);  // a 120-byte buffer keeps 119
    EXPECT_EQ(TextOf(*host.Single, 121).size(), 120u);
}

TEST(Edit, ProgramTextIsKeptWholeAndRaisesAChange) {
    EditHost host;
    // These 150 characters exceed the limit of 120, which holds back the user's input but not
    // SetText.
    const std::string longText(150, 'y');
    host.SingleChanges = 0;
    host.Single->SetText(longText.c_str());
    EXPECT_EQ(TextOf(*host.Single, 200), longText);
    host.Single->SetText(longText.c_str());  // the same text again still notifies
    EXPECT_EQ(host.SingleChanges, 2);
    QTest::keyClick(host.Single->GetWidget(), Qt::Key_Z);
    EXPECT_EQ(host.Single->GetTextLen(), 150);  // over the limit: no more typing
}

TEST(Edit, TypingRaisesAChangePerKey) {
    EditHost host;
    host.SingleChanges = 0;
    QTest::keyClicks(host.Single->GetWidget(), QStringLiteral("abc"));
    EXPECT_EQ(host.SingleChanges, 3);
    QTest::keyClick(host.Single->GetWidget(), Qt::Key_Backspace);
    EXPECT_EQ(host.SingleChanges, 4);
    EXPECT_EQ(TextOf(*host.Single, 120), "ab");
}

TEST(Edit, OnlyCodePageCharactersGetIn) {
    EditHost host;
    TestScript::TypeKeys(host.Single->GetWidget(), QString::fromUtf8("a\xE4\xB8\xAD\xE2\x82\xAC\xC3\xA9"));  // a, CJK, euro, e-acute
    // The euro sign is read back as 0x80 and the e-acute as 0xE9, one byte each. The CJK character
    // leaves nothing behind, not even a question mark.
    EXPECT_EQ(TextOf(*host.Single, 120), "a\x80\xE9");
    // The literal is split before the c because c is a hex digit and would otherwise be read as
    // part of the escape.
    TestScript::TypeKeys(host.Multi->GetWidget(), QString::fromUtf8("b\xE2\x98\x83" "c"));  // snowman refused
    EXPECT_EQ(TextOf(*host.Multi, 120), "bc");
}

TEST(Edit, PasteIsFilteredAndCut) {
    EditHost host;
    QGuiApplication::clipboard()->setText(QString::fromUtf8("12\xE2\x98\x83" "34\n5678901234567890"));
    host.Multi->SetFocus();
    QTest::keyClick(host.Multi->GetWidget(), Qt::Key_V, Qt::ControlModifier);
    // Limit 20: "1234" (4) + line break (2) + 14 more characters.
    EXPECT_EQ(TextOf(*host.Multi, 100), "1234\r\n56789012345678");
    EXPECT_EQ(host.Multi->GetTextLen(), 20);
}

TEST(Edit, MultiLineCountsALineBreakAsTwo) {
    EditHost host;  // multi-line limit 20
    host.MultiChanges = 0;
    host.Multi->SetText("line one\r\nline two");
    EXPECT_EQ(host.MultiChanges, 1);
    EXPECT_EQ(TextOf(*host.Multi, 100), "line one\r\nline two");
    // Eight characters, two for the break and eight more give 18, so the limit of 20 leaves room
    // for just one more break.
    EXPECT_EQ(host.Multi->GetTextLen(), 18);
    QTest::keyClick(host.Multi->GetWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(host.Multi->GetWidget(), Qt::Key_Return);  // 20: fits
    QTest::keyClick(host.Multi->GetWidget(), Qt::Key_Return);  // 22: refused
    QTest::keyClick(host.Multi->GetWidget(), Qt::Key_A);       // 21: refused
    EXPECT_EQ(TextOf(*host.Multi, 100), "line one\r\nline two\r\n");
    // Read through a buffer, the CR LF pair is two bytes of it.
    EXPECT_EQ(TextOf(*host.Multi, 11), "line one\r\n");
}

TEST(Edit, MultiLineKeepsEveryByte) {
    EditHost host;
    const char text[] = "a\xA0" "b\t\x80\r\n\r\nend";  // no-break space, tab, euro, an empty line
    host.Multi->LimitText(100);
    host.Multi->SetText(text);
    EXPECT_EQ(TextOf(*host.Multi, 100), text);
}

TEST(Edit, TabLeavesAMultiLineField) {
    EditHost host;
    host.Multi->SetFocus();
    // The key must move the focus to the next field rather than enter a tab character, although
    // SetText can put one into the text.
    QTest::keyClick(host.Multi->GetWidget(), Qt::Key_Tab);
    EXPECT_FALSE(host.Multi->HasFocus());
    EXPECT_TRUE(host.MultiNoReturn->HasFocus());
    EXPECT_EQ(TextOf(*host.Multi, 100), "");
}

TEST(Edit, EnterWithoutWantReturnIsNotANewLine) {
    EditHost host;
    QTest::keyClicks(host.MultiNoReturn->GetWidget(), QStringLiteral("ab"));
    QTest::keyClick(host.MultiNoReturn->GetWidget(), Qt::Key_Return);
    EXPECT_EQ(TextOf(*host.MultiNoReturn, 100), "ab");
    QTest::keyClick(host.MultiNoReturn->GetWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(TextOf(*host.MultiNoReturn, 100), "ab\r\n");
}

TEST(Edit, SingleLinePasteIsFilteredAndCut) {
    EditHost host;
    host.Single->LimitText(6);
    // The CJK character and the line break are dropped first, then the remaining abcdefgh is cut
    // to the six characters the limit allows.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("ab\xE4\xB8\xAD" "cd\nefgh"));
    QTest::keyClick(host.Single->GetWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(TextOf(*host.Single, 100), "abcdef");
}

}  // namespace

namespace {

// What a field refuses, it signals: a character the code page cannot hold, a key past the limit.
TEST(Edit, RefusedInputBeeps) {
    EditHost host;
    // Each step compares with a count taken just before it, so beeps from earlier steps do not
    // matter.
    int before = BeepCountForTesting();
    TestScript::TypeKeys(host.Single->GetWidget(), QString::fromUtf8("a\xE2\x98\x83"));  // snowman
    EXPECT_EQ(TextOf(*host.Single, 120), "a");
    EXPECT_EQ(BeepCountForTesting(), before + 1);
    before = BeepCountForTesting();
    TestScript::TypeKeys(host.Multi->GetWidget(), QString::fromUtf8("b\xE2\x98\x83"));
    EXPECT_EQ(BeepCountForTesting(), before + 1);
    before = BeepCountForTesting();
    TestScript::TypeKeys(host.Multi->GetWidget(), QStringLiteral("cd"));
    EXPECT_EQ(BeepCountForTesting(), before) << "accepted keys are silent";
}

TEST(Edit, PastedDecomposedAccentsArriveComposed) {
    EditHost host;
    // The clipboard holds a plain e followed by a combining acute accent, which the code page
    // lacks as a character of its own. Composing the two first gives 0xE9, so the paste is
    // accepted whole and must not beep.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Cafe\xCC\x81"));
    host.Multi->SetFocus();
    const int before = BeepCountForTesting();
    QTest::keyClick(host.Multi->GetWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(TextOf(*host.Multi, 100), "Caf\xE9");
    EXPECT_EQ(BeepCountForTesting(), before);
}

}  // namespace
