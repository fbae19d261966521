// SPDX-License-Identifier: MIT
// Search > Recipe Title and Search > Recipe Ingredient: ask what to look for and where, scan the chosen
// categories on disk behind the progress window, then show the hits.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/zestory_win.h"
#include "platform/message_box.h"
#include "search/recipe_scan.h"
#include "search/search_dialog.h"
#include "search/search_hit.h"
#include "search/search_results_dialog.h"
#include "search/search_win.h"
#include "store/store.h"

namespace {

constexpr const char* kNothingToSearch = "The Categories Choosen contain no recipes";
constexpr const char* kCannotOpenIndex = "Unable to open index file";
constexpr const char* kCannotOpenData = "Unable to open data file";
constexpr const char* kNoMemory = "Unable to allocate resources.";

// A category that could not be read whole ends the search; what was found before it is still shown, and
// the message says that the search is not complete.
std::string CannotReadCategory(const CategoryRec* category) {
    const std::string name = category ? FieldText(category->Name) : std::string();
    return "Unable to read the recipes of the category \"" + name +
           "\". The search stopped there: only the recipes found before it are listed.";
}

void ShowStop(TWindow* owner, const char* text) { MessageBox(owner, text, "Error", MB_OK | MB_ICONSTOP); }

// The gauge counts in 32 bits; a larger count (beyond any real collection) is scaled down with it.
std::int32_t GaugeCount(std::uint64_t count, std::uint64_t total) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (total <= kMax) return static_cast<std::int32_t>(count);
    return static_cast<std::int32_t>(count / (total / kMax + 1));
}

// The chosen categories in list order, found in one walk of CategoryList (the positions ascend).
bool ChosenCategories(const std::uint16_t* positions, std::uint16_t count, std::vector<const CategoryRec*>& out) {
    try {
        out.reserve(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const CategoryNode* node = Store().CategoryList;
    int at = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (positions[i] < at) {
            node = Store().CategoryList;
            at = 0;
        }
        while (node != nullptr && at < positions[i]) {
            node = node->Next;
            ++at;
        }
        if (node != nullptr) out.push_back(&node->Rec);
    }
    return true;
}

void RunSearch(TZestoryWin& win, std::int16_t titleMode) {
    char searchText[kNameFieldSize] = {};
    std::unique_ptr<std::uint16_t[]> selIndices;
    std::uint16_t selCount = 0;
    if (ExecDialog(new DLG_SEARCH(&win, "SEARCH_D", selIndices, selCount, titleMode, searchText)) != IDOK) return;

    FreeSearchHits();
    std::vector<const CategoryRec*> categories;
    if (!selIndices || !ChosenCategories(selIndices.get(), selCount, categories)) {
        ShowStop(&win, kNoMemory);
        return;
    }
    std::uint64_t total = 0;
    for (const CategoryRec* category : categories) total += category->RecipeCount;
    if (total == 0) {
        MessageBox(&win, kNothingToSearch, "Information", MB_OK | MB_ICONINFORMATION);
        return;
    }

    // Every command leaves its category's index complete on disk, so the files read here are current,
    // the current category's included.
    ScanResult result;
    const CategoryRec* failed = nullptr;
    {
        ProgressRunning = 1;
        // The files are read while the progress window is made and shown.
        RecipeScan scan(categories, searchText, titleMode ? ScanField::Titles : ScanField::Ingredients);
        TSearchWin progress(&win, titleMode ? "Searching Recipe Titles" : "Searching Recipe Ingredients");
        progress.Create();
        progress.SetTotal(GaugeCount(total, total));
        // Steps that could change nothing on the screen are passed over in one go; counts scaled down for
        // the gauge are given one by one.
        const bool exactCounts = static_cast<std::uint64_t>(GaugeCount(total, total)) == total;
        const QuietSteps quiet{
            [&]() -> std::uint64_t {
                return exactCounts ? static_cast<std::uint64_t>(progress.QuietSteps()) : 0;
            },
            [&](std::uint64_t steps) { progress.PassQuietSteps(static_cast<std::int32_t>(steps)); }};
        result = scan.Run(
            [&](std::uint64_t done) {
                progress.SetProgress(GaugeCount(done, total));
                return ProgressRunning != 0;
            },
            &failed, &quiet);
        // Gone before any message, so that the message is not left under a window nobody can use.
        if (ProgressRunning) progress.Destroy();
    }

    switch (result) {
    case ScanResult::NoIndexFile:
    case ScanResult::NoDataFile:
        ShowStop(&win, result == ScanResult::NoIndexFile ? kCannotOpenIndex : kCannotOpenData);
        FreeSearchHits();
        return;
    case ScanResult::NoMemory:
        // The hits found so far are still worth showing.
        ShowStop(&win, kNoMemory);
        break;
    case ScanResult::ReadFailed:
        ShowStop(&win, CannotReadCategory(failed).c_str());
        break;
    case ScanResult::Finished:
    case ScanResult::Stopped:
        break;
    }
    ExecDialog(new DLG_SEARCHRES(&win, "SEARCHRES_D", titleMode));
    FreeSearchHits();
}

}  // namespace

void TZestoryWin::CmSearchTitle() { RunSearch(*this, 1); }

void TZestoryWin::CmSearchIngredient() { RunSearch(*this, 0); }
