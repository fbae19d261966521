// SPDX-License-Identifier: MIT
// Export Recipes: chosen categories into one Meal-Master or schema.org JSON file, written by the same
// writers as zestory-cli export, behind the progress window.
#include <QDir>
#include <algorithm>

#include "app/zestory_win.h"
#include "collection/export_recipes_dialog.h"
#include "collection/recipe_files.h"
#include "platform/file_chooser.h"
#include "platform/message_box.h"
#include "search/search_win.h"
#include "store/store.h"

// Asks for categories and a format, then for a file, and writes the export while a progress window
// follows it. Cancelling either dialog returns before anything is written. A changed recipe index
// is saved first, and a failure there ends the export. ProgressRunning links the window and the
// export: the callback returns whether it is still set, which tells the writer to go on or stop.
void TZestoryWin::CmExportRecipes() {
    StoreState& s = Store();
    std::vector<int> selection;
    // The dialog holds references to both variables: this value picks the button checked at first,
    // and the user's choices come back in them.
    exchange::ExportFormat format = exchange::ExportFormat::MealMaster;
    if (ExecDialog(new DLG_EXPORTRCP(this, "EXPORTRCP_D", selection, format)) != IDOK) return;

    const bool json = format == exchange::ExportFormat::Json;
    FileChoice choice;
    choice.Mode = FileChoiceMode::SaveFile;
    choice.Caption = "Export Recipes To";
    choice.Directory = QDir::homePath().toStdString();
    choice.FileName = json ? "recipes.json" : "recipes.mmf";
    choice.NameFilters = {json ? "schema.org JSON (*.json)" : "Meal-Master (*.mmf *.mm)", "All files (*)"};
    choice.DefaultSuffix = json ? "json" : "mmf";
    const std::vector<std::string> chosen = ChooseFiles(this, choice);
    if (chosen.empty()) return;
    const std::string& path = chosen.front();

    std::vector<const CategoryNode*> chosenCategories;
    std::size_t total = 0;
    for (int position : selection) {
        // The range is tested before GetCategory is called; a position without a category is left
        // out.
        const CategoryNode* node = position >= 0 && position < s.CategoryCount ? GetCategory(position) : nullptr;
        if (!node) continue;
        chosenCategories.push_back(node);
        // Serves just as the full length of the progress bar.
        total += node->Rec.RecipeCount;
    }
    // The export reads the categories' files: the current one's index must say what the window shows.
    if (s.RecipesChanged) {
        if (!WriteRecipeIndexNow()) {
            ShowError("Unable to write the Recipe Index File. Nothing has been exported.");
            return;
        }
        // Cleared only after a successful write, so a failed one leaves the change still marked as
        // unsaved.
        s.RecipesChanged = 0;
    }

    // Must be set before the export starts, or the first callback would report a cancellation.
    ProgressRunning = 1;
    exchange::ExportResult result;
    {
        TSearchWin progress(this, "Exporting Recipes");
        progress.Create();
        // The window counts in 32-bit integers, so larger totals are capped.
        progress.SetTotal(static_cast<std::int32_t>(std::min<std::size_t>(total, INT32_MAX)));
        // The window is touched only while ProgressRunning is set. The count is held to total, so
        // the bar cannot run past its end.
        result = exchange::ExportCategories(path, format, chosenCategories, [&](std::size_t recipes) {
            if (ProgressRunning)
                progress.SetProgress(static_cast<std::int32_t>(std::min<std::size_t>({recipes, total, INT32_MAX})));
            return ProgressRunning != 0;
        });
        // When ProgressRunning has been cleared, the window is left alone here too.
        if (ProgressRunning) progress.Destroy();
    }
    // The user's own cancellation needs no message.
    if (result.cancelled) return;
    if (!result.ok) {
        const std::string text = "Unable to export the recipes to " + ShownPath(path) + ": " + result.error + ".";
        ShowError(text.c_str());
        return;
    }
    // Each noun follows its own number: "1 recipe of 1 category", "12 recipes of 3 categories".
    const std::string text = std::to_string(result.recipes) + (result.recipes == 1 ? " recipe" : " recipes") +
                             " of " + std::to_string(result.categories) +
                             (result.categories == 1 ? " category" : " categories") + " written to " +
                             ShownPath(path) + ".";
    MessageBox(this, text.c_str(), "Information", MB_OK | MB_ICONINFORMATION);
}

void TZestoryWin::CeExportRecipes(TCommandEnabler& ce) {
    ce.Enable(!StartupFailed && Store().CategoryCount != 0);
}
