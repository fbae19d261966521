// SPDX-License-Identifier: MIT
#include "platform/start_program.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a program at this path cannot be run, before trying: the reasons the system would give.
int ReasonNotToRun(const QByteArray& path) {
    struct stat st;
    if (::stat(path.constData(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode) || ::access(path.constData(), X_OK) != 0) return EACCES;
    return 0;
}

}  // namespace

bool StartProgram(const QString& hostPath, std::string* why) {
    if (const int error = ReasonNotToRun(QFile::encodeName(hostPath)); error != 0) {
        if (why) *why = std::strerror(error);
        return false;
    }
    QProcess process;
    process.setProgram(hostPath);
    process.setWorkingDirectory(QDir::currentPath());
    if (process.startDetached())
        return true;
    if (why) {
        // Qt says "execv: <the system's reason>" for a file the system refuses to run.
        const QString said = process.errorString();
        const qsizetype colon = said.lastIndexOf(QStringLiteral(": "));
        *why = (colon >= 0 ? said.mid(colon + 2) : said).toStdString();
    }
    return false;
}
