// SPDX-License-Identifier: MIT
// The Programs menu: Vinmora and Platrix, the companion programs in the program's own directory.
#include <QFile>
#include <string>

#include "app/zestory_win.h"
#include "platform/start_program.h"
#include "platform/wait_cursor.h"

namespace {

constexpr const char* kVinmora = "vinmora.exe";
constexpr const char* kPlatrix = "platrix.exe";

// Started as it is, without a shell and without waiting; a program that is missing or does not start
// is not reported.
void RunCompanion(const std::string& startDir, const char* program) {
    const std::string path = startDir + "/" + program;
    TWaitCursor wait;
    StartProgram(QFile::decodeName(QByteArray::fromStdString(path)));
}

}  // namespace

void TZestoryWin::CmRunVinmora() { RunCompanion(GetStartDir(), kVinmora); }

void TZestoryWin::CmRunPlatrix() { RunCompanion(GetStartDir(), kPlatrix); }
