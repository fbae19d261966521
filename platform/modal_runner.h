// SPDX-License-Identifier: MIT
#pragma once
// The seam through which every modal run passes: TDialog::Execute and MessageBox call the current
// runner. The default runs the real modal loop and QMessageBox; tests install a script
// (platform/test_script.h) that drives dialogs and answers messages without a screen.
#include <memory>
#include <string>
#include <vector>

#include "platform/file_chooser.h"

class QMessageBox;
class QWidget;
class TDialog;
class TWindow;

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // The dialog exists and its SetupWindow has run; returns the dialog's result.
    virtual int RunDialog(TDialog& dialog) = 0;
    // text and caption are Windows-1252 bytes; flags MB_*; returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int ShowMessage(TWindow* owner, const std::string& text, const std::string& caption,
                            unsigned flags) = 0;
    // The same with a detail below the text (such as the file and the system's reason); the text stays
    // the program's own message. By default the detail is the text's second line.
    virtual int ShowMessageWithDetail(TWindow* owner, const std::string& text, const std::string& detail,
                                      const std::string& caption, unsigned flags) {
        return ShowMessage(owner, detail.empty() ? text : text + "\n" + detail, caption, flags);
    }
    // The same with the buttons in words of their own ("&Sample Recipes" for Yes, ...), given in the
    // order the flags put the buttons in; the answer is still the button's id. By default the words
    // are left out.
    virtual int ShowChoice(TWindow* owner, const std::string& text, const std::string& detail,
                           const std::string& caption, unsigned flags, const std::vector<std::string>& buttonTexts) {
        (void)buttonTexts;
        return ShowMessageWithDetail(owner, text, detail, caption, flags);
    }
    // The desktop's file dialog (platform/file_chooser.h); the chosen host paths, none when cancelled.
    virtual std::vector<std::string> ChooseFiles(TWindow* owner, const FileChoice& choice) = 0;
};

ModalRunner& CurrentModalRunner();
// Installs a runner (nullptr: the default one) and returns the one installed before.
ModalRunner* SetModalRunner(ModalRunner* runner);

// The real message box for these flags, not yet shown; MB_DEFBUTTONn chooses the button Enter presses.
std::unique_ptr<QMessageBox> NewMessageBox(QWidget* parent, const std::string& text, const std::string& caption,
                                           unsigned flags);
