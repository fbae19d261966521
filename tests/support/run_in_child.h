// SPDX-License-Identifier: MIT
#pragma once
// Runs `body` in a child process and returns its exit code (-1 when it ended otherwise). The child
// leaves through _exit: no test framework teardown, no destructors, nothing flushed that the parent
// owns. For crashes on purpose (a fault plan's Crash or PowerCut ends the child where it stands).
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

template <typename Body>
int RunInChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
