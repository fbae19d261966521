// SPDX-License-Identifier: MIT
// zestory-cli export, list and check
#include <cstdio>

#include "cli/cli_support.h"
#include "exchange/store_check.h"
#include "exchange/store_export.h"
#include "exchange/text_encoding.h"
#include "store/store.h"

namespace cli {

// Runs the three commands that export, list and check a store. Names typed in UTF-8 are turned
// into store bytes before they are compared or passed on, and store text is turned back with Shown
// when printed. Export and list open the store read-only and without the lock; check takes the
// lock only for --repair. Once opened or checked, the store is reset before the command returns,
// after the last use of any pointer into its lists.
const char* const kExportHelp =
    "Usage: zestory-cli [-C DIR] export --format mealmaster|json [--category NAME]... OUTFILE\n"
    "\n"
    "Writes every category (or the ones named, each --category once) to OUTFILE:\n"
    "  mealmaster  Meal-Master, one column, \"MMMMM\" heads with the category, CR LF, Windows-1252.\n"
    "              Imported into an empty store it gives the same categories and recipes, byte for\n"
    "              byte (bytes a Meal-Master line cannot hold are written as ~XX).\n"
    "  json        one JSON array of schema.org Recipe objects, UTF-8.\n"
    "OUTFILE is replaced only once the whole export is on the disk.\n";

const char* const kListHelp =
    "Usage: zestory-cli [-C DIR] list [CATEGORY]\n"
    "\n"
    "Without CATEGORY: each category with its number of recipes, in the store's order.\n"
    "With CATEGORY: the titles of its recipes, in the store's order.\n";

const char* const kCheckHelp =
    "Usage: zestory-cli [-C DIR] check [--repair]\n"
    "\n"
    "Reads every index and data file of the store and reports each problem: counts that disagree\n"
    "with file sizes, texts past the end of a data file, missing files, names that break the\n"
    "rules, files left by an interrupted write. Writes nothing. Exit status 0 only for a sound store.\n"
    "  --repair  finish or undo interrupted writes and correct the counts with the store's own\n"
    "            recovery; a recipe whose text runs past the end of a data file cut short keeps\n"
    "            what is left of it, or, with nothing left, is taken out of the index and its\n"
    "            record kept in INDEX-STEM.lost beside the category's files; then report what was\n"
    "            done to which recipe and what could not be repaired\n";

namespace {

// Names are compared byte by byte with Windows-1252 text: "é" is C3 A9 when typed but E9 in the
// store, so an unconverted name would not match.
std::string StoreName(const std::string& utf8) { return exchange::Utf8ToWindows1252(utf8); }

// Prints the reason itself when it fails, so callers just return. After a success the caller has
// to call ResetStore.
bool OpenForReading(const std::string& dataDir) {
    if (exchange::OpenStoreReadOnly(dataDir)) return true;
    Complain("no store in " + dataDir + " (no readable category.idx)");
    return false;
}

}  // namespace

int ExportCommand(const std::string& dataDir, const Args& args) {
    std::string format, out;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Checking both options here keeps each ++i below within args.
        if ((a == "--format" || a == "--category") && i + 1 >= args.size()) {
            Complain(a + " needs a value");
            return kExitError;
        }
        // A repeated --format replaces the earlier one, whereas each --category adds a name. A
        // lone "-" passes the option test further down and counts as the output file's name.
        if (a == "--format") format = args[++i];
        else if (a == "--category") names.push_back(StoreName(args[++i]));
        else if (!a.empty() && a[0] == '-' && a != "-") {
            Complain("export: unknown option " + a + " (see zestory-cli export --help)");
            return kExitError;
        } else if (out.empty()) out = a;
        else {
            Complain("export: one output file only");
            return kExitError;
        }
    }
    // Also catches a --format that was not given, since format is then still empty.
    if (format != "mealmaster" && format != "json") {
        Complain("export: --format mealmaster or --format json is needed");
        return kExitError;
    }
    if (out.empty()) {
        Complain("export: no output file named");
        return kExitError;
    }
    if (!OpenForReading(dataDir)) return kExitError;
    // An empty list of names stands for every category.
    const exchange::ExportResult r = exchange::ExportStore(
        out, format == "json" ? exchange::ExportFormat::Json : exchange::ExportFormat::MealMaster, names);
    // Comes before the result is examined, so success and failure both pass through it.
    ResetStore();
    if (!r.ok) {
        Complain("export: " + Shown(r.error));
        return kExitError;
    }
    std::printf("%zu recipes of %zu categories written to %s\n", r.recipes, r.categories, Printable(out).c_str());
    return kExitOk;
}

int ListCommand(const std::string& dataDir, const Args& args) {
    // A longer argument with a leading dash is refused as a mistyped option; a lone "-" is still
    // taken as a category name.
    if (args.size() > 1 || (args.size() == 1 && args[0].size() > 1 && args[0][0] == '-')) {
        Complain("list: one category at most (see zestory-cli list --help)");
        return kExitError;
    }
    if (!OpenForReading(dataDir)) return kExitError;
    int code = kExitOk;
    if (args.empty()) {
        // The count is the one in the category index; no recipe file is read for it. The braces
        // give printf the unsigned int that %u expects and would not compile if the value could be
        // narrowed.
        for (CategoryNode* n = Store().CategoryList; n; n = n->Next)
            std::printf("%6u  %s\n", unsigned{n->Rec.RecipeCount}, Shown(FieldText(n->Rec.Name)).c_str());
    } else {
        const std::string name = StoreName(args[0]);
        const CategoryNode* found = nullptr;
        // The match is exact, including letter case, and the loop ends at the first one.
        for (CategoryNode* n = Store().CategoryList; n && !found; n = n->Next)
            if (FieldText(n->Rec.Name) == name) found = n;
        if (!found) {
            Complain("list: no category " + Printable(args[0]));
            code = kExitError;
        } else if (!exchange::ForEachRecipe(found->Rec, [](const exchange::StoreRecipeText& r) {
                       // Printed as the recipes arrive, so some titles may already be out when the
                       // failure below is reported.
                       std::printf("%s\n", Shown(r.title).c_str());
                   })) {
            Complain("list: the files of " + Printable(args[0]) + " cannot be read");
            code = kExitError;
        }
    }
    // found points into the store's list, so the reset waits until here; that is why the failures
    // above set code rather than return.
    ResetStore();
    return code;
}

int CheckCommand(const std::string& dataDir, const Args& args) {
    bool repair = false;
    // An unknown argument ends the command before a repair given earlier on the line has begun.
    for (const std::string& a : args) {
        if (a == "--repair") repair = true;
        else {
            Complain("check: unknown argument " + a + " (see zestory-cli check --help)");
            return kExitError;
        }
    }
    if (repair) {
        // Lives to the end of this block, so the second check below still runs under the lock.
        StoreLock lock;
        if (!LockStore(lock, dataDir)) return kExitError;
        std::vector<std::string> done;
        if (!exchange::RepairStore(dataDir, done)) {
            Complain("no store in " + dataDir + " that can be opened");
            return kExitError;
        }
        for (const std::string& d : done) std::printf("%s\n", Shown(d).c_str());
        // Reads the store afresh, so the verdict rests on what is there now and not on what the
        // repair reported: three repairs done and one problem left print four lines and give
        // kExitIncomplete.
        const std::vector<std::string> left = exchange::CheckStore(dataDir);
        ResetStore();
        for (const std::string& p : left) std::printf("not repaired: %s\n", Shown(p).c_str());
        if (left.empty()) std::printf("the store is sound\n");
        return left.empty() ? kExitOk : kExitIncomplete;
    }
    // Problems found give kExitIncomplete, not kExitError. The vector owns its strings, so they
    // can be printed after the reset.
    const std::vector<std::string> problems = exchange::CheckStore(dataDir);
    ResetStore();
    for (const std::string& p : problems) std::printf("%s\n", Shown(p).c_str());
    if (problems.empty()) std::printf("the store is sound\n");
    return problems.empty() ? kExitOk : kExitIncomplete;
}

} // namespace cli
