// SPDX-License-Identifier: MIT
#include "transfer/export_paths.h"

#include <sys/stat.h>

#include "platform/host_paths.h"
#include "store/file_layer.h"
#include "store/store_paths.h"
#include "store/store_state.h"

// Turns what the user typed into host paths and tells what stands at them. An absolute path is
// kept and a relative one is joined to the data directory; file names are then looked up inside
// that directory. StateOf and ExportFileProblem judge the entry itself first, so a link is seen as
// a link before anything follows it.
std::string TypedDirectory(const char* typed) {
    std::string host = MapTypedPath(typed);
    if (!host.empty() && host.front() == '/') return host;
    return JoinPath(Store().DataDir, host);
}

const char* ExportedCategoryIndexName(const char* typed) {
    return EndsWithSeparator(typed) ? kExportIndexAfterSeparator : kExportIndexWithoutSeparator;
}

std::string ExportedCategoryIndexToLoad(const std::string& dir, const char* typed) {
    const char* named = ExportedCategoryIndexName(typed);
    const std::string path = ExportFilePath(dir, named);
    // An unusable entry counts as found too, so a directory of this name is returned and the other
    // name is not tried.
    if (StateOf(path) != ExportFileState::Absent) return path;
    // Compares pointers, not text, which works because ExportedCategoryIndexName returns one of
    // these two constants.
    const char* other = named == kExportIndexAfterSeparator ? kExportIndexWithoutSeparator : kExportIndexAfterSeparator;
    const std::string otherPath = ExportFilePath(dir, other);
    return StateOf(otherPath) != ExportFileState::Absent ? otherPath : path;
}

std::string ExportFilePath(const std::string& dir, const std::string& name) {
    return FindInDirectory(dir, name);
}

bool IsDataDirectory(const std::string& dir) {
    const std::string& data = Store().DataDir;
    struct stat a, b;
    // stat fails on an empty path, so the current directory is named explicitly.
    if (::stat(dir.empty() ? "." : dir.c_str(), &a) != 0) return false;
    if (::stat(data.empty() ? "." : data.c_str(), &b) != 0) return false;
    // Device and inode identify the directory, so another spelling or a link to it still matches.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsPlainFile(const std::string& path, bool followLinks) {
    struct stat st;
    return LookUpExactName(path, st, followLinks) == 0 && S_ISREG(st.st_mode);
}

ExportFileState StateOf(const std::string& path) {
    struct stat st;
    if (LookUpExactName(path, st, false) != 0) return ExportFileState::Absent;
    // A dangling link passes the first lookup but fails this one, which follows it, and so comes
    // out as Unusable.
    return IsPlainFile(path, true) ? ExportFileState::Plain : ExportFileState::Unusable;
}

std::string ExportFileProblem(const std::string& dir, const std::string& name) {
    const std::string shown = name.empty() ? std::string("(no name)") : name;
    if (!IsBareFileName(name)) return shown + " is not a file name inside the source directory";
    const std::string path = ExportFilePath(dir, name);
    struct stat st;
    if (LookUpExactName(path, st, false) != 0) return shown + " is not in the source directory";
    // The link was not followed, so even a link to a regular file is reported here, just as
    // CopyFromExport refuses it.
    if (!S_ISREG(st.st_mode)) return shown + " is not a plain file";
    return shown + " could not be copied";
}
