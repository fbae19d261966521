// SPDX-License-Identifier: MIT
// The Programs menu: Vinmora and Platrix, the companion programs in the program's own directory.
#include <QFile>
#include <string>

#include "app/zestory_win.h"
#include "platform/message_box.h"
#include "platform/start_program.h"
#include "platform/wait_cursor.h"

namespace {

constexpr const char* kVinmora = "vinmora.exe";
constexpr const char* kPlatrix = "platrix.exe";

// Started as it is, without a shell and without waiting. A program that is missing or does not start
// is reported with the file looked for and the reason: a menu item that silently does nothing leaves
// the user guessing.
void RunCompanion(TWindow* owner, const std::string& startDir, const char* program, const char* name) {
    const std::string path = startDir + "/" + program;
    std::string why;
    bool started;
    {
        TWaitCursor wait;
        started = StartProgram(QFile::decodeName(QByteArray::fromStdString(path)), &why);
    }
    if (started) return;
    const std::string text = std::string("Unable to start ") + name;
    MessageBox(owner, text.c_str(), path + ": " + why, "Error", MB_OK | MB_ICONSTOP);
}

}  // namespace

void TZestoryWin::CmRunVinmora() { RunCompanion(this, GetStartDir(), kVinmora, "Vinmora"); }

void TZestoryWin::CmRunPlatrix() { RunCompanion(this, GetStartDir(), kPlatrix, "Platrix"); }
