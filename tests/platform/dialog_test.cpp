// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "platform/framework.h"
#include "platform/test_script.h"
#include "sample_templates.h"

namespace {

// Opens dialogs from templates, drives them through a script and checks how they look, how they
// close and what text they leave behind. A test first queues a callback with ExpectDialog and then
// calls Execute or ExecDialog; the callback gets the open dialog, acts on it and closes it, and
// the result code and Buffer are checked afterwards. The queueing has to come first because
// Execute returns only once the dialog has ended. The fixture supplies the script, the owner
// window and the buffer that NameDialog reads and writes. The registry test at the end opens no
// dialog.
constexpr int kNameSize = 120;

// The shape of the program's name dialogs: fills the field in SetupWindow, checks it in CanClose.
class NameDialog : public TDialog {
public:
    NameDialog(TWindow* parent, char* buffer, bool* deleted = nullptr)
        : TDialog(parent, "testname_d"), Buffer(buffer), Deleted(deleted), Name(new TEdit(this, kNameEdit)) {}
    ~NameDialog() override {
        if (Deleted != nullptr)
            *Deleted = true;
    }

    // Records whether the controls already exist at this point, since the calls below need a live
    // edit control. GetButton is tested for null before it is used, as this class makes no button
    // object of its own.
    void SetupWindow() override {
        ++Setups;
        ControlsExisted = Name->IsWindow() && GetButton(IDOK) != nullptr && GetButton(IDOK)->IsWindow();
        Name->LimitText(kNameSize);
        Name->SetText(Buffer);
        Name->SetFocus();
    }
    bool CanClose() override {
        ++CanCloseCalls;
        // The text goes straight into the caller's buffer before it is checked, so a refused OK
        // has already overwritten the old contents. Cancelling leaves the buffer alone because it
        // does not come through here.
        Name->GetText(Buffer, kNameSize);
        if (Buffer[0] == '\0') {
            MessageBox(this, "A name must be entered", "Error", MB_OK | MB_ICONSTOP);
            Name->SetFocus();
            return false;
        }
        return true;
    }

    char* Buffer;
    // May be null. Otherwise the flag must outlive the dialog, because the destructor writes to
    // it.
    bool* Deleted;
    TEdit* Name;
    int Setups = 0;
    int CanCloseCalls = 0;
    bool ControlsExisted = false;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterSampleTemplates(); }
    TestScript Script;
    TWindow Owner{nullptr};
    // GoogleTest builds a new fixture for each test, so the buffer starts as an empty string
    // unless the test copies something in.
    char Buffer[kNameSize] = {};
};

TEST_F(DialogTest, ControlsSitWhereTheTemplateSays) {
    Script.ExpectDialog("TESTMIXED_D", [](TDialog& d) {
        const DialogBaseUnits base = d.GetBaseUnits();
        // The expected size depends on the font in use: with base units of 6 by 13, 300 by 200
        // dialog units become 300*6/4 = 450 by 200*13/8 = 325 pixels.
        EXPECT_EQ(d.GetDialogWidget()->size(), MapDialogRect(base, 0, 0, 300, 200).size());
        EXPECT_EQ(d.GetChildren().size(), kMixedTemplate.Controls.size());
        for (std::size_t i = 0; i < kMixedTemplate.Controls.size(); ++i) {
            const ControlTemplate& c = kMixedTemplate.Controls[i];
            const TWindow* control = d.GetChildren()[i];  // in template order
            ASSERT_NE(control->GetWidget(), nullptr) << i;
            EXPECT_EQ(control->GetWidget()->geometry(), MapDialogRect(base, c.X, c.Y, c.Cx, c.Cy)) << i;
        }
        EXPECT_EQ(d.GetDialogWidget()->palette().color(QPalette::Window), QColor(192, 192, 192));
        EXPECT_EQ(d.GetDialogWidget()->windowTitle(), QStringLiteral("Mixed"));
        d.CloseWindow(IDCANCEL);
    });
    TDialog dialog(&Owner, "TESTMIXED_D");
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
}

TEST_F(DialogTest, TemplateKindsBecomeTypedControls) {
    Script.ExpectDialog("TESTMIXED_D", [](TDialog& d) {
        EXPECT_NE(d.GetRadioButton(kPrinterRadio), nullptr);
        EXPECT_NE(d.GetEdit(kFileEdit), nullptr);
        EXPECT_FALSE(d.GetEdit(kFileEdit)->IsMultiLine());
        EXPECT_TRUE(d.GetEdit(kTextEdit)->IsMultiLine());
        ASSERT_NE(d.GetListBox(kPickList), nullptr);
        EXPECT_TRUE(d.GetListBox(kPickList)->IsMultipleSel());
        // The typed getters check the kind as well as the id: the list box exists under this id,
        // yet asking for it as an edit gives null.
        EXPECT_EQ(d.GetEdit(kPickList), nullptr);
        // The standard custom buttons carry their own words whatever the template says.
        struct Case {
            int id;
            const char* text;
        } buttons[] = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kSelectAll, "Select &All"}};
        for (const Case& c : buttons) {
            char text[32];
            d.GetItemText(c.id, text, sizeof text);
            EXPECT_STREQ(text, c.text);
        }
        EXPECT_TRUE(d.GetButton(IDOK)->IsDefault());
        EXPECT_FALSE(d.GetButton(IDCANCEL)->IsDefault());
        TestScript::Click(d, IDCANCEL);
    });
    TDialog dialog(&Owner, "TESTMIXED_D");
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
}

TEST_F(DialogTest, SetupRunsOnceWithControlsAndOkAsksCanClose) {
    std::strcpy(Buffer, "Soups");
    NameDialog* seen = nullptr;
    // NameDialog names its template in lower case and the script expects it in upper case, so the
    // two spellings must count as one name.
    Script.ExpectDialog("TESTNAME_D", [&](TDialog& d) {
        // The cast holds because the dialog executed below is a NameDialog; the pointer stays
        // valid after the callback since that object lives on the test's stack.
        seen = static_cast<NameDialog*>(&d);
        EXPECT_TRUE(seen->ControlsExisted);
        EXPECT_EQ(d.GetEdit(kNameEdit), seen->Name);  // the dialog's own object serves the template control
        EXPECT_TRUE(seen->Name->HasFocus());
        char text[kNameSize];
        d.GetItemText(kNameEdit, text, kNameSize);
        EXPECT_STREQ(text, "Soups");
        TestScript::Type(d, kNameEdit, "Stews");
        TestScript::Click(d, IDOK);
    });
    NameDialog dialog(&Owner, Buffer);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(dialog.Setups, 1);
    EXPECT_EQ(dialog.CanCloseCalls, 1);
    EXPECT_STREQ(Buffer, "Stews");
}

TEST_F(DialogTest, RefusedCanCloseKeepsTheDialogOpen) {
    // Buffer is empty here, so the first OK is refused with the scripted message and the second,
    // after typing, is accepted. Both clicks take effect before they return, which is why
    // IsRunning can be checked right after each one.
    Script.ExpectDialog("TESTNAME_D", [](TDialog& d) {
              TestScript::Click(d, IDOK);
              EXPECT_TRUE(d.IsRunning());
              EXPECT_TRUE(d.GetEdit(kNameEdit)->HasFocus());
              TestScript::Type(d, kNameEdit, "Bread");
              TestScript::Click(d, IDOK);
              EXPECT_FALSE(d.IsRunning());
          })
        .ExpectMessage("A name must be entered", "Error", MB_ICONSTOP);
    NameDialog dialog(&Owner, Buffer);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(dialog.CanCloseCalls, 2);
    EXPECT_STREQ(Buffer, "Bread");
    ASSERT_EQ(Script.Messages().size(), 1u);
    // CanClose passes the dialog itself as the parent, so the message belongs to it and not to
    // Owner.
    EXPECT_EQ(Script.Messages()[0].Owner, &dialog);
}

// The number in the test's name is the value of IDCANCEL. Each round has its own dialog, so
// CanCloseCalls starts from zero every time.
TEST_F(DialogTest, EveryWayOfCancellingGivesTwoWithoutCanClose) {
    const std::function<void(TDialog&)> ways[] = {
        [](TDialog& d) { TestScript::Click(d, IDCANCEL); },
        [](TDialog& d) { TestScript::PressEscape(d); },
        [](TDialog& d) { d.GetDialogWidget()->close(); },
        [](TDialog& d) { d.SendMessage(WM_CLOSE); },
    };
    int way = 0;
    for (const auto& cancel : ways) {
        std::strcpy(Buffer, "Keep");
        Script.ExpectDialog("TESTNAME_D", [&](TDialog& d) {
            // Typing something different first makes the check on Buffer count: had the field been
            // copied back, it would hold "Changed" instead of "Keep".
            TestScript::Type(d, kNameEdit, "Changed");
            cancel(d);
        });
        NameDialog dialog(&Owner, Buffer);
        EXPECT_EQ(dialog.Execute(), IDCANCEL) << "way " << way;
        EXPECT_EQ(dialog.CanCloseCalls, 0) << "way " << way;
        EXPECT_STREQ(Buffer, "Keep") << "way " << way;
        ++way;
    }
}

TEST_F(DialogTest, EnterInASingleLineFieldPressesTheDefaultButton) {
    Script.ExpectDialog("TESTNAME_D", [](TDialog& d) {
        TestScript::Type(d, kNameEdit, "Pies");
        // The key goes to the edit's widget, not to the button, so IDOK can come back only if the
        // dialog passes Enter on. "Pies" in Buffer then shows that CanClose ran.
        QTest::keyClick(d.GetEdit(kNameEdit)->GetWidget(), Qt::Key_Return);
    });
    NameDialog dialog(&Owner, Buffer);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_STREQ(Buffer, "Pies");
}

TEST_F(DialogTest, RadioButtonsOfAGroupExcludeEachOther) {
    Script.ExpectDialog("TESTMIXED_D", [](TDialog& d) {
        TRadioButton* printer = d.GetRadioButton(kPrinterRadio);
        TRadioButton* file = d.GetRadioButton(kFileRadio);
        printer->Check();
        EXPECT_EQ(file->GetCheck(), BF_UNCHECKED);
        file->Click();
        EXPECT_EQ(printer->GetCheck(), BF_UNCHECKED);
        EXPECT_EQ(file->GetCheck(), BF_CHECKED);
        // An arrow key moves within the group and checks the radio button it reaches.
        printer->SetFocus();
        QTest::keyClick(printer->GetWidget(), Qt::Key_Down);
        EXPECT_TRUE(file->HasFocus());
        QTest::keyClick(file->GetWidget(), Qt::Key_Up);
        EXPECT_TRUE(printer->HasFocus());
        EXPECT_EQ(printer->GetCheck(), BF_CHECKED);
        EXPECT_EQ(file->GetCheck(), BF_UNCHECKED);
        file->Uncheck();
        printer->Uncheck();  // the program may leave none checked
        // An exclusive button group in Qt ignores a request to uncheck its checked button, so an
        // Uncheck that merely passed the request on to such a group would fail here.
        EXPECT_EQ(printer->GetCheck(), BF_UNCHECKED);
        d.CloseWindow(IDOK);
    });
    TDialog dialog(&Owner, "TESTMIXED_D");
    EXPECT_EQ(dialog.Execute(), IDOK);
}

TEST_F(DialogTest, ExecDialogDeletesTheDialog) {
    bool deleted = false;
    Script.ExpectDialog("TESTNAME_D", [](TDialog& d) { TestScript::Click(d, IDCANCEL); });
    // ExecDialog takes ownership, so the dialog must come from new and must not be touched after
    // the call; the flag outside it tells that the destructor ran.
    EXPECT_EQ(ExecDialog(new NameDialog(&Owner, Buffer, &deleted)), IDCANCEL);
    EXPECT_TRUE(deleted);
}

TEST_F(DialogTest, MissingTemplateRunsNothing) {
    TDialog dialog(&Owner, "NO_SUCH_D");
    // The failure code differs from both IDOK and IDCANCEL, so a caller can tell a dialog that
    // never opened from one the user closed.
    EXPECT_EQ(dialog.Execute(), -1);
    EXPECT_TRUE(Script.Dialogs().empty());
}

}  // namespace

namespace {

// A template registered again under the same name (in any case) replaces the earlier one, and the
// registry lists it once.
TEST(DialogTemplateRegistryTest, ALaterRegistrationReplacesTheEarlierOne) {
    // The registry hands back the address of the registered object itself, so both templates are
    // static: they must stay valid after this test returns.
    static const DialogTemplate first{"REPLACED_D", "First", 0, 0, 100, 50, 0x90C800C0, kTemplateFontFace,
                                      kTemplateFontPoints, {}};
    static const DialogTemplate second{"replaced_d", "Second", 0, 0, 100, 50, 0x90C800C0, kTemplateFontFace,
                                       kTemplateFontPoints, {}};
    RegisterDialogTemplate(first);
    ASSERT_EQ(FindDialogTemplate("REPLACED_D"), &first);
    // Counted after the first registration, so the second must add nothing, however many templates
    // other tests have registered.
    const std::size_t count = RegisteredDialogTemplates().size();
    RegisterDialogTemplate(second);
    EXPECT_EQ(FindDialogTemplate("Replaced_D"), &second);
    EXPECT_EQ(RegisteredDialogTemplates().size(), count);
}

}  // namespace
