// SPDX-License-Identifier: MIT
#pragma once
// The command line of the small programs built with Zestory: --help and --version are answered, any
// other option is refused, and what is left are the operands ("--" ends the options), so that a word
// such as "--help" is never taken for a file or directory name.
#include <optional>
#include <string>
#include <vector>

struct ToolCommandLine {
    std::optional<int> ExitCode;        // set when the program is to end at once with this status
    std::vector<std::string> Operands;  // the arguments that are not options, in order
};

// `usage` follows "Usage: NAME " in the help; `description` is the paragraph below it.
ToolCommandLine ReadToolCommandLine(int argc, const char* const* argv, const char* name, const char* usage,
                                    const char* description);
