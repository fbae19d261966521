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

namespace {

FaultPlan g_plan;
long g_count = 0;

// For the power-cut mode: what each file held at its last sync, so unsynced writes can be undone.
// Kept only while a PowerCut plan is armed.
struct Snapshot {
    bool existed;
    std::vector<char> bytes;
};
std::map<std::string, Snapshot> g_unsynced;
struct PendingRename { std::string from, to; std::optional<Snapshot> replaced; };
std::vector<PendingRename> g_unsynced_renames;

std::optional<Snapshot> ReadSnapshot(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
        ::unlink(path.c_str());
        return;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    if (g_plan.mode != FaultMode::PowerCut || g_unsynced.count(path)) return;
    auto s = ReadSnapshot(path);
    g_unsynced[path] = s ? *s : Snapshot{false, {}};
}

void PowerCut() {
    // Renames not yet made durable by a directory sync are undone, newest first.
    for (auto it = g_unsynced_renames.rbegin(); it != g_unsynced_renames.rend(); ++it) {
        ::rename(it->to.c_str(), it->from.c_str());
        if (it->replaced) Restore(it->to, *it->replaced);
    }
    for (const auto& [path, snap] : g_unsynced) Restore(path, snap);
}

enum class Op { Open, Read, Write, Seek, Tell, Size, Sync, Close, Exists, Remove, Rename, Stat, SyncDir };

// Counts one operation; returns false when it must fail. May end the process.
bool Allow(Op op) {
    if (g_plan.mode == FaultMode::None) return true;
    ++g_count;
    if (g_count < g_plan.at) return true;
    switch (g_plan.mode) {
    case FaultMode::Crash:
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
        if (op == Op::Write || op == Op::Sync) { errno = ENOSPC; return false; }
        return true;
    case FaultMode::None:
        break;
    }
    return true;
}

}  // namespace

void SetFaultPlan(FaultPlan plan) {
    g_plan = plan;
    g_count = 0;
    g_unsynced.clear();
    g_unsynced_renames.clear();
}

void ClearFaultPlan() { SetFaultPlan({}); }

long CountedOperations() { return g_count; }

std::unique_ptr<StoreFile> StoreFile::Open(const std::string& path, OpenMode mode) {
    if (!Allow(Op::Open)) return nullptr;
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::Read: flags |= O_RDONLY; break;
    case OpenMode::Update: flags |= O_RDWR; break;
    case OpenMode::Create:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        RememberBeforeWrite(path);
        break;
    }
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return nullptr;
    }
    return std::unique_ptr<StoreFile>(new StoreFile(fd, path));
}

StoreFile::~StoreFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t StoreFile::Read(void* buffer, std::size_t n) {
    if (!Allow(Op::Read)) { failed_ = true; return 0; }
    std::size_t done = 0;
    char* out = static_cast<char*>(buffer);
    while (done < n) {
        ssize_t got = ::pread(fd_, out + done, n - done, position_ + static_cast<std::int64_t>(done));
        if (got < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            break;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    position_ += static_cast<std::int64_t>(done);
    return done;
}

bool StoreFile::Write(const void* buffer, std::size_t n) {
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
        done += static_cast<std::size_t>(put);
    }
    position_ += static_cast<std::int64_t>(done);
    return true;
}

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
                buffer.resize(256 * 1024);
                continue;
            }
        } else {
            put = ::pread(from.fd_, buffer.data(), std::min(buffer.size(), n - done),
                          static_cast<off_t>(offset + done));
            if (put > 0) {
                std::size_t written = 0;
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
        if (put == 0) break;
        done += static_cast<std::size_t>(put);
    }
    position_ += static_cast<std::int64_t>(done);
    return done;
}

bool StoreFile::Seek(std::uint64_t offset) {
    if (!Allow(Op::Seek)) { failed_ = true; return false; }
    position_ = static_cast<std::int64_t>(offset);
    return true;
}

bool StoreFile::SeekEnd() {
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
    if (!Allow(Op::Sync) || ::fsync(fd_) != 0) { failed_ = true; return false; }
    g_unsynced.erase(path_);
    return true;
}

bool StoreFile::Close() {
    bool ok = !failed_;
    if (!Allow(Op::Close)) ok = false;
    if (fd_ >= 0 && ::close(fd_) != 0) ok = false;
    fd_ = -1;
    return ok;
}

bool FileExists(const std::string& path) {
    if (!Allow(Op::Exists)) return false;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool RemoveFile(const std::string& path) {
    if (!Allow(Op::Remove)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    if (!Allow(Op::Rename)) return false;
    std::optional<Snapshot> replaced;
    if (g_plan.mode == FaultMode::PowerCut) replaced = ReadSnapshot(to);
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    if (g_plan.mode == FaultMode::PowerCut) {
        // Undone at a power cut; unsynced contents of `from` are then restored under that name.
        g_unsynced_renames.push_back({from, to, replaced});
    }
    return true;
}

std::int64_t FileSizeOf(const std::string& path) {
    if (!Allow(Op::Stat)) return -1;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return st.st_size;
}

bool SyncDirectory(const std::string& dir) {
    if (!Allow(Op::SyncDir)) return false;
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (ok) g_unsynced_renames.clear();
    return ok;
}

std::string DirectoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
