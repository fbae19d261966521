// SPDX-License-Identifier: MIT
#include "app/start_dir.h"

#include <QDir>
#include <QFileInfo>

#include "store/file_utils.h"

namespace {
// Any directory whose path names a companion counts, as the companions' own programs do.
std::string StepOutOf(const std::string& dir, const char* companion) {
    if (!ContainsText(dir.c_str(), companion)) return dir;
    QDir parent(QString::fromStdString(dir));
    if (!parent.cdUp()) return dir;
    return parent.absolutePath().toStdString();
}
}  // namespace

StartLocation ChooseStartLocation(const std::string& workingDirectory) {
    StartLocation where;
    where.StartDir = StepOutOf(StepOutOf(workingDirectory, "vinmora"), "platrix");
    QFileInfo data(QDir(QString::fromStdString(where.StartDir)).filePath(kDataDirectoryName));
    where.DataDir = data.isDir() && data.isExecutable() ? data.absoluteFilePath().toStdString() : where.StartDir;
    return where;
}
