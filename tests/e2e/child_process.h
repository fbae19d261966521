// SPDX-License-Identifier: MIT
#pragma once
// Other programs for the end-to-end test: the program under test, the virtual screen and the input
// tool, each started with an environment and a directory of its own and never waited for unbounded.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

using Environment = std::vector<std::string>;  // "NAME=value" entries

// This process's environment without the variables named in `drop`, followed by `extra`.
Environment EnvironmentWith(const std::vector<std::string>& drop, const Environment& extra);

// Full path of a program found in PATH; empty when it is not installed.
std::string FindInPath(const std::string& program);

struct CommandResult {
    bool finished = false;  // false: it overran its time and was killed
    int exitCode = -1;
    std::string output;     // its standard output
};

// Runs a program to its end and captures its standard output.
CommandResult RunCommand(const std::vector<std::string>& argv, const Environment& env,
                         std::chrono::milliseconds timeout);

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // Starts argv in `dir` with its output appended to `logFile`. `inheritedFd` (when not -1) stays
    // open in the child under the same number. False when it cannot be started.
    bool Start(const std::vector<std::string>& argv, const Environment& env, const std::string& dir,
               const std::string& logFile, int inheritedFd = -1);
    // True when it ended within `timeout`; its exit status (128 + signal when killed) in `exitCode`.
    bool WaitForExit(std::chrono::milliseconds timeout, int& exitCode);
    // Ends it if it still runs: SIGTERM, and SIGKILL when that is not heeded.
    void Stop();
    bool Running() const { return pid_ > 0; }
    // Sends it a signal; false when it does not run.
    bool Signal(int signal) const;

private:
    pid_t pid_ = -1;
};
