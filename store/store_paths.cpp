// SPDX-License-Identifier: MIT
#include "store/store_paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "store/atomic_write.h"
#include "store/file_layer.h"
#include "store/name_spelling.h"
#include "store/store_state.h"

// Turns names into paths inside the data directory, testing each name before the directory is
// searched for it. StorePath admits only names a record may use, while DataDirPath asks for no
// more than a bare name and so also reaches the category index and temporary files. Both then
// search Store().DataDir through FindInDirectory. An empty result means the name was refused; a
// name that matches nothing on disk still gives a path.
std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool IsBareFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // A NUL inside the name would cut it short wherever it is passed on through c_str().
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    return true;
}

std::string FindInDirectory(const std::string& dir, const std::string& name) {
    std::string exact = JoinPath(dir, name);
    struct stat st;
    if (LookUpExactName(exact, st, false) == 0) return exact;
    const std::string utf8 = HasNonAscii(name) ? Utf8Spelling(name) : std::string();
    if (!utf8.empty() && LookUpExactName(JoinPath(dir, utf8), st, false) == 0) return JoinPath(dir, utf8);
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return exact;
    // Ignoring case, the bytes as given win over a UTF-8 spelling of them.
    const std::string folded = FoldedName(name);
    std::string found;
    std::string foundSpelledOtherwise;
    while (dirent* e = ::readdir(d)) {
        if (FoldedName(e->d_name) == folded) {
            found = e->d_name;
            break;
        }
        // The first such entry is remembered while the scan goes on, because a later entry may
        // still match the given bytes and would then win.
        if (foundSpelledOtherwise.empty() && HasNonAscii(e->d_name) && FoldedRecordSpelling(e->d_name) == folded)
            foundSpelledOtherwise = e->d_name;
    }
    ::closedir(d);
    if (found.empty()) found = foundSpelledOtherwise;
    return found.empty() ? exact : JoinPath(dir, found);
}

bool IsRecordFileName(const std::string& name) {
    // Compared without case because FindInDirectory ignores case too: "CATEGORY.IDX" could
    // otherwise lead to the store's own index.
    if (!IsBareFileName(name) || ::strcasecmp(name.c_str(), kCategoryIndexName) == 0) return false;
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return true;
    const char* extension = name.c_str() + dot;
    for (const char* own : {kPlainWriteExtension, kPendingIndexExtension, kCompactionExtension})
        if (::strcasecmp(extension, own) == 0) return false;
    return true;
}

bool CategoryFilesUsable(const CategoryRec& rec) {
    const std::string index = FieldText(rec.IndexFile);
    const std::string data = FieldText(rec.DataFile);
    // An index that is its own data file would be overwritten by the first write of either.
    return IsRecordFileName(index) && IsRecordFileName(data) && ::strcasecmp(index.c_str(), data.c_str()) != 0;
}

std::string StorePath(const std::string& name) {
    if (!IsRecordFileName(name)) return std::string();
    return FindInDirectory(Store().DataDir, name);
}

std::string DataDirPath(const std::string& name) {
    if (!IsBareFileName(name)) return std::string();
    return FindInDirectory(Store().DataDir, name);
}

std::string WithExtension(const std::string& name, const std::string& extension) {
    auto dot = name.find_last_of('.');
    // Only the last dot counts: with ".tmp", "a.b.idx" gives "a.b.tmp" and "soup" gives
    // "soup.tmp".
    return (dot == std::string::npos ? name : name.substr(0, dot)) + extension;
}
