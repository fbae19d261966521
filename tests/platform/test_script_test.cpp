// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_chooser.h"
#include "platform/framework.h"
#include "platform/scripted_runner.h"
#include "sample_templates.h"

namespace {

// A runner whose failures the test reads instead of failing on them.
struct RecordingScript {
    // Declared before Runner on purpose: members are destroyed in reverse order, so the runner can
    // still report leftover expectations here from its destructor.
    std::vector<std::string> Failures;
    // The callback holds this object's address, so a RecordingScript must stay where it was built;
    // a copy would still report into the original.
    ScriptedRunner Runner{[this](const std::string& problem) { Failures.push_back(problem); }};
};

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterSampleTemplates(); }
    TWindow Owner{nullptr};
};

TEST_F(ScriptTest, MessagesAreAnsweredAndRecorded) {
    RecordingScript s;
    // Expectations are met in the order they are queued. The second names no answer, and its
    // OK-only box returns IDOK.
    s.Runner.ExpectMessage("Delete the recipe?", "Warning", MB_ICONQUESTION, IDYES)
        .ExpectMessage("Done", "Information", MB_ICONINFORMATION);
    EXPECT_EQ(MessageBox(&Owner, "Delete the recipe?", "Warning", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBox(nullptr, "Done", "Information", MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_TRUE(s.Failures.empty());
    ASSERT_EQ(s.Runner.Messages().size(), 2u);
    const ShownMessage& first = s.Runner.Messages()[0];
    EXPECT_EQ(first.Owner, &Owner);
    EXPECT_EQ(first.Text, "Delete the recipe?");
    EXPECT_EQ(first.Caption, "Warning");
    // The flags went in as one number; Icon and Buttons each give back only their own part of it.
    EXPECT_EQ(first.Icon(), MB_ICONQUESTION);
    EXPECT_EQ(first.Buttons(), MB_YESNO);
}

TEST_F(ScriptTest, AnUnexpectedMessageFailsAndIsAnsweredSafely) {
    // With no script, the answer depends on the buttons: No for Yes/No, Cancel for OK/Cancel, and
    // OK where there is no other button.
    struct Case {
        unsigned flags;
        int answer;
    } cases[] = {{MB_YESNO | MB_ICONQUESTION, IDNO}, {MB_OK | MB_ICONSTOP, IDOK}, {MB_OKCANCEL, IDCANCEL}};
    for (const Case& c : cases) {
        // A fresh script for each case lets the counts below start from zero.
        RecordingScript s;
        EXPECT_EQ(MessageBox(&Owner, "Surprise", "Error", c.flags), c.answer);
        EXPECT_EQ(s.Failures.size(), 1u);
        EXPECT_EQ(s.Runner.Messages().size(), 1u);  // recorded all the same
    }
}

TEST_F(ScriptTest, AMessageThatDiffersFromTheScriptFails) {
    // Each row departs from the scripted message in just one of text, caption and icon, so each
    // comparison is tested alone.
    struct Case {
        const char* text;
        const char* caption;
        unsigned icon;
    } cases[] = {{"Other text", "Error", MB_ICONSTOP}, {"Text", "Warning", MB_ICONSTOP}, {"Text", "Error", MB_ICONINFORMATION}};
    for (const Case& c : cases) {
        RecordingScript s;
        s.Runner.ExpectMessage("Text", "Error", MB_ICONSTOP, IDOK);
        MessageBox(&Owner, c.text, c.caption, MB_OK | c.icon);
        EXPECT_EQ(s.Failures.size(), 1u) << c.text << " " << c.caption;
        // A mismatch does not use up the expectation. It is still queued here, which takes the
        // count from 1 to 2.
        s.Runner.VerifyDone();  // the expected one never came
        EXPECT_EQ(s.Failures.size(), 2u);
    }
}

TEST_F(ScriptTest, AnAnswerTheBoxCannotGiveFails) {
    RecordingScript s;
    // IDYES cannot come from a box that has only an OK button. The runner reports this and answers
    // IDOK instead of the scripted value.
    s.Runner.ExpectMessage("Saved", "Information", MB_ICONINFORMATION, IDYES);
    EXPECT_EQ(MessageBox(&Owner, "Saved", "Information", MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(s.Failures.size(), 1u);
}

TEST_F(ScriptTest, AnUnexpectedDialogFailsAndIsCancelledWithoutWaiting) {
    RecordingScript s;
    TDialog dialog(&Owner, "TESTNAME_D");
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_FALSE(dialog.IsRunning());
    ASSERT_EQ(s.Failures.size(), 1u);
    // The report must name the template, so that a failing test tells which dialog was not
    // expected.
    EXPECT_NE(s.Failures[0].find("TESTNAME_D"), std::string::npos);
    EXPECT_EQ(s.Runner.Dialogs(), (std::vector<std::string>{"TESTNAME_D"}));
}

TEST_F(ScriptTest, ADialogOutOfOrderFails) {
    RecordingScript s;
    // The message stands at the head of the queue, so the dialog does not match although its own
    // expectation comes next. Its action does not run, or Execute would return IDOK. One failure
    // now and two leftovers make three.
    s.Runner.ExpectMessage("First", "Error", MB_ICONSTOP).ExpectDialog("TESTNAME_D", [](TDialog& d) { d.CloseWindow(IDOK); });
    TDialog dialog(&Owner, "TESTNAME_D");
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(s.Failures.size(), 1u);
    s.Runner.VerifyDone();
    EXPECT_EQ(s.Failures.size(), 3u);  // both expectations were left over
}

TEST_F(ScriptTest, ADialogLeftOpenByItsScriptFailsAndIsCancelled) {
    RecordingScript s;
    // The action returns without closing the dialog, so the runner has to end it; otherwise
    // Execute would wait for a user.
    s.Runner.ExpectDialog("testname_d", [](TDialog&) {});
    TDialog dialog(&Owner, "TESTNAME_D");
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_EQ(s.Failures.size(), 1u);
}

TEST_F(ScriptTest, DialogsNestInsideAScriptAction) {
    RecordingScript s;
    // The outer expectation is taken off the queue before its action runs, so the inner dialog
    // meets the second one. The inner Execute returns before the outer dialog is closed.
    s.Runner
        .ExpectDialog("TESTMIXED_D",
                      [&](TDialog& outer) {
                          TDialog inner(&outer, "TESTNAME_D");
                          EXPECT_EQ(inner.Execute(), IDOK);
                          outer.CloseWindow(IDOK);
                      })
        .ExpectDialog("TESTNAME_D", [](TDialog& inner) { inner.CloseWindow(IDOK); });
    TDialog outer(&Owner, "TESTMIXED_D");
    EXPECT_EQ(outer.Execute(), IDOK);
    EXPECT_TRUE(s.Failures.empty());
    EXPECT_EQ(s.Runner.Pending(), 0u);
}

TEST_F(ScriptTest, LeftoverExpectationsFailWhenTheScriptEnds) {
    std::vector<std::string> failures;
    {
        // The runner ends with this block and its destructor reports both expectations, so the
        // failures list has to be declared outside. The null action is never called because no
        // dialog opens.
        ScriptedRunner runner([&](const std::string& problem) { failures.push_back(problem); });
        runner.ExpectDialog("TESTNAME_D", nullptr).ExpectMessage("Never", "Error", MB_ICONSTOP);
    }
    EXPECT_EQ(failures.size(), 2u);
}

}  // namespace

namespace {

TEST_F(ScriptTest, FileDialogsAreAnsweredInTheirModeAndRecorded) {
    RecordingScript s;
    // An answer is either a fixed list or a function of the request: here the suffix "mmf" gives
    // "/tmp/out.mmf". A scripted empty list means that the user chose nothing, and is no failure.
    s.Runner.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{"/tmp/a.mmf", "/tmp/b.json"})
        .ExpectFileDialog(FileChoiceMode::SaveFile, [](const FileChoice& c) {
            return std::vector<std::string>{"/tmp/out." + c.DefaultSuffix};
        })
        .ExpectFileDialog(FileChoiceMode::OpenFolder, std::vector<std::string>{});
    // Mode is left unset, yet the OpenFiles expectation matches, so that is the default mode.
    FileChoice open;
    open.Caption = "Import Recipes";
    EXPECT_EQ(ChooseFiles(&Owner, open), (std::vector<std::string>{"/tmp/a.mmf", "/tmp/b.json"}));
    FileChoice save;
    save.Mode = FileChoiceMode::SaveFile;
    save.DefaultSuffix = "mmf";
    EXPECT_EQ(ChooseFiles(&Owner, save), (std::vector<std::string>{"/tmp/out.mmf"}));
    FileChoice folder;
    folder.Mode = FileChoiceMode::OpenFolder;
    EXPECT_TRUE(ChooseFiles(&Owner, folder).empty());
    EXPECT_TRUE(s.Failures.empty());
    ASSERT_EQ(s.Runner.FileDialogs().size(), 3u);
    EXPECT_EQ(s.Runner.FileDialogs()[0].Caption, "Import Recipes");
    EXPECT_EQ(s.Runner.Pending(), 0u);
}

TEST_F(ScriptTest, AFileDialogNotScriptedOrOfAnotherModeFailsAndChoosesNothing) {
    RecordingScript s;
    FileChoice save;
    save.Mode = FileChoiceMode::SaveFile;
    EXPECT_TRUE(ChooseFiles(&Owner, save).empty());
    ASSERT_EQ(s.Failures.size(), 1u);
    // A request of another mode leaves this expectation pending. The count goes from 1 to 2 at the
    // request, then to 3 when VerifyDone finds it unused.
    s.Runner.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{"/tmp/a.mmf"});
    EXPECT_TRUE(ChooseFiles(&Owner, save).empty());
    EXPECT_EQ(s.Failures.size(), 2u);
    EXPECT_EQ(s.Runner.Pending(), 1u);
    s.Runner.VerifyDone();
    EXPECT_EQ(s.Failures.size(), 3u);
}

}  // namespace
