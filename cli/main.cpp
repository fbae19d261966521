// SPDX-License-Identifier: MIT
// zestory-cli: bulk import and export, listing and checking of a Zestory store from a terminal.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli_support.h"

#ifndef ZESTORY_VERSION
// Used only when the build does not define the version itself.
#define ZESTORY_VERSION "1.0"
#endif

namespace {

const char* const kUsage =
    "Usage: zestory-cli [-C DIR] COMMAND [OPTIONS] ...\n"
    "\n"
    "Works on the store DIR/recipes (or DIR itself when it has no \"recipes\" folder), as Zestory\n"
    "started in DIR does. DIR defaults to the current directory.\n"
    "\n"
    "Commands:\n"
    "  import   bring recipes in from Meal-Master, MasterCook, schema.org JSON-LD and recipe text files\n"
    "  export   write categories as Meal-Master or as schema.org JSON\n"
    "  list     the categories with their recipe counts, or the titles of one category\n"
    "  check    read every file of the store and report each problem (--repair fixes what it can)\n"
    "\n"
    "Options:\n"
    "  -C DIR     work on the store of DIR\n"
    "  --help     this text; COMMAND --help tells about one command\n"
    "  --version  the program's version\n"
    "\n"
    "Exit status: 0 when everything went through, 1 when some recipes or files were not taken (or the\n"
    "store has problems), 2 on an error that stopped the command.\n";

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ".";
    int i = 1;
    // Reads the options that stand before the command and leaves `i` on the first other word. A
    // later -C replaces an earlier one, and --help or --version ends the program at once.
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-C") {
            if (i + 1 >= argc) {
                cli::Complain("-C needs a directory");
                return cli::kExitError;
            }
            dir = argv[++i];
        } else if (a.rfind("-C", 0) == 0 && a.size() > 2) {
            // The joined form: "-C/srv/z" gives "/srv/z".
            dir = a.substr(2);
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return cli::kExitOk;
        } else if (a == "--version") {
            std::printf("zestory-cli %s\n", ZESTORY_VERSION);
            return cli::kExitOk;
        } else {
            // An unknown option also lands here, is taken for the command and is reported as an
            // unknown one below.
            break;
        }
    }
    // A missing command is an error, so the usage goes to standard error with status 2; asked for
    // with --help, it goes to standard output with status 0.
    if (i >= argc) {
        std::fputs(kUsage, stderr);
        return cli::kExitError;
    }
    const std::string command = argv[i++];
    const cli::Args args(argv + i, argv + argc);
    struct Command {
        const char* name;
        int (*run)(const std::string&, const cli::Args&);
        const char* help;
    };
    // A new command needs just a row here, besides its line in kUsage.
    const Command commands[] = {
        {"import", cli::ImportCommand, cli::kImportHelp},
        {"export", cli::ExportCommand, cli::kExportHelp},
        {"list", cli::ListCommand, cli::kListHelp},
        {"check", cli::CheckCommand, cli::kCheckHelp},
    };
    for (const Command& c : commands) {
        if (command != c.name) continue;
        // Looked for before the data directory is worked out, so help needs no store. It is found
        // anywhere among the arguments, even as an option's value or after "--".
        if (cli::WantsHelp(args)) {
            std::fputs(c.help, stdout);
            return cli::kExitOk;
        }
        return c.run(cli::DataDirectoryFor(dir), args);
    }
    cli::Complain("unknown command \"" + command + "\" (see zestory-cli --help)");
    return cli::kExitError;
}
