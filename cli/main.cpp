// SPDX-License-Identifier: MIT
// zestory-cli: bulk import and export, listing and checking of a Zestory store from a terminal.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli_support.h"

#ifndef ZESTORY_VERSION
// Reads the options that stand before the command, finds the command in a table and runs it on a
// data directory. Help and version requests are answered before any directory is chosen, so they
// work without a store. What follows the command's name is passed on unread, except that help is
// looked for and an import is searched for --dry-run, which decides whether a missing desktop
// collection may be made.
#define ZESTORY_VERSION "1.0"
#endif

namespace {

const char* const kUsage =
    "Usage: zestory-cli [-C DIR] COMMAND [OPTIONS] ...\n"
    "\n"
    "Works on the store DIR/recipes (or DIR itself when it has no \"recipes\" folder), as Zestory\n"
    "started in DIR does. Without -C: the store of the current directory when it holds one (a\n"
    "\"recipes\" folder or a category.idx), else the desktop's collection, the one Zestory's menu\n"
    "entry opens: $XDG_DATA_HOME/zestory/recipes (by default ~/.local/share/zestory/recipes).\n"
    "import makes that collection when it is not there yet.\n"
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

// The import's options end at "--"; after it every argument is a path.
bool ImportIsDryRun(const cli::Args& args) {
    // The order of the two tests matters: "import -- --dry-run" names a file called "--dry-run"
    // and does write.
    for (const std::string& a : args) {
        if (a == "--") return false;
        if (a == "--dry-run") return true;
    }
    return false;
}

}  // namespace

// The loop stops at the first argument it does not know, so a -C after the command belongs to that
// command's arguments.
int main(int argc, char** argv) {
    std::string dir = ".";
    bool dirGiven = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-C") {
            if (i + 1 >= argc) {
                cli::Complain("-C needs a directory");
                return cli::kExitError;
            }
            // A later -C replaces an earlier one; the two are not joined.
            dir = argv[++i];
            dirGiven = true;
        } else if (a.rfind("-C", 0) == 0 && a.size() > 2) {
            // The joined form: "-C/srv/food" gives "/srv/food". A bare "-C" was handled above.
            dir = a.substr(2);
            dirGiven = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return cli::kExitOk;
        } else if (a == "--version") {
            std::printf("zestory-cli %s\n", ZESTORY_VERSION);
            return cli::kExitOk;
        } else {
            // An unknown option such as "-x" ends the loop too and is then reported as an unknown
            // command.
            break;
        }
    }
    if (i >= argc) {
        // A missing command is an error, so the usage goes to standard error here, but to standard
        // output when asked for.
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
    // Each row ties a name to its function and help text; a command added here also needs its line
    // in kUsage.
    const Command commands[] = {
        {"import", cli::ImportCommand, cli::kImportHelp},
        {"export", cli::ExportCommand, cli::kExportHelp},
        {"list", cli::ListCommand, cli::kListHelp},
        {"check", cli::CheckCommand, cli::kCheckHelp},
    };
    for (const Command& c : commands) {
        if (command != c.name) continue;
        // Asked before ChooseDataDirectory, so that "import --help" does not create a collection.
        if (cli::WantsHelp(args)) {
            std::fputs(c.help, stdout);
            return cli::kExitOk;
        }
        // Only an import that writes may make the desktop's collection; the others read what is there.
        const bool writes = command == "import" && !ImportIsDryRun(args);
        const std::string dataDir = cli::ChooseDataDirectory(dir, dirGiven, writes);
        // ChooseDataDirectory has already printed the reason.
        if (dataDir.empty()) return cli::kExitError;
        return c.run(dataDir, args);
    }
    cli::Complain("unknown command \"" + command + "\" (see zestory-cli --help)");
    return cli::kExitError;
}
