// SPDX-License-Identifier: MIT
// Import Recipes: files of other programs (chosen in the desktop's file dialog or dropped on the
// main window) into the store through the same readers, mapping and duplicates rule as
// zestory-cli import, behind the progress window.
#include <algorithm>
#include <cstring>
#include <map>

#include "app/zestory_win.h"
#include "collection/import_found_dialog.h"
#include "collection/import_report_dialog.h"
#include "collection/recipe_files.h"
#include "exchange/rejects_file.h"
#include "exchange/text_encoding.h"
#include "platform/file_chooser.h"
#include "platform/message_box.h"
#include "resources/ids.h"
#include "search/search_win.h"
#include "store/store.h"

namespace {

// The first category of that name, as the import finds it.
CategoryNode* CategoryNamed(const std::string& name) {
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next)
        if (FieldText(n->Rec.Name) == name) return n;
    return nullptr;
}

// Which categories of the tallies are in place after an import that ended early: a new one is in
// CategoryList, an existing one has a new count.
std::vector<exchange::CategoryTally> TalliesInPlace(const std::vector<exchange::CategoryTally>& tallies,
                                                    const std::map<const CategoryNode*, std::uint16_t>& before) {
    std::vector<exchange::CategoryTally> out;
    for (const exchange::CategoryTally& t : tallies) {
        const CategoryNode* node = CategoryNamed(t.name);
        if (t.imported == 0) {
            // Nothing to put in place: what it skipped or rejected is still worth a row.
            if (t.duplicates || t.rejected) out.push_back(t);
            continue;
        }
        if (!node) continue;
        const auto was = before.find(node);
        if (was == before.end() || was->second != node->Rec.RecipeCount) out.push_back(t);
    }
    return out;
}

}  // namespace

void TZestoryWin::CmImportRecipes() {
    const std::vector<std::string> paths = ChooseFiles(this, RecipeFilesChoice(false));
    if (!paths.empty()) ImportPaths(paths);
}

void TZestoryWin::EvDropFiles(const std::vector<std::string>& paths) {
    if (paths.empty() || !IsCommandEnabled(CM_IMPORT_RECIPES)) return;
    ImportPaths(paths);
}

void TZestoryWin::ImportPaths(const std::vector<std::string>& paths) {
    ImportChoice choice;
    if (!ScanRecipeFiles(this, paths, choice.Files)) return;
    // Over the dialog, which keeps the main window from taking input until it closes.
    auto addFiles = [&](TWindow* owner, bool folder) {
        const std::vector<std::string> more = ChooseFiles(owner, RecipeFilesChoice(folder));
        if (!more.empty()) ScanRecipeFiles(owner, more, choice.Files);
    };
    if (ExecDialog(new DLG_IMPORTFOUND(this, "IMPORTFOUND_D", choice, addFiles)) != IDOK) return;

    StoreState& s = Store();
    // The import reads and rewrites the current category's index: what the window holds of it goes
    // to its file first, and its list is read again afterwards.
    if (s.RecipesChanged && !WriteRecipeIndexNow()) {
        ShowError("Unable to write the Recipe Index File. Nothing has been imported.");
        return;
    }
    CategoryNode* current = s.CurrentCategory;
    SaveRecipeIndex(0);
    s.RecipesChanged = 0;
    s.CurrentCategory = nullptr;
    std::map<const CategoryNode*, std::uint16_t> before;
    for (const CategoryNode* n = s.CategoryList; n; n = n->Next) before.emplace(n, n->Rec.RecipeCount);

    exchange::ImportRequest request;
    ImportOutcome outcome;
    for (const FoundFile& f : choice.Files)
        if (f.Recipes > 0) request.paths.push_back(f.Report.path);
    outcome.Files = request.paths;
    if (choice.OneCategory) request.category = exchange::Windows1252ToUtf8(choice.Category);

    const std::size_t total = RecipesIn(choice.Files);
    ProgressRunning = 1;
    {
        TSearchWin progress(this, "Importing Recipes");
        progress.Create();
        progress.SetTotal(static_cast<std::int32_t>(std::min<std::size_t>(total, INT32_MAX)));
        std::int32_t done = 0;
        exchange::ImportObserver observer;
        observer.progress = [&](const std::string&, std::size_t, std::size_t, std::uint64_t, std::uint64_t,
                                std::size_t recipes) {
            if (!ProgressRunning) return;
            done = static_cast<std::int32_t>(std::min<std::size_t>(recipes, total));
            progress.SetProgress(done);
        };
        // Between pieces and before each category is put in place: Cancel, or a shutdown request,
        // ends the import there.
        observer.stop = [&] {
            if (ProgressRunning) progress.SetProgress(done);
            return ProgressRunning == 0;
        };
        observer.rejected = [&](const std::string& path, const exchange::SourceRecipe& r, const std::string& reason) {
            outcome.Rejected.push_back({path, r.title, reason, exchange::RejectEntry(path, r, reason)});
        };
        outcome.Summary = exchange::RunImport(request, observer);
        // The files found unreadable before were not read again.
        for (const FoundFile& f : choice.Files)
            if (f.Recipes == 0 && !f.Report.unreadable.empty()) ++outcome.Summary.unreadable;
        if (ProgressRunning) progress.Destroy();
    }
    outcome.InPlace = outcome.Summary.cancelled || outcome.Summary.stopped
                          ? TalliesInPlace(outcome.Summary.categories, before)
                          : outcome.Summary.categories;

    ShowStoreAfterImport(CategoryPosition(current) >= 0 ? current : nullptr, outcome.InPlace);
    ExecDialog(new DLG_IMPORTREPORT(this, "IMPORTREPORT_D", outcome));
}

void TZestoryWin::ShowStoreAfterImport(CategoryNode* current, const std::vector<exchange::CategoryTally>& tallies) {
    StoreState& s = Store();
    CategoryListBox->ClearList();
    std::size_t bytes = 0;
    for (const CategoryNode* n = s.CategoryList; n; n = n->Next) bytes += FieldText(n->Rec.Name).size();
    const CategoryNode* next = s.CategoryList;
    CategoryListBox->FillList(s.CategoryCount, bytes, [&]() -> std::string_view {
        const std::string_view name(next->Rec.Name, strnlen(next->Rec.Name, sizeof next->Rec.Name));
        next = next->Next;
        return name;
    });
    if (s.CategoryCount == 0) {
        EnterNoCategoriesState();
        return;
    }
    // The category that was current stays so and shows its new recipes; a window that had none
    // shows the first category that recipes went into.
    if (!current)
        for (const exchange::CategoryTally& t : tallies)
            if (t.imported && (current = CategoryNamed(t.name))) break;
    const int position = current ? CategoryPosition(current) : 0;
    EnableCategoryControls();
    CategoryListBox->SetSelIndex(position);
    SelectCategory(position);
    if (ViewRecipeButton->IsEnabled()) AddRecipeButton->Enable(true);
}

void TZestoryWin::CeImportRecipes(TCommandEnabler& ce) {
    ce.Enable(!StartupFailed && !Store().CategoryIndexIncomplete);
}
