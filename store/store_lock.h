// SPDX-License-Identifier: MIT
#pragma once
// One writer per store at a time: the program and a bulk import each hold the lock of the data
// directory while they work on it. The lock is the system's (flock on the directory itself), so no
// file is added to the store, and it ends with its holder however the holder ends.
#include <string>

class StoreLock {
public:
    enum class Result { Taken, HeldElsewhere, Unavailable };

    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Takes the lock of the store in `dataDir` (empty: the current directory). HeldElsewhere:
    // another process, or another StoreLock of this one, holds it. Unavailable: the directory
    // cannot be opened or its file system keeps no such locks.
    Result Take(const std::string& dataDir);
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};
