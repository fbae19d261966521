// SPDX-License-Identifier: MIT
#pragma once
// The end of an import: per category what came in, the duplicates skipped, the rejected recipes and
// the characters replaced; the rejected recipes with their reasons, and "Save Rejected..." to write
// them as they stood in their files.
#include <string>
#include <vector>

#include "exchange/import_files.h"
#include "platform/dialog.h"

struct RejectedRecipe {
    std::string Path;    // host bytes
    std::string Title;   // UTF-8
    std::string Reason;  // UTF-8
    std::string Entry;   // what a rejects file holds of it
};

struct ImportOutcome {
    exchange::ImportSummary Summary;
    // The categories as the store now has them: when the import was cancelled or stopped, only those
    // that are in place.
    std::vector<exchange::CategoryTally> InPlace;
    std::vector<RejectedRecipe> Rejected;
    std::vector<std::string> Files;  // the files read, which a rejects file must not replace
};

// The summary line of the report.
std::string ImportSummaryText(const ImportOutcome& outcome);

class DLG_IMPORTREPORT : public TDialog {
public:
    DLG_IMPORTREPORT(TWindow* parent, const char* resourceName, const ImportOutcome& outcome);
    void SetupWindow() override;
    const TResponseTable& GetResponseTable() const override;
    void CmSaveRejected();

private:
    const ImportOutcome& Outcome;
};

// Writes the rejected recipes to `path` as `zestory-cli import --rejects` does; false, with why.
bool WriteRejectsFile(const std::string& path, const ImportOutcome& outcome, std::string& why);
