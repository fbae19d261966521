// SPDX-License-Identifier: MIT
#include "collection/recipe_files.h"

#include <QDir>
#include <algorithm>

#include "exchange/text_encoding.h"
#include "platform/file_chooser.h"
#include "search/search_win.h"

namespace {
// The scan's gauge is by bytes, in thousandths: a file's recipes are not known before it is read.
constexpr std::int32_t kScanSteps = 1000;
}  // namespace

bool ScanRecipeFiles(TWindow* owner, const std::vector<std::string>& paths, std::vector<FoundFile>& found) {
    exchange::ImportRequest request;
    request.paths = paths;
    // Only what each file holds is wanted here: whether a recipe is in the store already is asked by
    // the import itself, for the category it then goes to.
    request.keepDuplicates = true;
    request.dryRun = true;
    for (const FoundFile& f : found) request.skip.push_back(f.Report.path);

    ProgressRunning = 1;
    TSearchWin progress(owner, "Reading Recipe Files");
    progress.Create();
    progress.SetTotal(kScanSteps);
    std::int32_t shown = 0;
    exchange::ImportObserver observer;
    observer.progress = [&](const std::string&, std::size_t, std::size_t, std::uint64_t done, std::uint64_t total,
                            std::size_t) {
        if (!ProgressRunning) return;
        shown = total ? static_cast<std::int32_t>(std::min<std::uint64_t>(done, total) * kScanSteps / total) : 0;
        progress.SetProgress(shown);
    };
    observer.stop = [&] { return ProgressRunning == 0; };
    observer.fileDone = [&](const exchange::FileReport& report) {
        // A file named twice, or reached through two folders, is listed once.
        for (const FoundFile& f : found)
            if (exchange::SameFile(f.Report.path, report.path)) return;
        found.push_back({report, report.imported + report.duplicates + report.rejected});
    };
    exchange::RunImport(request, observer);
    const bool completed = ProgressRunning != 0;
    if (completed) progress.Destroy();
    return completed;
}

std::string ShownPath(const std::string& path) { return exchange::Utf8ToWindows1252(path); }

std::string CommonFolder(const std::vector<std::string>& paths) {
    if (paths.empty()) return {};
    std::string common = paths.front().substr(0, paths.front().rfind('/') + 1);
    for (const std::string& p : paths) {
        while (!common.empty() && p.compare(0, common.size(), common) != 0) {
            common.pop_back();
            common.erase(common.rfind('/') + 1);
        }
    }
    return common;
}

FileChoice RecipeFilesChoice(bool folder) {
    FileChoice choice;
    choice.Mode = folder ? FileChoiceMode::OpenFolder : FileChoiceMode::OpenFiles;
    choice.Caption = folder ? "Choose a Folder of Recipe Files" : "Choose Recipe Files";
    choice.Directory = QDir::homePath().toStdString();
    if (!folder)
        choice.NameFilters = {"Recipe files (*.mmf *.mm *.txt *.mxp *.mx2 *.mz2 *.json *.html *.htm)", "All files (*)"};
    return choice;
}
