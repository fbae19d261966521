// SPDX-License-Identifier: MIT
#pragma once
// zestory-cli run as a user runs it: a process of its own in a folder, its output caught in files.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/store/store_image.h"

struct CliRun {
    int code = -1;
    std::string out, err;
};

// Runs zestory-cli with `args` in `cwd`; standard output and error go to files in the folder above
// `cwd` (always a folder of the test's own).
inline CliRun RunCliIn(const std::string& cwd, std::vector<std::string> args) {
    const std::string outPath = cwd + "/../cli-out.txt", errPath = cwd + "/../cli-err.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (::chdir(cwd.c_str()) != 0 || out < 0 || err < 0) ::_exit(99);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::string program = ZESTORY_CLI;
        std::vector<char*> argv{program.data()};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(98);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    CliRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const Bytes out = ReadFileBytes(outPath), err = ReadFileBytes(errPath);
    r.out.assign(out.begin(), out.end());
    r.err.assign(err.begin(), err.end());
    return r;
}
