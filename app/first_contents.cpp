// SPDX-License-Identifier: MIT
// The one question of a new collection's first start: how to begin. The desktop's launcher says when
// it has just made the collection, so the question comes once in the collection's life, whatever the
// answer and however that start ends; a start in a directory never asks.
#include <string>

#include "app/zestory_win.h"
#include "platform/message_box.h"
#include "platform/top_level.h"
#include "platform/wait_cursor.h"
#include "resources/ids.h"
#include "store/store.h"
#include "tools/sample_recipes.h"
#include "tools/sample_store.h"

namespace {

std::string OfferText() {
    std::size_t recipes = 0;
    for (const SampleCategory& category : SampleCollection()) recipes += category.Recipes.size();
    return "Your recipe collection is new and still empty. How would you like to begin?\n\n"
           "Sample Recipes puts in a sample collection (" + std::to_string(SampleCollection().size()) +
           " categories, " + std::to_string(recipes) +
           " recipes) to try Zestory with; you can delete them at any time.\n"
           "Import Recipes brings in the recipes of other recipe programs' files (Meal-Master, MasterCook, "
           "saved recipe web pages).\n"
           "Start Empty begins with no recipes.\n\n"
           "This question is asked only this once.";
}

}  // namespace

void TZestoryWin::OfferFirstContents() {
    // Only over the empty collection it is about, and never once the program is ending.
    if (ShutDown || ShutdownRequested() || StartupFailed || Store().CategoryCount != 0) return;
    const int answer = MessageBox(this, OfferText().c_str(), "The collection is kept in " + DataDir + ".", "Welcome to Zestory",
                                  MB_YESNOCANCEL | MB_ICONQUESTION,
                                  {"&Sample Recipes", "&Import Recipes...", "Start &Empty"});
    if (ShutDown || ShutdownRequested()) return;
    if (answer == IDYES)
        PutInSampleCollection();
    else if (answer == IDNO)
        DispatchCommand(CM_IMPORT_RECIPES);
}

void TZestoryWin::PutInSampleCollection() {
    std::string error;
    SampleStoreResult result;
    {
        TWaitCursor wait;
        result = WriteSampleStore(DataDir, SampleCollection(), &error, SampleInto::EmptyStore);
    }
    // The writer leaves the store reset: it is read again as at start-up, whatever the writer did.
    ResetStore(DataDir);
    if (result != SampleStoreResult::Written) {
        // The writer's reason names host paths: it goes below the text, in the system's encoding.
        const std::string reason =
            result == SampleStoreResult::AlreadyThere ? std::string("The collection is no longer empty.") : error + ".";
        MessageBox(this, "Unable to put in the sample recipes.", reason, "Error", MB_OK | MB_ICONSTOP);
    }
    CategoryListBox->ClearList();
    if (LoadCategories() && Store().CategoryCount > 0) {
        EnableCategoryControls();
        CategoryListBox->SetFocus();
    }
}
