// SPDX-License-Identifier: MIT
#include "store/file_layer.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "store/name_spelling.h"

namespace {

FaultPlan g_plan;
// Operations counted since the plan was set; Allow compares it with g_plan.at, and it stays at 0
// while no plan is armed.
long g_count = 0;

// For the power-cut mode: what each file held at its last sync, so unsynced writes can be undone.
// Kept only while a PowerCut plan is armed.
struct Snapshot {
    // False when the path could not be opened as a regular file before the write; Restore then
    // removes the path instead of writing it back.
    bool existed;
    std::vector<char> bytes;
};
// Keyed by the spelling the file was opened under. An entry appears before the first write after a
// sync and goes away at the next successful Sync.
std::map<std::string, Snapshot> g_unsynced;
// `replaced` holds what the rename overwrote, and is empty when no regular file could be read at
// the target.
struct PendingRename { std::string from, to; std::optional<Snapshot> replaced; };
std::vector<PendingRename> g_unsynced_renames;

std::string g_utf8OnlyMedium;

// Compares the directory part as text, so only files directly in the simulated directory are
// affected. With "/m" set, a name in "/m" that is not valid UTF-8 is refused, while the same name
// in "/m/sub" is not.
bool MediumRefuses(const std::string& path) {
    if (g_utf8OnlyMedium.empty()) return false;
    const auto slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (dir != g_utf8OnlyMedium) return false;
    return !IsValidUtf8(path.substr(slash == std::string::npos ? 0 : slash + 1));
}

// The system calls, with the simulated medium in front of them.
int SysOpen(const std::string& path, int flags, mode_t mode) {
    if (MediumRefuses(path)) {
        // The two answers steer the retry in StoreFile::Open: creating moves on to the UTF-8
        // spelling only after EINVAL or EILSEQ, while opening an existing file also does so after
        // ENOENT.
        errno = (flags & O_CREAT) ? EINVAL : ENOENT;
        return -1;
    }
    return ::open(path.c_str(), flags, mode);
}

int SysStat(const std::string& path, struct stat& st, bool followLinks) {
    if (MediumRefuses(path)) {
        errno = ENOENT;
        return -1;
    }
    return followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
}

int SysUnlink(const std::string& path) {
    if (MediumRefuses(path)) {
        errno = ENOENT;
        return -1;
    }
    return ::unlink(path.c_str());
}

int SysRename(const std::string& from, const std::string& to) {
    if (MediumRefuses(from)) {
        errno = ENOENT;
        return -1;
    }
    if (MediumRefuses(to)) {
        errno = EINVAL;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

// Whether a name not found as its bytes may be there as their UTF-8 spelling. EINVAL and EILSEQ are
// what a medium answers that cannot hold the bytes at all.
bool MaySpellOtherwise(int err) { return err == ENOENT || err == EINVAL || err == EILSEQ; }
// ENOENT is left out on purpose: for a create it means a missing directory, which another spelling
// of the file name would not cure.
bool MediumRefusedBytes(int err) { return err == EINVAL || err == EILSEQ; }

// Runs a look-up on the path, then on its UTF-8 spelling when that may find it. errno is the last one.
template <typename Call>
int WithEitherSpelling(const std::string& path, Call call) {
    int rc = call(path);
    if (rc == 0 || !MaySpellOtherwise(errno)) return rc;
    const std::string other = WithUtf8FileName(path);
    if (other == path) return rc;
    return call(other);
}

// Opens without ever waiting (a pipe without writer, a device); only a regular file is kept.
int OpenRegular(const std::string& path, int flags, mode_t mode) {
    // Without O_NONBLOCK, opening a pipe for reading would hang until a writer came. The flag is
    // taken off again once the file is known to be a regular one.
    int fd = SysOpen(path, flags | O_NONBLOCK, mode);
    if (fd < 0) return -1;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after the close, which may change errno itself. Neither value passes
        // MaySpellOtherwise, so a directory or device under the name ends the search rather than
        // starting a second try.
        errno = known && S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Goes round Allow, as Restore does, so that the bookkeeping of a power cut does not shift the
// count at which the fault strikes.
std::optional<Snapshot> ReadSnapshot(const std::string& path) {
    int fd = OpenRegular(path, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    Snapshot s{true, {}};
    char buf[8192];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) s.bytes.insert(s.bytes.end(), buf, buf + n);
    ::close(fd);
    return s;
}

void Restore(const std::string& path, const Snapshot& s) {
    if (!s.existed) {
        SysUnlink(path);
        return;
    }
    int fd = SysOpen(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < s.bytes.size()) {
        ssize_t n = ::write(fd, s.bytes.data() + done, s.bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void RememberBeforeWrite(const std::string& path) {
    // Only the first write after a sync takes a snapshot. A later one would record contents that
    // never reached the medium, and the cut would restore those.
    if (g_plan.mode != FaultMode::PowerCut || g_unsynced.count(path)) return;
    auto s = ReadSnapshot(path);
    g_unsynced[path] = s ? *s : Snapshot{false, {}};
}

void PowerCut() {
    // Renames not yet made durable by a directory sync are undone, newest first.
    for (auto it = g_unsynced_renames.rbegin(); it != g_unsynced_renames.rend(); ++it) {
        // Example: "a.new" is written, synced and renamed over "a" with no directory sync. The cut
        // moves the file back to "a.new", then writes the old "a" again from `replaced`.
        SysRename(it->to, it->from);
        if (it->replaced) Restore(it->to, *it->replaced);
    }
    // Runs after the renames are undone, because the snapshots are filed under the names the files
    // had when they were written.
    for (const auto& [path, snap] : g_unsynced) Restore(path, snap);
}

enum class Op { Open, Read, Write, Seek, Tell, Size, Sync, Close, Exists, Remove, Rename, Stat, SyncDir };

// Counts one operation; returns false when it must fail. May end the process.
bool Allow(Op op) {
    if (g_plan.mode == FaultMode::None) return true;
    ++g_count;
    // Counting starts at 1: with `at` = 3, operations 1 and 2 pass and the third is the first that
    // can be hit.
    if (g_count < g_plan.at) return true;
    switch (g_plan.mode) {
    case FaultMode::Crash:
        // _exit runs no destructors and no exit handlers, so nothing gets tidied up that a real
        // crash would leave behind.
        if (g_count == g_plan.at) ::_exit(kCrashExitCode);
        return true;
    case FaultMode::PowerCut:
        if (g_count == g_plan.at) {
            PowerCut();
            ::_exit(kCrashExitCode);
        }
        return true;
    case FaultMode::FailOnce:
        if (g_count == g_plan.at) { errno = EIO; return false; }
        return true;
    case FaultMode::FailFromThenOn:
        errno = EIO;
        return false;
    case FaultMode::DiskFull:
        // From operation `at` on, only writes and syncs fail; reading, removing and renaming still
        // work, so a caller's clean-up can be exercised.
        if (op == Op::Write || op == Op::Sync) { errno = ENOSPC; return false; }
        return true;
    case FaultMode::None:
        break;
    }
    return true;
}

}  // namespace

// Starts the count afresh and drops the snapshots and renames of the plan before, which would
// otherwise be undone by a cut under the new one.
void SetFaultPlan(FaultPlan plan) {
    g_plan = plan;
    g_count = 0;
    g_unsynced.clear();
    g_unsynced_renames.clear();
}

void ClearFaultPlan() { SetFaultPlan({}); }

void SimulateUtf8OnlyMediumForTesting(const std::string& dir) {
    // MediumRefuses compares with a directory that has no trailing slash, so "/m/" is kept as
    // "/m"; "/" alone stays as it is.
    g_utf8OnlyMedium = dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
}

// Returns 0 or the errno value itself, not -1. It tries no second spelling and is not counted as
// an operation.
int LookUpExactName(const std::string& path, struct stat& st, bool followLinks) {
    return SysStat(path, st, followLinks) == 0 ? 0 : errno;
}

long CountedOperations() { return g_count; }

// CheckRecipeCounts asks this to stay on one thread, so that the n-th operation is the same one in
// each run.
bool FaultPlanArmed() { return g_plan.mode != FaultMode::None; }

std::unique_ptr<StoreFile> StoreFile::Open(const std::string& path, OpenMode mode) {
    if (!Allow(Op::Open)) return nullptr;
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::Read: flags |= O_RDONLY; break;
    case OpenMode::Update: flags |= O_RDWR; break;
    case OpenMode::Create: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    }
    std::string opened = path;
    // Must come before the open: O_TRUNC empties the file, and there would be nothing left to
    // remember.
    if (mode == OpenMode::Create) RememberBeforeWrite(opened);
    int fd = OpenRegular(opened, flags, 0644);
    // A new file is made under the UTF-8 spelling only where the medium refuses the bytes; an existing
    // one is also looked for under it.
    if (fd < 0 && (mode == OpenMode::Create ? MediumRefusedBytes(errno) : MaySpellOtherwise(errno)) &&
        WithUtf8FileName(path) != path) {
        // The handle keeps the spelling that was really opened, so that Write and Sync find the
        // same key in g_unsynced.
        opened = WithUtf8FileName(path);
        if (mode == OpenMode::Create) RememberBeforeWrite(opened);
        fd = OpenRegular(opened, flags, 0644);
    }
    if (fd < 0) return nullptr;
    return std::unique_ptr<StoreFile>(new StoreFile(fd, opened));
}

StoreFile::~StoreFile() {
    // Covers a handle dropped without Close. A failure here goes unreported, so whoever writes
    // must call Close and look at its result.
    if (fd_ >= 0) ::close(fd_);
}

std::size_t StoreFile::Read(void* buffer, std::size_t n) {
    bool failed = false;
    // A short count alone means the end of the file; only an error sets failed_, which callers
    // test through Failed().
    const std::size_t done = ReadAt(buffer, n, static_cast<std::uint64_t>(position_), failed);
    if (failed) failed_ = true;
    position_ += static_cast<std::int64_t>(done);
    return done;
}

// Works from the given offset and leaves position_ and failed_ alone; an error is reported only
// through `failed`, which is never set back to false here.
std::size_t StoreFile::ReadAt(void* buffer, std::size_t n, std::uint64_t offset, bool& failed) const {
    if (!Allow(Op::Read)) {
        failed = true;
        return 0;
    }
    std::size_t done = 0;
    char* out = static_cast<char*>(buffer);
    while (done < n) {
        ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool StoreFile::Write(const void* buffer, std::size_t n) {
    // A failure sticks: after it Write, CopyFrom and Sync refuse, and Close returns false, so a
    // caller may check once at the end.
    if (failed_) return false;
    if (!Allow(Op::Write)) { failed_ = true; return false; }
    RememberBeforeWrite(path_);
    std::size_t done = 0;
    const char* in = static_cast<const char*>(buffer);
    while (done < n) {
        ssize_t put = ::pwrite(fd_, in + done, n - done, position_ + static_cast<std::int64_t>(done));
        if (put < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            return false;
        }
        // The system may take fewer bytes than asked; the loop goes on with the rest.
        done += static_cast<std::size_t>(put);
    }
    position_ += static_cast<std::int64_t>(done);
    return true;
}

// Copies up to n bytes from `offset` in the source to this file's position and returns how many.
// It counts as one write, and the source's own position does not move.
std::size_t StoreFile::CopyFrom(StoreFile& from, std::uint64_t offset, std::size_t n) {
    if (failed_) return 0;
    if (!Allow(Op::Write)) { failed_ = true; return 0; }
    RememberBeforeWrite(path_);
    std::size_t done = 0;
    bool inSystem = true;
    std::vector<char> buffer;
    while (done < n) {
        ssize_t put;
        if (inSystem) {
            loff_t in = static_cast<loff_t>(offset + done);
            loff_t out = position_ + static_cast<loff_t>(done);
            put = ::copy_file_range(from.fd_, &in, fd_, &out, n - done, 0);
            if (put < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                // Not between these two files: through a buffer instead.
                inSystem = false;
                // Allocated only when the system cannot copy between the two files. `done` is
                // kept, so the buffered copy goes on where the other stopped.
                buffer.resize(256 * 1024);
                continue;
            }
        } else {
            put = ::pread(from.fd_, buffer.data(), std::min(buffer.size(), n - done),
                          static_cast<off_t>(offset + done));
            if (put > 0) {
                std::size_t written = 0;
                // The whole piece read must be written before the next read, since `done` sets the
                // offset for both files.
                while (written < static_cast<std::size_t>(put)) {
                    const ssize_t w = ::pwrite(fd_, buffer.data() + written, static_cast<std::size_t>(put) - written,
                                               position_ + static_cast<std::int64_t>(done + written));
                    if (w < 0 && errno == EINTR) continue;
                    if (w <= 0) { failed_ = true; return done; }
                    written += static_cast<std::size_t>(w);
                }
            }
        }
        if (put < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            break;
        }
        // The source ended before n bytes. That is a short count without failed_ being set, so the
        // caller has to compare the result with n.
        if (put == 0) break;
        done += static_cast<std::size_t>(put);
    }
    position_ += static_cast<std::int64_t>(done);
    return done;
}

bool StoreFile::Seek(std::uint64_t offset) {
    if (!Allow(Op::Seek)) { failed_ = true; return false; }
    // Only the number changes; reads and writes pass it to the system as an explicit offset.
    position_ = static_cast<std::int64_t>(offset);
    return true;
}

bool StoreFile::SeekEnd() {
    // Counted as a Size operation, not as a Seek; a failure there has already set failed_.
    std::int64_t size = Size();
    if (size < 0) return false;
    position_ = size;
    return true;
}

std::int64_t StoreFile::Tell() const { return position_; }

std::int64_t StoreFile::Size() {
    if (!Allow(Op::Size)) { failed_ = true; return -1; }
    struct stat st;
    if (::fstat(fd_, &st) != 0) { failed_ = true; return -1; }
    return st.st_size;
}

bool StoreFile::Sync() {
    if (failed_) return false;
    // A failed fsync is final for this handle: the system may drop the unwritten pages, and a
    // second call could then succeed without the data being on the medium.
    if (!Allow(Op::Sync) || ::fsync(fd_) != 0) { failed_ = true; return false; }
    g_unsynced.erase(path_);
    return true;
}

void StoreFile::StartWriteback() {
    // Offset 0 with length 0 means up to the end of the file. This starts the writing without
    // waiting for it and makes nothing durable, so Sync is still needed, only with less left to
    // do.
    if (fd_ >= 0 && !failed_) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool StoreFile::Close() {
    bool ok = !failed_;
    if (!Allow(Op::Close)) ok = false;
    // The descriptor is closed even when the plan refuses the operation, so an injected failure
    // leaks nothing.
    if (fd_ >= 0 && ::close(fd_) != 0) ok = false;
    // Keeps the destructor from closing the same number again, which might by then belong to
    // another file.
    fd_ = -1;
    return ok;
}

bool FileExists(const std::string& path) {
    // False can also mean that the look-up failed. ReadCategoryNodes tells the two apart by errno,
    // and an injected EIO is not ENOENT, so no new index is made over the old one.
    if (!Allow(Op::Exists)) return false;
    struct stat st;
    return WithEitherSpelling(path, [&](const std::string& p) { return SysStat(p, st, true); }) == 0;
}

bool RemoveFile(const std::string& path) {
    if (!Allow(Op::Remove)) return false;
    // A missing file also gives false. ReplaceFileAtomically ignores that when clearing the
    // temporary name.
    return WithEitherSpelling(path, [](const std::string& p) { return SysUnlink(p); }) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    if (!Allow(Op::Rename)) return false;
    // Either name may stand in its UTF-8 spelling on the medium: the source as it was found, the
    // target as the medium takes it. The spellings as given come first.
    const std::string fromUtf8 = WithUtf8FileName(from);
    const std::string toUtf8 = WithUtf8FileName(to);
    const std::pair<const std::string*, const std::string*> tries[] = {
        {&from, &to}, {&fromUtf8, &to}, {&from, &toUtf8}, {&fromUtf8, &toUtf8}};
    for (const auto& [source, target] : tries) {
        // Skips a pair whose UTF-8 spelling equals the given one, as it would repeat an earlier
        // try. For names already in UTF-8 only the first pair is left.
        if (source != &from && *source == from) continue;
        if (target != &to && *target == to) continue;
        std::optional<Snapshot> replaced;
        // Read before the rename, which destroys the old target.
        if (g_plan.mode == FaultMode::PowerCut) replaced = ReadSnapshot(*target);
        if (SysRename(*source, *target) == 0) {
            if (g_plan.mode == FaultMode::PowerCut) {
                // Undone at a power cut; unsynced contents of `from` are then restored under that name.
                g_unsynced_renames.push_back({*source, *target, replaced});
            }
            return true;
        }
        // Another spelling can help only when a name was not found or not accepted; any other
        // error ends the search with its errno intact.
        if (!MaySpellOtherwise(errno)) return false;
    }
    return false;
}

std::int64_t FileSizeOf(const std::string& path) {
    if (!Allow(Op::Stat)) return -1;
    struct stat st;
    // Only a regular file has a size worth counting; a pipe's is 0 whatever its writer will send.
    if (WithEitherSpelling(path, [&](const std::string& p) { return SysStat(p, st, true); }) != 0 ||
        !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

bool SyncDirectory(const std::string& dir) {
    if (!Allow(Op::SyncDir)) return false;
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Syncing the directory makes its entries durable, which syncing the renamed file alone does
    // not ensure.
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    // From here on a simulated cut leaves these renames in place.
    if (ok) g_unsynced_renames.clear();
    return ok;
}

std::string DirectoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // "category.idx" gives ".", "/category.idx" gives "/", and "/data/category.idx" gives "/data";
    // the result is never empty for such paths, so it can be opened as a directory.
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
