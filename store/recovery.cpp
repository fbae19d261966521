#include "store/recovery.h"

#include "store/atomic_write.h"
#include "store/file_layer.h"
#include "store/store_paths.h"
#include "store/store_state.h"

namespace {
std::string StemFile(const std::string& name, const char* extension) {
    return DataDirPath(WithExtension(name, extension));
}
}  // namespace

void RecoverCategoryFiles(const CategoryRec& rec) {
    const std::string indexName = FieldText(rec.IndexFile);
    const std::string dataName = FieldText(rec.DataFile);
    if (!CategoryFilesUsable(rec)) return;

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
