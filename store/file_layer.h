// SPDX-License-Identifier: MIT
#pragma once
// The one narrow door through which the store touches files. Every call counts as one operation, so
// tests can make the Nth operation fail (once or from then on) or end the process right there.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum class OpenMode {
    Read,      // existing file, read only ("rb")
    Update,    // existing file, read and write ("r+b")
    Create,    // create or truncate, write only ("wb")
};

class StoreFile {
public:
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Null when the file cannot be opened (or an injected fault says so). Only a regular file opens: a
    // pipe, device or directory is refused without waiting for the other end. A name that is not found
    // as its bytes is looked for as their UTF-8 spelling, and a new file whose name the medium refuses
    // is made under that spelling (see name_spelling.h).
    static std::unique_ptr<StoreFile> Open(const std::string& path, OpenMode mode);

    // Reads up to n bytes; returns how many arrived (short at the end of the file, 0 on error).
    std::size_t Read(void* buffer, std::size_t n);
    // Reads up to n bytes at `offset`, leaving the position as it is: several threads may read one
    // file so at once (with no injected fault plan armed). Returns how many arrived; on an error sets
    // `failed` and leaves Failed() alone.
    std::size_t ReadAt(void* buffer, std::size_t n, std::uint64_t offset, bool& failed) const;
    // Writes all n bytes or reports failure.
    bool Write(const void* buffer, std::size_t n);
    // Appends, at this file's position, the n bytes of `from` that start at `offset`, inside the system
    // where it can (no copy through the program); one operation. Returns how many bytes there were
    // (fewer at the end of `from`); on a failure Failed() says so.
    std::size_t CopyFrom(StoreFile& from, std::uint64_t offset, std::size_t n);
    bool Seek(std::uint64_t offset);
    bool SeekEnd();
    std::int64_t Tell() const;
    std::int64_t Size();
    // Hands the data to the system and waits until it is on the medium.
    bool Sync();
    // Starts putting what was written so far on the medium without waiting for it, so that a later
    // Sync has little left to wait for. Only a hint: it promises nothing, so it is not counted as an
    // operation and cannot fail.
    void StartWriteback();
    // Closing reports whether everything written got out.
    bool Close();
    bool Failed() const { return failed_; }

private:
    explicit StoreFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
    std::int64_t position_ = 0;
    bool failed_ = false;
};

// These look a name up as its bytes and then as their UTF-8 spelling, as Open does.
bool FileExists(const std::string& path);
bool RemoveFile(const std::string& path);
// Replaces `to` when it exists.
bool RenameFile(const std::string& from, const std::string& to);
// -1 when the file does not exist or is no regular file (a directory, a pipe, a device: Open refuses
// them too).
std::int64_t FileSizeOf(const std::string& path);
bool SyncDirectory(const std::string& dir);
// The directory part of a path ("." for a bare name).
std::string DirectoryOf(const std::string& path);

// Looks the path up as spelled, nothing else (lstat when followLinks is false): 0, or the errno.
struct stat;
int LookUpExactName(const std::string& path, struct stat& st, bool followLinks = true);

// Test seam: the directory `dir` lies on a medium that takes only UTF-8 names, as a FAT medium mounted
// with iocharset=utf8 does. A name there whose bytes are not UTF-8 is never found (ENOENT), and
// creating a file under it or renaming a file to it fails with EINVAL. An empty `dir` ends it.
void SimulateUtf8OnlyMediumForTesting(const std::string& dir);

// Test seam: what happens at the Nth counted operation (1-based).
enum class FaultMode {
    None,
    FailOnce,        // operation N fails, later ones succeed
    FailFromThenOn,  // operation N and every later one fail
    DiskFull,        // writes from operation N on fail with "no space"; other operations succeed
    Crash,           // the process ends at once at operation N, without closing anything
    PowerCut,        // like Crash, but first every write not yet synced is undone, as after a power cut
};

struct FaultPlan {
    FaultMode mode = FaultMode::None;
    long at = 0;
};

inline constexpr int kCrashExitCode = 86;

void SetFaultPlan(FaultPlan plan);
void ClearFaultPlan();
// Operations counted since the last SetFaultPlan/ClearFaultPlan.
long CountedOperations();
// Whether a plan other than None is set: its operations are counted, and only in one thread's order.
bool FaultPlanArmed();
