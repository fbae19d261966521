// SPDX-License-Identifier: MIT
// 3. Title and ingredient search over all categories with the progress window shown, against a plain
// scan of the same bytes in this program and against SQLite's LIKE over the same recipes in one
// table; the progress window's share; and the whole command with its two dialogs.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "bench/measurements.h"
#include "bench/sqlite_reference.h"
#include "bench/timing.h"
#include "bench/window_driver.h"
#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/listbox.h"
#include "resources/ids.h"
#include "search/recipe_scan.h"
#include "search/search_hit.h"
#include "search/search_win.h"
#include "store/store.h"

namespace {

// Texts a user would look for: common enough to give thousands of hits, so that the cost of keeping
// hits shows as well.
constexpr const char* kTitleText = "chicken";
constexpr const char* kIngredientText = "garlic";

struct SearchKind {
    const char* item;
    const char* label;
    const char* text;
    ScanField field;
    std::int16_t titleMode;
    unsigned command;
};

std::size_t HitCount() {
    std::size_t n = 0;
    for (SearchHit* h = SearchHitList; h; h = h->Next) ++n;
    return n;
}

std::vector<const CategoryRec*> AllCategories() {
    std::vector<const CategoryRec*> all;
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next) all.push_back(&n->Rec);
    return all;
}

// The loop of the search command, as it runs behind its progress window.
void SearchWithProgress(TZestoryWin& win, const SearchKind& kind, std::uint64_t total) {
    ProgressRunning = 1;
    TSearchWin progress(&win, kind.titleMode ? "Searching Recipe Titles" : "Searching Recipe Ingredients");
    progress.Create();
    progress.SetTotal(static_cast<std::int32_t>(total));
    ScanResult result = ScanCategories(AllCategories(), kind.text, kind.field, [&](std::uint64_t done) {
        progress.SetProgress(static_cast<std::int32_t>(done));
        return ProgressRunning != 0;
    });
    if (ProgressRunning) progress.Destroy();
    if (result != ScanResult::Finished) BenchFail("the search did not finish");
}

// The same loop with the gauge brought up to date (and so repainted) at most every kPumpInterval and at
// the end: the change proposed for TSearchWin::SetProgress, measured here beside the real one.
constexpr auto kPumpInterval = std::chrono::milliseconds(15);
constexpr std::uint64_t kStepsPerClockCheck = 64;
void SearchWithThrottledPump(TZestoryWin& win, const SearchKind& kind, std::uint64_t total) {
    ProgressRunning = 1;
    TSearchWin progress(&win, kind.titleMode ? "Searching Recipe Titles" : "Searching Recipe Ingredients");
    progress.Create();
    progress.SetTotal(static_cast<std::int32_t>(total));
    auto lastPump = BenchClock::now();
    ScanResult result = ScanCategories(AllCategories(), kind.text, kind.field, [&](std::uint64_t done) {
        // The clock is asked only every kStepsPerClockCheck steps, as TSearchWin does.
        if (done == total ||
            (done % kStepsPerClockCheck == 0 && BenchClock::now() - lastPump >= kPumpInterval)) {
            progress.SetProgress(static_cast<std::int32_t>(done));
            lastPump = BenchClock::now();
        }
        return ProgressRunning != 0;
    });
    if (ProgressRunning) progress.Destroy();
    if (result != ScanResult::Finished) BenchFail("the search did not finish");
}

// What the progress window costs whatever the length of the search: made, shown, set to 0 % and 100 %,
// destroyed.
void ProgressWindowAlone(TZestoryWin& win, const SearchKind& kind, std::uint64_t total) {
    ProgressRunning = 1;
    TSearchWin progress(&win, kind.titleMode ? "Searching Recipe Titles" : "Searching Recipe Ingredients");
    progress.Create();
    progress.SetTotal(static_cast<std::int32_t>(total));
    progress.SetProgress(static_cast<std::int32_t>(total));
    if (ProgressRunning) progress.Destroy();
}

void SearchWithoutProgress(const SearchKind& kind) {
    if (ScanCategories(AllCategories(), kind.text, kind.field, [](std::uint64_t) { return true; }) !=
        ScanResult::Finished)
        BenchFail("the search did not finish");
}

// The whole command as the user runs it: text typed, Select All, OK, the results dialog read and closed.
std::size_t RunCommand(TZestoryWin& win, const SearchKind& kind) {
    BenchScript script;
    int listed = -1;
    script.ExpectDialog("SEARCH_D", [&](TDialog& d) {
        d.SetItemText(IDC_SEARCH_TEXT, kind.text);
        d.GetButton(IDC_SEARCH_SELECT_ALL)->Click();
        d.GetButton(IDOK)->Click();
    });
    script.ExpectDialog("SEARCHRES_D", [&](TDialog& d) {
        listed = d.GetListBox(IDC_RESULTS_LIST)->GetCount();
        d.GetButton(IDOK)->Click();
    });
    win.DispatchCommand(kind.command);
    if (script.Pending() != 0 || listed < 0) BenchFail("the search command did not run to its results");
    return static_cast<std::size_t>(listed);
}

std::string Hits(std::size_t n) { return " (" + std::to_string(n) + " hits)"; }

void MeasureKind(const BenchContext& context, BenchTable& table, TZestoryWin& win, SqliteRecipes& sqlite,
                 const SearchKind& kind) {
    std::uint64_t total = 0;
    for (const ScanCategory& c : context.Categories) total += c.Recipes;
    std::vector<PlainHit> plainHits;
    auto plain = [&] {
        if (kind.field == ScanField::Titles)
            PlainTitleScan(context.Categories, kind.text, plainHits);
        else
            PlainIngredientScan(context.Categories, kind.text, plainHits);
    };
    plain();
    const std::size_t expected = plainHits.size();
    auto search = [&] {
        SearchWithProgress(win, kind, total);
        if (HitCount() != expected) BenchFail(std::string(kind.label) + ": the search found another number of hits");
    };
    auto sqliteSearch = [&] {
        std::size_t rows =
            kind.field == ScanField::Titles ? sqlite.SearchTitles(kind.text) : sqlite.SearchIngredients(kind.text);
        if (rows != expected) BenchFail(std::string(kind.label) + ": SQLite found another number of rows");
    };
    const std::string name = std::string(kind.label) + " \"" + kind.text + "\", all categories";

    TableRow vsPlain = MakeRow(kind.item, name + ", progress window shown" + Hits(expected),
                               "plain scan of the files (one read each, folded compare)", 2.0);
    MeasureRatio(vsPlain, {search, plain, FreeSearchHits, {}}, context.Runs);
    table.Add(vsPlain);

    TableRow vsSqlite = MakeRow(std::string(kind.item) + "s", name + ", progress window shown",
                                "SQLite LIKE '%" + std::string(kind.text) + "%', one table", 1.0);
    MeasureRatio(vsSqlite, {search, sqliteSearch, FreeSearchHits, {}}, context.Runs);
    table.Add(vsSqlite);

    TableRow share = MakeRow(std::string(kind.item) + "p", name + ", progress window shown",
                             "the same search without the progress window", 1.10);
    MeasureRatio(share, {search, [&] { SearchWithoutProgress(kind); }, FreeSearchHits, FreeSearchHits}, context.Runs);
    FreeSearchHits();
    table.Add(share);

    TableRow throttled =
        MakeRow(std::string(kind.item) + "t", name + ", gauge repainted at most every 15 ms (proposed)",
                "the same search without the progress window", 1.10);
    MeasureRatio(throttled,
                 {[&] { SearchWithThrottledPump(win, kind, total); }, [&] { SearchWithoutProgress(kind); },
                  FreeSearchHits, FreeSearchHits},
                 context.Runs);
    FreeSearchHits();
    table.Add(throttled);

    TableRow alone = MakeRow(std::string(kind.item) + "w", "the progress window alone: made, shown, 0 % to 100 %, gone",
                             "the search without the progress window", 0);
    MeasureRatio(alone, {[&] { ProgressWindowAlone(win, kind, total); }, [&] { SearchWithoutProgress(kind); }, {},
                         FreeSearchHits},
                 context.Runs);
    FreeSearchHits();
    table.Add(alone);

    TableRow command = MakeRow(std::string(kind.item) + "c", "the whole command: dialogs, search, results list",
                               "plain scan of the files", 0);
    MeasureRatio(command,
                 {[&] {
                      if (RunCommand(win, kind) != expected) BenchFail("the results list is incomplete");
                  },
                  plain,
                  {},
                  {}},
                 context.Runs);
    table.Add(command);
}

}  // namespace

void MeasureSearch(const BenchContext& context, BenchTable& table) {
    SqliteRecipes sqlite(context.CacheDir + "/recipes.sqlite", context.Categories);
    MainWindowRun run(context.StoreDirs.Root);
    const SearchKind kinds[] = {
        {"3a", "title search", kTitleText, ScanField::Titles, 1, static_cast<unsigned>(CM_SEARCH_TITLE)},
        {"3b", "ingredient search", kIngredientText, ScanField::Ingredients, 0,
         static_cast<unsigned>(CM_SEARCH_INGREDIENT)},
    };
    for (const SearchKind& kind : kinds) MeasureKind(context, table, run.Win(), sqlite, kind);
}
