// SPDX-License-Identifier: MIT
// 5. Exporting the category of 10,000 recipes (Save Category, dialog scripted), against a plain durable
// copy of its two files.
#include <filesystem>

#include "bench/file_copy.h"
#include "bench/measurements.h"
#include "bench/timing.h"
#include "bench/window_driver.h"
#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/listbox.h"
#include "resources/ids.h"

namespace fs = std::filesystem;

// Times the Save Category command, driven through its scripted dialog, against copying the same
// index and data file directly, and adds the ratio to the table. Both timed lambdas capture
// exportDir and copyDir by reference; these stay empty until the last two callbacks given to
// MeasureRatio point them at scratch directories.
void MeasureExport(const BenchContext& context, BenchTable& table) {
    MainWindowRun run(context.StoreDirs.Root);
    const ScanCategory& medium = context.Medium();
    const std::string indexName = fs::path(medium.IndexPath).filename().string();
    std::string exportDir, copyDir;

    auto exportCategory = [&] {
        BenchScript script;
        // The expected dialog and message are queued before the command is dispatched, because
        // they are answered while DispatchCommand runs.
        script.ExpectDialog("SAVECAT_D", [&](TDialog& d) {
            d.SetItemText(IDC_SAVECAT_DESTINATION, (exportDir + "/").c_str());
            d.GetListBox(IDC_SAVECAT_LIST)->SetSel(context.MediumPosition, true);
            d.GetButton(IDOK)->Click();
        });
        script.ExpectMessage("Categories have been Saved", "Information", MB_ICONINFORMATION);
        run.Win().DispatchCommand(CM_SAVE_CATEGORY);
        // Pending is tested first, so the files are looked at only if both script steps ran. Sizes
        // are compared, not contents, and file_size throws if an exported file is missing.
        if (script.Pending() != 0 || fs::file_size(exportDir + "/" + indexName) != fs::file_size(medium.IndexPath) ||
            fs::file_size(exportDir + "/" + medium.DataFile) != fs::file_size(medium.DataPath))
            BenchFail("the export did not copy the category");
    };
    auto copyFiles = [&] {
        if (!PlainCopy(medium.IndexPath, copyDir + "/" + indexName) ||
            !PlainCopy(medium.DataPath, copyDir + "/" + medium.DataFile))
            BenchFail("cannot copy the category's files");
    };

    TableRow row =
        MakeRow("5", "export the category of 10,000 recipes (Save Category)", "durable copy of its two files", 1.5);
    MeasureRatio(row,
                 {exportCategory, copyFiles, [&] { exportDir = context.FreshScratch("export"); },
                  [&] { copyDir = context.FreshScratch("export-copy"); }},
                 context.Runs);
    table.Add(row);
}
