// SPDX-License-Identifier: MIT
// zestory-cli import
#include <chrono>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "cli/cli_support.h"
#include "exchange/import_files.h"
#include "exchange/rejects_file.h"
#include "exchange/store_export.h"
#include "store/store.h"

namespace cli {

// Turns the arguments of an import into a request, hands it to exchange::RunImport and reports
// what came of it. The options and the category name are checked before the store's lock is taken;
// then the store is opened, the rejects file is made, and RunImport calls back into three lambdas
// for progress, finished files and rejected recipes. The lambdas share one Progress object, whose
// bar has to be ended before other text is printed, or that text would land on the bar's line. The
// totals and the exit status come from the summary RunImport returns.
const char* const kImportHelp =
    "Usage: zestory-cli [-C DIR] import [--category NAME] [--encoding ENC] [--rejects FILE]\n"
    "                   [--keep-duplicates] [--dry-run] PATH...\n"
    "\n"
    "Brings in the recipes of each file named and of every file in each folder named (folders are\n"
    "read recursively). The format is decided by a file's content, not its name: Meal-Master,\n"
    "MasterCook (.mxp, .mx2, .mz2), schema.org Recipe JSON-LD (.json, saved .html pages) and\n"
    "Zestory's recipe text file (title, blank line, ingredients, blank line, directions).\n"
    "\n"
    "  --category NAME   put every recipe into NAME (else the recipe's first category, else\n"
    "                    \"Imported\"); a category that does not exist is made\n"
    "  --encoding ENC    auto (default), cp437, cp850, windows-1252 or utf-8: how files that do\n"
    "                    not state their encoding are read. auto takes UTF-8 when the file has a\n"
    "                    byte-order mark, or is well-formed UTF-8 with characters beyond ASCII and\n"
    "                    no C1 controls; otherwise the code page in which its letters read best\n"
    "  --rejects FILE    write every recipe that is not imported to FILE, as it was in its file,\n"
    "                    after a line with the reason (else the reasons go to standard error)\n"
    "  --keep-duplicates import recipes the category already has or that came earlier in this\n"
    "                    import (same title, ingredients and directions); by default they are\n"
    "                    skipped and counted\n"
    "  --dry-run         do everything but write\n"
    "\n"
    "Texts are stored in Windows-1252. Characters it cannot hold are replaced (\"1/3\" for a third,\n"
    "\"-\" for other dashes, nothing for emoji, \"?\" for other scripts) and counted. A recipe over\n"
    "a limit (title 119 characters, ingredients 2047 bytes, directions 4095 bytes, 65,535 recipes\n"
    "in a category) is rejected, never cut. Lines put before the directions (description, yield,\n"
    "times, other categories) give way to the directions: shortened or left out, and counted.\n"
    "Each category is written all or nothing.\n"
    "\n"
    "Exit status: 0 all came in, 1 some recipes were rejected or files were unreadable, 2 an error\n"
    "stopped the import (the categories not yet complete are as they were).\n";

namespace {

using Clock = std::chrono::steady_clock;

std::string Duration(double seconds) {
    const long s = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// Draws one line over and over by starting each draw with a carriage return. Without a terminal
// Update returns at once, shown_ stays false and End prints nothing, so callers need not test for
// it.
class Progress {
public:
    explicit Progress(bool terminal) : terminal_(terminal), start_(Clock::now()) {}

    void Update(std::size_t fileIndex, std::size_t files, std::uint64_t done, std::uint64_t total,
                std::size_t recipes) {
        if (!terminal_) return;
        const auto now = Clock::now();
        // The first draw is not held back; later ones come at most ten times a second. Testing
        // shown_ first also means last_ is read only after a draw has set it.
        if (shown_ && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        shown_ = true;
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        // A total of 0 counts as nothing done; dividing by it would give a NaN, which must not
        // reach the conversion to int below.
        const double fraction = total ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
        const int width = 24;
        // Rounded down, so the bar is full only at the very end: 0.5 gives 12 of 24 marks, 0.99
        // gives 23.
        const int filled = static_cast<int>(fraction * width);
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(width, '-');
        const double rate = elapsed > 0 ? static_cast<double>(recipes) / elapsed : 0.0;
        // Assumes the rest goes at the pace so far: 30 seconds for a fraction of 0.25 leaves 30 *
        // 0.75 / 0.25 = 90, shown as "1:30". Up to 1% the estimate would be too wild, and a
        // fraction of 0 would divide by zero, so "?" stands there.
        const std::string left = fraction > 0.01 ? Duration(elapsed * (1 - fraction) / fraction) : "?";
        std::fprintf(stdout, "\r[%s] %3d%%  file %zu/%zu  %zu recipes  %.0f/s  %s left ", bar.c_str(),
                     static_cast<int>(fraction * 100), fileIndex + 1, files, recipes, rate, left.c_str());
        // The line has no newline, so a line-buffered stdout would hold it back without this
        // flush.
        std::fflush(stdout);
    }
    // Moves off the bar's line once; clearing shown_ makes a second call do nothing and lets the
    // next Update draw at once on the new line.
    void End() {
        if (terminal_ && shown_) std::fputs("\n", stdout);
        shown_ = false;
    }
    bool Terminal() const { return terminal_; }

private:
    bool terminal_;
    bool shown_ = false;
    Clock::time_point start_, last_;
};

// Written by length rather than as a C string, so a zero byte within the recipe's source text does
// not cut the entry short.
void WriteReject(std::FILE* out, const std::string& path, const exchange::SourceRecipe& r, const std::string& reason) {
    const std::string entry = exchange::RejectEntry(path, r, reason);
    std::fwrite(entry.data(), 1, entry.size(), out);
}

}  // namespace

// Returns kExitError for bad arguments, a store that cannot be locked or opened, a rejects file
// that fails, or a stopped import. Duplicates alone do not change the status; rejected recipes and
// unreadable files make it kExitIncomplete.
int ImportCommand(const std::string& dataDir, const Args& args) {
    exchange::ImportRequest request;
    std::string rejectsPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not take it for an option or a path
        // afterwards. The pointer refers into args, which stays unchanged throughout; null means
        // the complaint is already printed.
        auto value = [&](const char* option) -> const std::string* {
            if (i + 1 >= args.size()) {
                Complain(std::string(option) + " needs a value");
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--category") {
            const std::string* v = value("--category");
            if (!v) return kExitError;
            request.category = *v;
        } else if (a == "--encoding") {
            const std::string* v = value("--encoding");
            if (!v) return kExitError;
            const auto e = exchange::ParseEncodingName(*v);
            if (!e) {
                Complain("unknown encoding \"" + *v + "\" (auto, cp437, cp850, windows-1252 or utf-8)");
                return kExitError;
            }
            request.encoding = *e;
        } else if (a == "--rejects") {
            const std::string* v = value("--rejects");
            if (!v) return kExitError;
            rejectsPath = *v;
        } else if (a == "--keep-duplicates") {
            request.keepDuplicates = true;
        } else if (a == "--dry-run") {
            request.dryRun = true;
        } else if (a == "--") {
            // Appends to the paths already gathered. For "a -- -x" i is 1 here and the copy starts
            // at index 2, so "-x" becomes a path; when "--" comes last the range is empty.
            request.paths.insert(request.paths.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        } else if (!a.empty() && a[0] == '-') {
            // Reached by a lone "-" too, since standard input is not a source here. A file whose
            // name starts with a dash can be given after "--".
            Complain("import: unknown option " + a + " (see zestory-cli import --help)");
            return kExitError;
        } else {
            request.paths.push_back(a);
        }
    }
    if (request.paths.empty()) {
        Complain("import: no file or folder named (see zestory-cli import --help)");
        return kExitError;
    }
    if (request.category) {
        std::size_t replaced = 0;
        // Converted just for this check, because the limit counts stored bytes: 119 times "é" is
        // 238 bytes in UTF-8 but 119 here, and passes. A replaced character is refused, as the
        // category would get a name other than the one typed. The request keeps the UTF-8 text.
        const std::string name = exchange::Utf8ToWindows1252(*request.category, &replaced);
        if (name.empty() || name.size() >= kNameFieldSize || replaced > 0) {
            Complain("import: a category name has 1 to 119 characters of Windows-1252");
            return kExitError;
        }
    }

    // Taken for a dry run as well, and before the index is read. The object belongs to the whole
    // function, so it is still there while RunImport works.
    StoreLock lock;
    if (!LockStore(lock, dataDir)) return kExitError;
    // Has to come first: DataDirPath and LoadCategoryIndex below are not told the directory.
    ResetStore(dataDir);
    if (request.dryRun) {
        // Read as it is, without the recovery that writes; a store not there yet is an empty one.
        if (FileExists(DataDirPath(kCategoryIndexName)) && !exchange::OpenStoreReadOnly(dataDir)) {
            Complain("cannot open the store in " + dataDir);
            return kExitError;
        }
    } else if (LoadCategoryIndex(nullptr) != CategoryLoadResult::Ok) {
        Complain("cannot open the store in " + dataDir);
        return kExitError;
    }

    // Closes the file on each early return. Without --rejects it stays null, which is how the
    // callback below knows to use standard error.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> rejects(nullptr, std::fclose);
    if (!rejectsPath.empty()) {
        // Creating the rejects file empties it: it must not be a file about to be read.
        for (const std::string& f : exchange::CollectFiles(request.paths))
            if (exchange::SameFile(f, rejectsPath)) {
                Complain("the rejects file " + rejectsPath + " is one of the files to import");
                return kExitError;
            }
        // The check above ran before the file was made, so it could not find a new rejects file
        // lying inside a folder to import. Once created, a walk through that folder would meet it.
        request.skip.push_back(rejectsPath);
        rejects.reset(std::fopen(rejectsPath.c_str(), "wb"));
        if (!rejects) {
            Complain("cannot create the rejects file " + rejectsPath);
            return kExitError;
        }
    }

    // A redirected output gets a line for each file instead of the bar.
    Progress progress(::isatty(STDOUT_FILENO) == 1);
    exchange::ImportObserver observer;
    observer.progress = [&](const std::string&, std::size_t index, std::size_t files, std::uint64_t done,
                            std::uint64_t total, std::size_t recipes) {
        progress.Update(index, files, done, total, recipes);
    };
    // On a terminal the bar already covers the files that were read, so just the unreadable ones
    // get a line, below the ended bar.
    observer.fileDone = [&](const exchange::FileReport& f) {
        if (progress.Terminal()) {
            if (f.unreadable.empty()) return;
            progress.End();
        }
        if (!f.unreadable.empty())
            std::printf("%s: skipped, %s\n", Printable(f.path).c_str(), f.unreadable.c_str());
        else
            std::printf("%s: %s, %s: %zu imported, %zu duplicates, %zu rejected\n", Printable(f.path).c_str(), f.format,
                        exchange::EncodingName(f.encoding), f.imported, f.duplicates, f.rejected);
        // A redirected stdout is buffered while stderr is not; flushing keeps file lines and
        // rejection lines in order when both go to the same place.
        std::fflush(stdout);
    };
    // With a rejects file the recipe goes there and the terminal stays quiet. The reason is in
    // store bytes and needs Shown; path and title go straight to Printable.
    observer.rejected = [&](const std::string& path, const exchange::SourceRecipe& r, const std::string& reason) {
        if (rejects) {
            WriteReject(rejects.get(), path, r, reason);
        } else {
            progress.End();
            const std::string title = r.title.empty() ? std::string("(no title)") : r.title;
            std::fprintf(stderr, "%s: \"%s\" rejected: %s\n", Printable(path).c_str(), Printable(title).c_str(),
                         Printable(Shown(reason)).c_str());
        }
    };

    const exchange::ImportSummary summary = exchange::RunImport(request, observer);
    progress.End();
    bool rejectsOk = true;
    // A full disk may show up only when the buffer is written out, so both results count.
    // release() gives up ownership first, or the unique_ptr would close the file a second time; if
    // the flush fails, release() is not reached and the unique_ptr still closes it.
    if (rejects) rejectsOk = std::fflush(rejects.get()) == 0 && std::fclose(rejects.release()) == 0;

    std::printf("%-32s %9s %11s %9s %9s\n", request.dryRun ? "Category (dry run)" : "Category", "imported",
                "duplicates", "rejected", "replaced");
    for (const exchange::CategoryTally& t : summary.categories) {
        // A category that was made but received no recipe is not marked as new.
        std::string name = Shown(t.name) + (t.created && t.imported ? " (new)" : "");
        std::printf("%-32s %9zu %11zu %9zu %9zu\n", name.c_str(), t.imported, t.duplicates, t.rejected, t.replaced);
    }
    std::printf("%zu imported, %zu duplicates skipped, %zu rejected, %zu characters replaced; %zu of %zu files "
                "unreadable\n",
                summary.imported, summary.duplicates, summary.rejected, summary.replaced, summary.unreadable,
                summary.files);
    if (summary.shortened)
        std::printf("%zu recipes with lines before their directions (description, yield, times, ...) shortened or "
                    "left out to fit 4095 bytes\n",
                    summary.shortened);
    // Tested after the totals are printed, so a stopped import still shows its tallies. A stop
    // outranks a failed rejects file, and both outrank kExitIncomplete.
    if (summary.stopped) {
        Complain("import stopped: " + Shown(summary.error) + "; the categories not complete are as they were");
        return kExitError;
    }
    if (!rejectsOk) {
        Complain("cannot write the rejects file " + rejectsPath);
        return kExitError;
    }
    return summary.rejected || summary.unreadable ? kExitIncomplete : kExitOk;
}

} // namespace cli
