#include "store/recovery.h"

#include <cstring>
#include <dirent.h>
#include <strings.h>

#include "store/atomic_write.h"
#include "store/file_layer.h"
#include "store/store_paths.h"
#include "store/store_state.h"

namespace {
std::string StemFile(const std::string& name, const char* extension) {
    return DataDirPath(WithExtension(name, extension));
}

std::string FoldedName(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

bool HasTemporaryExtension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (!dot) return false;
    for (const char* own : {kPlainWriteExtension, kPendingIndexExtension, kCompactionExtension})
        if (::strcasecmp(dot, own) == 0) return true;
    return false;
}
}  // namespace

void RecoverCategoryFiles(const CategoryRec& rec) {
    const std::string indexName = FieldText(rec.IndexFile);
    const std::string dataName = FieldText(rec.DataFile);
    // One reading of the directory instead of a case-insensitive search for each file that might be there.
    if (!CategoryFilesUsable(rec) || !LeftoverFiles().Concern(rec)) return;

    const std::string plainTemp = StemFile(indexName, kPlainWriteExtension);
    if (FileExists(plainTemp)) RemoveFile(plainTemp);

    const std::string pending = StemFile(indexName, kPendingIndexExtension);
    const std::string newData = StemFile(dataName, kCompactionExtension);
    const bool hasPending = FileExists(pending);
    const bool hasNewData = FileExists(newData);
    if (hasPending && hasNewData) {
        // The pending index goes first: left alone it would be rolled forward over the old data file.
        RemoveFile(pending);
        SyncDirectory(DirectoryOf(pending));
        RemoveFile(newData);
    } else if (hasPending) {
        if (RenameFile(pending, StorePath(indexName))) SyncDirectory(DirectoryOf(pending));
    } else if (hasNewData) {
        RemoveFile(newData);
    }
}

void RecoverCategoryIndex() {
    const std::string temp = DataDirPath(WithExtension(kCategoryIndexName, kPlainWriteExtension));
    if (FileExists(temp)) RemoveFile(temp);
}

LeftoverFiles::LeftoverFiles() {
    const std::string& dir = Store().DataDir;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    listed_ = true;
    while (dirent* e = ::readdir(d))
        if (HasTemporaryExtension(e->d_name)) folded_.insert(FoldedName(e->d_name));
    ::closedir(d);
}

bool LeftoverFiles::Concern(const CategoryRec& rec) const {
    // A directory that cannot be listed may still hold leftovers under their exact names.
    if (!listed_) return true;
    if (folded_.empty()) return false;
    const std::string indexName = FieldText(rec.IndexFile);
    const std::string dataName = FieldText(rec.DataFile);
    return folded_.count(FoldedName(WithExtension(indexName, kPlainWriteExtension))) ||
           folded_.count(FoldedName(WithExtension(indexName, kPendingIndexExtension))) ||
           folded_.count(FoldedName(WithExtension(dataName, kCompactionExtension)));
}
