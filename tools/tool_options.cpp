// SPDX-License-Identifier: MIT
#include "tools/tool_options.h"

#include <cstdio>

#ifndef ZESTORY_VERSION
#error "the build gives the program's version"
#endif

// Sorts the arguments from left to right into operands and options and stops at the first option
// that settles the exit status, so "--help --bad" gives 0 and "--bad --help" gives 2.
ToolCommandLine ReadToolCommandLine(int argc, const char* const* argv, const char* name, const char* usage,
                                    const char* description) {
    ToolCommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A lone "-" and an empty argument are too short to be options and count as operands.
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            line.Operands.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--help" || a == "-h") {
            std::printf("Usage: %s %s\n\n%s\n\nOptions:\n  -h, --help  show this help and exit\n"
                        "  --version   show the version and exit\n",
                        name, usage, description);
            line.ExitCode = 0;
            return line;
        } else if (a == "--version") {
            std::printf("%s %s\n", name, ZESTORY_VERSION);
            line.ExitCode = 0;
            return line;
        } else {
            std::fprintf(stderr, "%s: unknown option '%s'\nTry '%s --help' for more information.\n", name,
                         a.c_str(), name);
            line.ExitCode = 2;
            return line;
        }
    }
    // ExitCode is still unset here; checking the number of operands is left to the caller.
    return line;
}
