// SPDX-License-Identifier: MIT
#include "store/recovery.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <strings.h>

#include "store/atomic_write.h"
#include "store/file_layer.h"
#include "store/name_spelling.h"
#include "store/store_paths.h"
#include "store/store_state.h"

namespace {
std::string StemFile(const std::string& name, const char* extension) {
    return DataDirPath(WithExtension(name, extension));
}

enum class Presence { Present, Absent, Unknown };

// Whether a file is there, telling a file that is not there from one that could not be looked at.
Presence PresenceOf(const std::string& path) {
    if (FileExists(path)) return Presence::Present;
    return errno == ENOENT ? Presence::Absent : Presence::Unknown;
}

// Whether every record of the index file at `indexPath` (none when it is missing) describes a block
// inside a file of `size` bytes. False also when the index cannot be read.
bool RecordsFitInside(const std::string& indexPath, std::int64_t size) {
    if (!FileExists(indexPath)) return errno == ENOENT;
    auto index = StoreFile::Open(indexPath, OpenMode::Read);
    if (!index) return false;
    RecipeRec rec;
    while (index->Read(&rec, sizeof rec) == sizeof rec)
        if (std::int64_t{rec.TextOffset} + rec.IngredientsLen + rec.DirectionsLen > size) return false;
    return !index->Failed();
}

// A data file gone with its compacted copy there: a compaction that deletes the data file before
// renaming the copy (as other installations do) was cut short between the two. The copy holds every
// text then, so it takes the data file's place, but only when the index's records all lie inside it;
// otherwise both stay untouched for someone to look at, and the category cannot be opened.
bool RollCompactedCopyForward(const std::string& indexPath, const std::string& newData, const std::string& dataName) {
    const std::int64_t size = FileSizeOf(newData);
    if (size < 0 || !RecordsFitInside(indexPath, size)) return false;
    if (!RenameFile(newData, DataDirPath(dataName))) return false;
    SyncDirectory(DirectoryOf(newData));
    return true;
}

bool HasTemporaryExtension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    if (!dot) return false;
    for (const char* own : {kPlainWriteExtension, kPendingIndexExtension, kCompactionExtension})
        if (::strcasecmp(dot, own) == 0) return true;
    return false;
}
}  // namespace

bool RecoverCategoryFiles(const CategoryRec& rec) {
    const std::string indexName = FieldText(rec.IndexFile);
    const std::string dataName = FieldText(rec.DataFile);
    // One reading of the directory instead of a case-insensitive search for each file that might be there.
    if (!CategoryFilesUsable(rec) || !LeftoverFiles().Concern(rec)) return true;

    const std::string plainTemp = StemFile(indexName, kPlainWriteExtension);
    if (FileExists(plainTemp)) RemoveFile(plainTemp);

    const std::string pending = StemFile(indexName, kPendingIndexExtension);
    const std::string newData = StemFile(dataName, kCompactionExtension);
    const Presence hasPending = PresenceOf(pending);
    const Presence hasNewData = PresenceOf(newData);
    // Which way to go depends on both files: taken for missing, a file that could not be looked at
    // would turn a roll-back into a roll-forward over the old data file, or the other way round.
    if (hasPending == Presence::Unknown || hasNewData == Presence::Unknown) return false;
    if (hasNewData == Presence::Present) {
        const Presence hasData = PresenceOf(StorePath(dataName));
        if (hasData == Presence::Unknown) return false;
        if (hasData == Presence::Absent) {
            // The index to hold against the copy is the one that is to describe it.
            const std::string index = hasPending == Presence::Present ? pending : StorePath(indexName);
            if (!RollCompactedCopyForward(index, newData, dataName)) return false;
            if (hasPending == Presence::Present) {
                if (!RenameFile(pending, StorePath(indexName))) return false;
                SyncDirectory(DirectoryOf(pending));
            }
            return true;
        }
    }
    if (hasPending == Presence::Present && hasNewData == Presence::Present) {
        // The pending index goes first: left alone it would be rolled forward over the old data file.
        // Should it stay, the new data file stays with it, so the next reading rolls back again; the
        // old index and data file still belong together meanwhile.
        if (!RemoveFile(pending) && PresenceOf(pending) != Presence::Absent) return true;
        SyncDirectory(DirectoryOf(pending));
        RemoveFile(newData);
    } else if (hasPending == Presence::Present) {
        // Until the pending index is in place the index on disk does not fit the data file.
        if (!RenameFile(pending, StorePath(indexName))) return false;
        SyncDirectory(DirectoryOf(pending));
    } else if (hasNewData == Presence::Present) {
        RemoveFile(newData);
    }
    return true;
}

bool OnlyCompactedCopyRemains(const CategoryRec& rec) {
    if (!CategoryFilesUsable(rec)) return false;
    const std::string dataName = FieldText(rec.DataFile);
    return PresenceOf(StorePath(dataName)) == Presence::Absent &&
           PresenceOf(StemFile(dataName, kCompactionExtension)) == Presence::Present;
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
        if (HasTemporaryExtension(e->d_name)) {
            folded_.insert(FoldedName(e->d_name));
            if (HasNonAscii(e->d_name)) folded_.insert(FoldedRecordSpelling(e->d_name));
        }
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
