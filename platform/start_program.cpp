// SPDX-License-Identifier: MIT
#include "platform/start_program.h"

#include <QDir>
#include <QProcess>

// Launches a detached process with no arguments; an empty path fails before Qt is asked.
bool StartProgram(const QString& hostPath) {
    if (hostPath.isEmpty())
        return false;
    return QProcess::startDetached(hostPath, QStringList(), QDir::currentPath());
}
