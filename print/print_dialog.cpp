// SPDX-License-Identifier: MIT
#include "print/print_dialog.h"

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/message_box.h"
#include "print/print_text_file.h"
#include "resources/ids.h"

// Asks whether a recipe goes to the printer or to a text file. The answer goes straight into the
// caller's target and name buffer, which must outlive the dialog. SetupWindow preselects the
// printer; CanClose checks the choice and writes the answer.
DLG_PRINTRCP::DLG_PRINTRCP(TWindow* parent, const char* resourceName, std::uint16_t& printTarget,
                           char* printFileName)
    : TDialog(parent, resourceName), PrintTarget(printTarget), PrintFileName(printFileName) {}

void DLG_PRINTRCP::SetupWindow() {
    TDialog::SetupWindow();
    TEdit* fileName = GetEdit(IDC_PRINT_FILE_NAME);
    fileName->LimitText(kPrintFileNameLimit);
    PathFieldOptions path;
    path.Mode = FileChoiceMode::SaveFile;
    path.Caption = "Print Recipe to Text File";
    path.BaseDir = PrintFolder();
    path.KeptChars = kPrintFileNameLimit;
    fileName->MakePathField(std::move(path));
    GetRadioButton(IDC_PRINT_TO_PRINTER)->Check();
    GetRadioButton(IDC_PRINT_TO_FILE)->Uncheck();
}

bool DLG_PRINTRCP::CanClose() {
    if (GetRadioButton(IDC_PRINT_TO_PRINTER)->GetCheck() == BF_CHECKED) {
        PrintTarget = kPrintToPrinter;
        return true;
    }
    // Reached only for the file choice; 100 characters plus the NUL take 101 bytes of the buffer.
    GetItemText(IDC_PRINT_FILE_NAME, PrintFileName, kPrintFileNameLimit + 1);
    // A name that starts with a space is refused like an empty one, and the dialog stays open.
    if (PrintFileName[0] == '\0' || PrintFileName[0] == ' ') {
        MessageBox(this, "A file name must be specified when printing to a file", "Print Error",
                   MB_OK | MB_ICONSTOP);
        GetEdit(IDC_PRINT_FILE_NAME)->SetFocus();
        return false;
    }
    PrintTarget = kPrintToTextFile;
    return true;
}
