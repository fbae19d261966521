// SPDX-License-Identifier: MIT
#include "print/print_recipe.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <QFile>
#include <cerrno>

#include "platform/ansi.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/command_loop.h"
#include "platform/printer_device.h"
#include "platform/system_reason.h"
#include "platform/wait_cursor.h"
#include "print/print_dialog.h"
#include "print/print_text_file.h"
#include "print/printout_layout.h"
#include "store/store.h"

namespace {

// Reads the recipe's texts into the zeroed shared buffers, opening the data file as the caller says.
bool ReadRecipeTexts(const char* dataFile, const char* openMode, std::uint32_t textOffset,
                     std::uint16_t ingredientsLen, std::uint16_t directionsLen) {
    StoreState& s = Store();
    // Cleared before any early return, so a failed read cannot leave the previous recipe's text
    // behind; the zeros left after a text also terminate it.
    std::memset(s.IngredientsBuffer, 0, sizeof s.IngredientsBuffer);
    std::memset(s.DirectionsBuffer, 0, sizeof s.DirectionsBuffer);
    const std::string path = StorePath(dataFile ? dataFile : "");
    if (path.empty())
        return false;
    // Only exactly "r+b" opens for update; anything else, such as the "rb" from CmPrintRecipe,
    // reads only. openMode must not be null, as strcmp would read through it.
    const OpenMode mode = std::strcmp(openMode, "r+b") == 0 ? OpenMode::Update : OpenMode::Read;
    auto file = StoreFile::Open(path, mode);
    if (!file)
        return false;
    // Lengths are kept within the buffers so that both texts stay terminated. A text that cannot be
    // read whole is not printed in part as if it were the recipe.
    const std::size_t ingredients = std::min<std::size_t>(ingredientsLen, kMaxIngredientsLen);
    const std::size_t directions = std::min<std::size_t>(directionsLen, kMaxDirectionsLen);
    // The directions start after the full stored ingredients length, not the clamped one: offset
    // 1000 and length 300 put them at 1300. The sum is made in 64 bits so that it cannot wrap for
    // offsets near the 32-bit limit. The first failed seek or short read ends the chain and makes
    // the result false.
    const bool read = file->Seek(textOffset) && file->Read(s.IngredientsBuffer, ingredients) == ingredients &&
                      file->Seek(std::uint64_t{textOffset} + ingredientsLen) &&
                      file->Read(s.DirectionsBuffer, directions) == directions;
    file->Close();
    return read;
}

void PrintOnPrinter(TWindow* owner, const char* title) {
    std::unique_ptr<TPrinterDevice> printer = OpenDefaultPrinter();
    if (!printer) {
        MessageBox(owner, "No default printer is available", "Print Error", MB_OK | MB_ICONSTOP);
        return;
    }
    const StoreState& s = Store();
    bool printed;
    {
        // The inner block ends the wait cursor before a message box opens; the printer device is
        // released inside it too, while the cursor still shows.
        TWaitCursor wait;
        printed = PrintRecipeOn(*printer, title, s.IngredientsBuffer, s.DirectionsBuffer);
        printer.reset();
    }
    if (!printed) {
        // Reporting success for a job the printer refused would lose the printout unnoticed.
        const std::string text = std::string("Unable to send recipe ") + title + " to the printer";
        MessageBox(owner, text.c_str(), "Print Error", MB_OK | MB_ICONSTOP);
        return;
    }
    const std::string text = std::string("Recipe ") + title + " has been sent to the printer";
    MessageBox(owner, text.c_str(), "Information", MB_OK | MB_ICONINFORMATION);
}

// The file's whole path in a message: the program's own text, and below it the path as the file
// system spells it when the code page cannot show it exactly.
struct ShownPath {
    std::string Text;    // Windows-1252
    std::string Detail;  // host bytes, or empty
};
ShownPath ShowPath(const std::string& hostPath) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(hostPath));
    ShownPath shown{ansi::FromQString(path), {}};
    if (!ansi::IsRepresentable(path)) shown.Detail = hostPath;
    return shown;
}

void PrintToFile(TWindow* owner, const char* title, const char* fileName) {
    const StoreState& s = Store();
    const std::string path = PrintFilePath(fileName);
    const TextFileResult result = AppendRecipeText(path, title, s.IngredientsBuffer, s.DirectionsBuffer);
    // Read straight after the append, because the logging and string work below may change errno.
    const int error = errno;
    qCDebug(lcPrint) << "print file" << QString::fromLocal8Bit(path) << "result:" << static_cast<int>(result);
    const ShownPath shown = ShowPath(path);
    std::string text;
    // Starts as the exact path, or empty when the message text can show it; the failure cases put
    // a reason in its place.
    std::string detail = shown.Detail;
    switch (result) {
    case TextFileResult::CannotOpen:
        text = "Unable to open file " + shown.Text + " for printing recipe";
        // An errno of 0 gives no reason to show, so the path stands alone.
        detail = (error != 0 ? SystemReasonLine(path, error) : path);
        break;
    case TextFileResult::InDataDirectory:
        text = "Unable to open file " + shown.Text + " for printing recipe";
        detail = "The collection's own folder holds only the collection's files.";
        break;
    case TextFileResult::CannotWrite:
        text = std::string("Unable to write recipe ") + title + " to file " + shown.Text;
        detail = (error != 0 ? SystemReasonLine(path, error) : path);
        break;
    case TextFileResult::Written: {
        const std::string done = std::string("Recipe ") + title + " has been sent to file " + shown.Text;
        // Success picks the box with or without the detail line and returns here, so the error box
        // after the switch is reached for failures only.
        if (detail.empty())
            MessageBox(owner, done.c_str(), "Information", MB_OK | MB_ICONINFORMATION);
        else
            MessageBox(owner, done.c_str(), detail, "Information", MB_OK | MB_ICONINFORMATION);
        return;
    }
    }
    MessageBox(owner, text.c_str(), detail, "Print Error", MB_OK | MB_ICONSTOP);
}

}  // namespace

// The dialog comes first, so cancelling touches neither the data file nor the shared buffers.
// ReadRecipeTexts must succeed before either output runs, because PrintOnPrinter and PrintToFile
// take the texts from those buffers in Store() and not as arguments.
void PrintRecipe(TWindow* owner, const char* title, const char* dataFile, std::uint32_t textOffset,
                 std::uint16_t ingredientsLen, std::uint16_t directionsLen, const char* openMode) {
    std::uint16_t printTarget = kPrintToPrinter;
    // The dialog writes into this and printTarget directly; the name stays empty when the printer
    // is chosen.
    char printFileName[kNameFieldSize] = {};
    if (ExecDialog(new DLG_PRINTRCP(owner, "PRINTRECIPE_D", printTarget, printFileName)) != IDOK)
        return;
    TCommandLoop loop;
    if (!ReadRecipeTexts(dataFile, openMode, textOffset, ingredientsLen, directionsLen)) {
        MessageBox(owner, "Unable to open the data file", "Error", MB_OK | MB_ICONSTOP);
        return;
    }
    // The messages below build a std::string with the title, which a null pointer would break.
    const char* shownTitle = title ? title : "";
    if (printTarget == kPrintToPrinter)
        PrintOnPrinter(owner, shownTitle);
    else
        PrintToFile(owner, shownTitle, printFileName);
}
