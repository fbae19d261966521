// SPDX-License-Identifier: MIT
#include "platform/scripted_runner.h"

#include <QDialog>
#include <QString>

#include "platform/dialog.h"

namespace {

// Latin-1 gives each byte one character, so the comparison does not depend on the locale;
// "Dlg_Open" and "DLG_OPEN" count as the same name.
bool SameResourceName(const std::string& a, const std::string& b) {
    return QString::fromLatin1(a.c_str()).compare(QString::fromLatin1(b.c_str()), Qt::CaseInsensitive) == 0;
}

// The answer that ends a box without agreeing to anything.
int SafeAnswer(unsigned flags) {
    // The mask drops icon and other bits, so MB_YESNO | MB_ICONSTOP is still answered IDNO.
    switch (flags & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

// A button set not listed here has no valid answer, so ShowMessage reports a failure whatever was
// scripted for it.
bool BoxHasButton(unsigned flags, int answer) {
    switch (flags & MB_TYPEMASK) {
    case MB_OK:
        return answer == IDOK;
    case MB_OKCANCEL:
        return answer == IDOK || answer == IDCANCEL;
    case MB_YESNO:
        return answer == IDYES || answer == IDNO;
    case MB_YESNOCANCEL:
        return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    default:
        return false;
    }
}

std::string Message(const std::string& text, const std::string& caption, unsigned icon) {
    return "message \"" + text + "\" (caption \"" + caption + "\", icon 0x" + QString::number(icon, 16).toStdString() +
           ")";
}

}  // namespace

// Takes over as the modal runner and keeps the one it displaces. The Expect calls fill a queue;
// each modal call is compared with the front entry only, so the script must follow the order in
// which things are shown.
ScriptedRunner::ScriptedRunner(FailureSink onFailure)
    : Fail(std::move(onFailure)), Previous(SetModalRunner(this)) {}

// Leftover expectations are reported before the earlier runner returns. Nested runners must end in
// reverse order, or a runner already gone would be put back.
ScriptedRunner::~ScriptedRunner() {
    VerifyDone();
    SetModalRunner(Previous);
}

ScriptedRunner& ScriptedRunner::ExpectDialog(std::string resourceName, DialogAction action) {
    Expected.push_back({Expectation::Kind::Dialog, std::move(resourceName), {}, 0, 0, std::move(action), FileChoiceMode::OpenFiles, {}});
    return *this;
}

// The icon is masked as ShowMessage masks its flags, so passing a box's full flags here matches as
// well as the bare icon. The answer is checked against the buttons only when the box is shown.
ScriptedRunner& ScriptedRunner::ExpectMessage(std::string text, std::string caption, unsigned icon, int answer) {
    Expected.push_back({Expectation::Kind::Message, std::move(text), std::move(caption), icon & MB_ICONMASK, answer, {}, FileChoiceMode::OpenFiles, {}});
    return *this;
}

// The fixed list is wrapped as an action, so ChooseFiles has one kind of answer to handle.
ScriptedRunner& ScriptedRunner::ExpectFileDialog(FileChoiceMode mode, std::vector<std::string> answer) {
    return ExpectFileDialog(mode, [answer = std::move(answer)](const FileChoice&) { return answer; });
}

ScriptedRunner& ScriptedRunner::ExpectFileDialog(FileChoiceMode mode, FileAction action) {
    Expectation e{Expectation::Kind::Files, {}, {}, 0, 0, {}, mode, {}};
    e.Mode = mode;
    e.Files = std::move(action);
    Expected.push_back(std::move(e));
    return *this;
}

std::string ScriptedRunner::Describe(const Expectation& e) {
    switch (e.What) {
    case Expectation::Kind::Dialog:
        return "dialog \"" + e.Name + "\"";
    case Expectation::Kind::Files:
        return "file dialog (mode " + std::to_string(static_cast<int>(e.Mode)) + ")";
    default:
        return Message(e.Name, e.Caption, e.Icon);
    }
}

void ScriptedRunner::VerifyDone() {
    for (const Expectation& e : Expected)
        Fail("expected " + Describe(e) + " was never shown");
    // Emptying the queue keeps a second call, such as the destructor's, from reporting the same
    // entries again.
    Expected.clear();
}

int ScriptedRunner::RunDialog(TDialog& dialog) {
    const std::string name = dialog.GetResourceName();
    DialogsRun.push_back(name);
    if (Expected.empty() || Expected.front().What != Expectation::Kind::Dialog || !SameResourceName(Expected.front().Name, name)) {
        Fail("unexpected dialog \"" + name + "\"" +
             (Expected.empty() ? std::string(" (nothing more expected)") : "; expected " + Describe(Expected.front())));
        // The expectation stays at the front after a mismatch, so a later dialog can still meet
        // it.
        dialog.CloseWindow(IDCANCEL);
        return IDCANCEL;
    }
    const DialogAction action = std::move(Expected.front().Action);
    // Removed before the action runs: an action that opens another dialog or message re-enters
    // this runner, which must then see the next expectation, not this one.
    Expected.pop_front();
    // A dialog that has already ended skips its action, yet uses up its expectation and returns
    // its own result.
    if (dialog.IsRunning()) {
        dialog.GetDialogWidget()->show();
        if (action)
            action(dialog);
    }
    // The action itself must end the dialog; with an empty action a running dialog always fails
    // here.
    if (dialog.IsRunning()) {
        Fail("dialog \"" + name + "\" was still open when its script ended");
        dialog.CloseWindow(IDCANCEL);
        return IDCANCEL;
    }
    return dialog.GetResult();
}

// The detail takes no part in matching; it is only added to the record ShowMessage has just
// appended.
int ScriptedRunner::ShowMessageWithDetail(TWindow* owner, const std::string& text, const std::string& detail,
                                          const std::string& caption, unsigned flags) {
    const std::size_t before = Shown.size();
    const int answer = ShowMessage(owner, text, caption, flags);
    if (Shown.size() > before) Shown.back().Detail = detail;
    return answer;
}

int ScriptedRunner::ShowChoice(TWindow* owner, const std::string& text, const std::string& detail,
                               const std::string& caption, unsigned flags, const std::vector<std::string>& buttonTexts) {
    const std::size_t before = Shown.size();
    const int answer = ShowMessageWithDetail(owner, text, detail, caption, flags);
    if (Shown.size() > before) Shown.back().ButtonTexts = buttonTexts;
    return answer;
}

int ScriptedRunner::ShowMessage(TWindow* owner, const std::string& text, const std::string& caption,
                                unsigned flags) {
    // Recorded before matching, so unexpected boxes appear in Shown too.
    Shown.push_back({owner, text, caption, flags, {}, {}});
    const unsigned icon = flags & MB_ICONMASK;
    if (Expected.empty() || Expected.front().What != Expectation::Kind::Message || Expected.front().Name != text ||
        Expected.front().Caption != caption || Expected.front().Icon != icon) {
        Fail("unexpected " + Message(text, caption, icon) +
             (Expected.empty() ? std::string(" (nothing more expected)") : "; expected " + Describe(Expected.front())));
        return SafeAnswer(flags);
    }
    const int answer = Expected.front().Answer;
    // Used up even when the answer turns out not to fit the buttons, so the next box is compared
    // with the next entry.
    Expected.pop_front();
    if (!BoxHasButton(flags, answer)) {
        Fail("scripted answer " + std::to_string(answer) + " is not a button of " + Message(text, caption, icon));
        return SafeAnswer(flags);
    }
    return answer;
}

std::vector<std::string> ScriptedRunner::ChooseFiles(TWindow*, const FileChoice& choice) {
    FileDialogsRun.push_back(choice);
    if (Expected.empty() || Expected.front().What != Expectation::Kind::Files || Expected.front().Mode != choice.Mode) {
        Fail("unexpected file dialog \"" + choice.Caption + "\" (mode " + std::to_string(static_cast<int>(choice.Mode)) +
             ")" + (Expected.empty() ? std::string(" (nothing more expected)") : "; expected " + Describe(Expected.front())));
        return {};
    }
    const FileAction action = std::move(Expected.front().Files);
    Expected.pop_front();
    // Calling an empty std::function would throw, so a missing action yields an empty list, as
    // when nothing is chosen.
    return action ? action(choice) : std::vector<std::string>{};
}
