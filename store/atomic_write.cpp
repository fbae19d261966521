// SPDX-License-Identifier: MIT
#include "store/atomic_write.h"

#include "store/file_layer.h"

bool WriteWholeFile(const std::string& path, const void* data, std::size_t size) {
    auto file = StoreFile::Open(path, OpenMode::Create);
    if (!file) return false;
    bool ok = (size == 0 || file->Write(data, size)) && file->Sync();
    ok = file->Close() && ok;
    if (!ok) RemoveFile(path);
    return ok;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& tempPath, const void* data,
                           std::size_t size) {
    // Whatever already has the temporary name (left by an interrupted write, or put there on a medium
    // from elsewhere) goes first: creating over a link, or a file linked under another name, would
    // write into a file outside this one.
    RemoveFile(tempPath);
    if (!WriteWholeFile(tempPath, data, size)) return false;
    if (!RenameFile(tempPath, path)) {
        RemoveFile(tempPath);
        return false;
    }
    // The rename is durable once the directory entry is. The new contents are in place either way, so a
    // failed directory sync does not turn the write into a failure the caller would try to undo.
    SyncDirectory(DirectoryOf(path));
    return true;
}
