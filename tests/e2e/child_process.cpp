// SPDX-License-Identifier: MIT
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

// Starts programs for the tests with fork and execve, either run to the end with their output
// captured or kept in the background by a ChildProcess. Path lookup and pointer arrays are
// prepared before the fork, which leaves the child little but system calls to make before execve.
// Timed waits share one polling helper that also reaps the child. A ChildProcess holds its child's
// pid until that child is reaped, and a value of zero or less means there is none.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// How often an ending child is looked at.
constexpr std::chrono::milliseconds kExitPollInterval{10};
constexpr std::chrono::milliseconds kStopGrace{3000};
// Exit status of a child whose program could not be executed (as the shells report it).
constexpr int kCannotExecute = 127;
// Added to the signal number, so a child ended by SIGKILL (9) reports 137.
constexpr int kSignalBase = 128;

// The result borrows the strings' buffers, so the vector passed in must stay alive and unchanged
// until execve. The closing null is how execve finds the end of the array.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

std::string Resolve(const std::string& program) {
    return program.find('/') == std::string::npos ? FindInPath(program) : program;
}

int StatusCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return kSignalBase + WTERMSIG(status);
    return -1;
}

// In the forked child: a child left behind by a test that was killed must not outlive it.
void DieWithParent(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have died before prctl took effect, and then no signal would come. A changed
    // parent pid reveals that, which is why the caller reads its own pid before forking.
    if (getppid() != parent) _exit(kCannotExecute);
}

// Waits for `pid` until `deadline`; true with its status when it ended.
bool WaitUntil(pid_t pid, Clock::time_point deadline, int& status) {
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0) {
            // waitpid failed, so there is nothing left to wait for. StatusCode turns this status
            // into -1.
            status = -1;
            return true;
        }
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kExitPollInterval);
    }
}

}  // namespace

// Only inherited entries are filtered by `drop`. To replace a variable, name it there as well as
// in `extra`, or both entries end up in the result.
Environment EnvironmentWith(const std::vector<std::string>& drop, const Environment& extra) {
    Environment env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (std::find(drop.begin(), drop.end(), name) == drop.end()) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::string FindInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // Without a further colon, find gives npos and min cuts it to the length. For
        // "/usr/bin:/bin" the ranges are 0-8 and 9-13, then start becomes 14 and the loop ends.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        // Empty PATH entries are skipped. Directories need their own test because they can pass
        // X_OK too.
        if (end > start && access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

CommandResult RunCommand(const std::vector<std::string>& argv, const Environment& env,
                         std::chrono::milliseconds timeout) {
    CommandResult result;
    const std::string program = Resolve(argv.at(0));
    if (program.empty()) return result;
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        DieWithParent(parent);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execve(program.c_str(), args.data(), envp.data());
        _exit(kCannotExecute);
    }
    // The parent's copy of the write end has to go, or read would never report end of file.
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return result;
    }
    const Clock::time_point deadline = Clock::now() + timeout;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        // On a timeout or an interrupted poll, the loop works out the remaining time again.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    // Reading and exiting share one deadline. Output read before a timeout stays in the result.
    result.finished = WaitUntil(pid, deadline, status);
    if (!result.finished) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return result;
    }
    result.exitCode = StatusCode(status);
    return result;
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const Environment& env, const std::string& dir,
                         const std::string& logFile, int inheritedFd) {
    Stop();
    const std::string program = Resolve(argv.at(0));
    if (program.empty()) return false;
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0) return false;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        DieWithParent(parent);
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        // Clears close-on-exec in the child's descriptor table only; the parent's flag is
        // unaffected.
        if (inheritedFd >= 0) fcntl(inheritedFd, F_SETFD, 0);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(kCannotExecute);
        execve(program.c_str(), args.data(), envp.data());
        // Start has already succeeded for the caller by then, so a failed execve shows up only as
        // exit code 127 from WaitForExit.
        _exit(kCannotExecute);
    }
    close(log);
    if (pid < 0) return false;
    pid_ = pid;
    return true;
}

bool ChildProcess::WaitForExit(std::chrono::milliseconds timeout, int& exitCode) {
    if (pid_ <= 0) return false;
    int status = 0;
    if (!WaitUntil(pid_, Clock::now() + timeout, status)) return false;
    // Once reaped, the pid may be reused by the system, so it must not be signalled again.
    pid_ = -1;
    exitCode = StatusCode(status);
    return true;
}

void ChildProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    if (!WaitUntil(pid_, Clock::now() + kStopGrace, status)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}

// The check on pid_ matters because kill treats 0 and -1 as groups of processes.
bool ChildProcess::Signal(int signal) const { return pid_ > 0 && kill(pid_, signal) == 0; }
