// SPDX-License-Identifier: MIT
#include "store/store_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Keeps an exclusive flock on an open directory descriptor, where a negative fd_ means that
// nothing is held.
StoreLock::~StoreLock() { Release(); }

void StoreLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

StoreLock::Result StoreLock::Take(const std::string& dataDir) {
    if (fd_ >= 0) return Result::Taken;
    const std::string dir = dataDir.empty() ? std::string(".") : dataDir;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Result::Unavailable;
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting for its holder.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Result::HeldElsewhere : Result::Unavailable;
    }
    fd_ = fd;
    return Result::Taken;
}
