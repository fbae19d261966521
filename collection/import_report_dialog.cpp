// SPDX-License-Identifier: MIT
#include "collection/import_report_dialog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "collection/recipe_files.h"
#include "exchange/text_encoding.h"
#include "platform/button.h"
#include "platform/file_chooser.h"
#include "platform/listbox.h"
#include "platform/message_box.h"
#include "resources/ids.h"

namespace {
// Four stops serve five columns, since the first column starts at the left edge; a new column
// needs a stop here as well as a field in the header and row strings.
constexpr int kCategoryTabs[] = {110, 150, 192, 234};
constexpr int kRejectedTabs[] = {150};

// Only 1 takes the singular, so zero reads "0 recipes".
std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
}  // namespace

// Sums InPlace rather than Summary.categories, so after an import that ended early the numbers
// match the categories listed. Tallies of 3 imported with 1 duplicate and 2 imported with 1
// rejected give "5 recipes imported, 1 duplicate skipped, 1 rejected, 0 characters replaced."
std::string ImportSummaryText(const ImportOutcome& outcome) {
    const exchange::ImportSummary& s = outcome.Summary;
    std::size_t imported = 0, duplicates = 0, rejected = 0, replaced = 0;
    for (const exchange::CategoryTally& t : outcome.InPlace) {
        imported += t.imported;
        duplicates += t.duplicates;
        rejected += t.rejected;
        replaced += t.replaced;
    }
    std::string text;
    if (s.cancelled)
        text = "The import was cancelled. The categories listed are complete; nothing of the others was written. ";
    else if (s.stopped)
        text = "The import stopped: " + s.error +
               ". The categories listed are complete; the others are as they were. ";
    text += Count(imported, "recipe", "recipes") + " imported, " + Count(duplicates, "duplicate", "duplicates") +
            " skipped, " + std::to_string(rejected) + " rejected, " +
            Count(replaced, "character", "characters") + " replaced.";
    // Unreadable files belong to no category, so their number comes from Summary, to which
    // ImportPaths has added those the scan could not read.
    if (s.unreadable) text += " " + Count(s.unreadable, "file", "files") + " could not be read.";
    return text;
}

// Outcome is only referred to and must live until the dialog closes; ImportPaths keeps it in a
// local variable across ExecDialog.
DLG_IMPORTREPORT::DLG_IMPORTREPORT(TWindow* parent, const char* resourceName, const ImportOutcome& outcome)
    : TDialog(parent, resourceName), Outcome(outcome) {}

const TResponseTable& DLG_IMPORTREPORT::GetResponseTable() const {
    static const TResponseEntry entries[] = {
        EvCommand(IDC_REPORT_SAVE_REJECTED, &DLG_IMPORTREPORT::CmSaveRejected),
    };
    static const TResponseTable table(&TDialog::GetResponseTable(), entries);
    return table;
}

void DLG_IMPORTREPORT::SetupWindow() {
    TDialog::SetupWindow();
    SetItemText(IDC_REPORT_SUMMARY, ImportSummaryText(Outcome).c_str());

    TListBox* categories = GetListBox(IDC_REPORT_CATEGORIES);
    categories->SetTabStops(static_cast<int>(std::size(kCategoryTabs)), kCategoryTabs);
    // The header is an ordinary row, so the tally at index 0 stands in row 1.
    categories->InsertString("Category\tImported\tDuplicates\tRejected\tReplaced", -1);
    for (const exchange::CategoryTally& t : Outcome.InPlace) {
        // A category marked as created gets "(new)" only if recipes went into it, not when all of
        // them were skipped or rejected.
        const std::string row = t.name + (t.created && t.imported ? " (new)" : "") + "\t" + std::to_string(t.imported) +
                                "\t" + std::to_string(t.duplicates) + "\t" + std::to_string(t.rejected) + "\t" +
                                std::to_string(t.replaced);
        categories->InsertString(row.c_str(), -1);
    }

    TListBox* rejected = GetListBox(IDC_REPORT_REJECTED);
    rejected->SetTabStops(static_cast<int>(std::size(kRejectedTabs)), kRejectedTabs);
    for (const RejectedRecipe& r : Outcome.Rejected) {
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
        const std::string file = r.Path.substr(r.Path.rfind('/') + 1);
        const std::string title = r.Title.empty() ? std::string("(no title)") : r.Title;
        // Title, path and reason are joined while still UTF-8 and converted once, for the list box
        // shows Windows-1252.
        const std::string row = exchange::Utf8ToWindows1252(title + " (" + file + ")\t" + r.Reason);
        rejected->InsertString(row.c_str(), -1);
    }
    // With nothing rejected there is nothing to save, so CmSaveRejected cannot be reached from the
    // button.
    GetButton(IDC_REPORT_SAVE_REJECTED)->Enable(!Outcome.Rejected.empty());
    GetButton(IDOK)->SetFocus();
}

bool WriteRejectsFile(const std::string& path, const ImportOutcome& outcome, std::string& why) {
    // Creating the file empties it: it must not be one of the files just read.
    for (const std::string& f : outcome.Files)
        if (exchange::SameFile(f, path)) {
            why = "it is one of the files that were imported";
            return false;
        }
    // The deleter closes the file on the early returns below. Binary mode keeps each entry's
    // bytes, line ends included, as they are.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!out) {
        why = std::strerror(errno);
        return false;
    }
    for (const RejectedRecipe& r : outcome.Rejected)
        if (std::fwrite(r.Entry.data(), 1, r.Entry.size(), out.get()) != r.Entry.size()) {
            why = std::strerror(errno);
            return false;
        }
    // Buffered data may fail to reach the file only at this point, so both results count.
    // release() hands the file to fclose, so the deleter does not close it a second time; if
    // fflush fails, fclose is skipped here and the deleter closes the file on return.
    if (std::fflush(out.get()) != 0 || std::fclose(out.release()) != 0) {
        // The reason is copied before the return, as closing the file in the deleter could change
        // errno.
        why = std::strerror(errno);
        return false;
    }
    return true;
}

void DLG_IMPORTREPORT::CmSaveRejected() {
    FileChoice choice;
    choice.Mode = FileChoiceMode::SaveFile;
    choice.Caption = "Save Rejected Recipes";
    choice.FileName = "rejected.txt";
    choice.NameFilters = {"Text files (*.txt)", "All files (*)"};
    choice.DefaultSuffix = "txt";
    const std::vector<std::string> chosen = ChooseFiles(this, choice);
    // An empty result means no file was chosen, and the report simply stays open.
    if (chosen.empty()) return;
    std::string why;
    if (!WriteRejectsFile(chosen.front(), Outcome, why)) {
        // The path and the reason are converted separately because the message box text is
        // Windows-1252, while WriteRejectsFile works with the path's host bytes.
        const std::string text = "Unable to write the rejected recipes to " + ShownPath(chosen.front()) + ": " +
                                 exchange::Utf8ToWindows1252(why) + ".";
        MessageBox(this, text.c_str(), "Error", MB_OK | MB_ICONSTOP);
        return;
    }
    const std::string text = Count(Outcome.Rejected.size(), "rejected recipe", "rejected recipes") + " written to " +
                             ShownPath(chosen.front()) + ".";
    MessageBox(this, text.c_str(), "Information", MB_OK | MB_ICONINFORMATION);
}
