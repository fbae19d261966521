// SPDX-License-Identifier: MIT
#include "bench/file_copy.h"

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
// Reads chunks of up to 1 MiB until end of file, writing each out in full before the next read,
// then syncs the copy.
constexpr std::size_t kCopyChunk = 1 << 20;
}

bool PlainCopy(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return false;
    }
    std::vector<char> buffer(kCopyChunk);
    bool ok = true;
    for (;;) {
        ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        // write may take fewer bytes than asked, so the rest is offered again.
        for (ssize_t done = 0; ok && done < got;) {
            ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            ok = put > 0;
            if (ok) done += put;
        }
        if (!ok) break;
    }
    // Each call stands before "&& ok" so that it runs even after a failure; reversed, a failed
    // copy would leave the descriptor open.
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    return ok;
}
