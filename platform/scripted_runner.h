// SPDX-License-Identifier: MIT
#pragma once
// A modal runner driven by a script of expected events, for tests of every layer. Each dialog and
// message box must be the next expected event: a dialog is shown (not modally), the script's action
// runs on it while its controls really exist (fill fields, press OK or Cancel through the real
// buttons), and its result is what the action closed it with. A message is answered as scripted.
// Every message shown is recorded. Anything unexpected is reported to the failure sink at once and
// answered with Cancel (No for Yes/No boxes), so nothing waits for input.
// Install it by constructing it; the destructor restores the previous runner and reports expected
// events that never came. Tests use TestScript (platform/test_script.h), which reports to GoogleTest.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/modal_runner.h"
#include "platform/win_constants.h"

struct ShownMessage {
    TWindow* Owner;
    std::string Text;     // Windows-1252 bytes
    std::string Caption;  // Windows-1252 bytes
    unsigned Flags;
    std::string Detail;   // the line below the text, when there is one
    std::vector<std::string> ButtonTexts;  // the buttons' own words, when they have them
    unsigned Icon() const { return Flags & MB_ICONMASK; }
    unsigned Buttons() const { return Flags & MB_TYPEMASK; }
};

class ScriptedRunner : public ModalRunner {
public:
    using DialogAction = std::function<void(TDialog&)>;
    using FailureSink = std::function<void(const std::string&)>;
    using FileAction = std::function<std::vector<std::string>(const FileChoice&)>;

    explicit ScriptedRunner(FailureSink onFailure);
    ~ScriptedRunner() override;
    ScriptedRunner(const ScriptedRunner&) = delete;
    ScriptedRunner& operator=(const ScriptedRunner&) = delete;

    // The next event is the dialog on this resource name (compared without regard to case); the
    // action must close it (CloseWindow, or OK / Cancel pressed), else it is cancelled and reported.
    ScriptedRunner& ExpectDialog(std::string resourceName, DialogAction action);
    // The next event is this message box (text and caption byte for byte, icon MB_ICON*), answered so.
    ScriptedRunner& ExpectMessage(std::string text, std::string caption, unsigned icon, int answer = IDOK);
    // The next event is the file dialog in this mode, answered with these host paths (none: Cancel).
    ScriptedRunner& ExpectFileDialog(FileChoiceMode mode, std::vector<std::string> answer);
    // The same, the answer made by an action that sees what the dialog was asked for.
    ScriptedRunner& ExpectFileDialog(FileChoiceMode mode, FileAction action);

    const std::vector<ShownMessage>& Messages() const { return Shown; }
    const std::vector<std::string>& Dialogs() const { return DialogsRun; }
    const std::vector<FileChoice>& FileDialogs() const { return FileDialogsRun; }
    std::size_t Pending() const { return Expected.size(); }
    // Reports every expected event that has not come yet, and forgets them.
    void VerifyDone();

    int RunDialog(TDialog& dialog) override;
    int ShowMessage(TWindow* owner, const std::string& text, const std::string& caption,
                    unsigned flags) override;
    // Matched on the text as ShowMessage is; the detail is recorded with it.
    int ShowMessageWithDetail(TWindow* owner, const std::string& text, const std::string& detail,
                              const std::string& caption, unsigned flags) override;
    // Matched and recorded as above, with the buttons' words.
    int ShowChoice(TWindow* owner, const std::string& text, const std::string& detail, const std::string& caption,
                   unsigned flags, const std::vector<std::string>& buttonTexts) override;
    std::vector<std::string> ChooseFiles(TWindow* owner, const FileChoice& choice) override;

private:
    struct Expectation {
        enum class Kind { Dialog, Message, Files };
        Kind What;
        std::string Name;  // dialog resource name, or message text
        std::string Caption;
        unsigned Icon;
        int Answer;
        DialogAction Action;
        FileChoiceMode Mode = FileChoiceMode::OpenFiles;
        FileAction Files;
    };
    static std::string Describe(const Expectation& e);

    FailureSink Fail;
    ModalRunner* Previous;
    std::deque<Expectation> Expected;
    std::vector<ShownMessage> Shown;
    std::vector<std::string> DialogsRun;
    std::vector<FileChoice> FileDialogsRun;
};
