// SPDX-License-Identifier: MIT
// 2. Selecting the 65,535-recipe category (index read, nodes, list box filled and shown), against
// reading the index file and filling a bare list widget with the same titles.
#include <QListWidget>
#include <QStringList>
#include <cstring>

#include "bench/measurements.h"
#include "bench/timing.h"
#include "bench/window_driver.h"
#include "platform/ansi.h"
#include "store/store.h"

namespace {

// Every loaded title must have landed at the end of the list, or the generated order is not the list
// box's and the measurement would time insertions in the middle.
void CheckDisplayOrder(TZestoryWin& win) {
    char text[kNameFieldSize];
    int i = 0;
    for (RecipeNode* n = Store().RecipeList; n; n = n->Next, ++i) {
        win.RecipeListBox->GetString(text, sizeof text, i);
        if (std::strcmp(text, n->Rec.Title) != 0) BenchFail("the generated titles are not in the list box's order");
    }
}

}  // namespace

void MeasureSelectCategory(const BenchContext& context, BenchTable& table) {
    MainWindowRun run(context.StoreDirs.Root);
    TZestoryWin& win = run.Win();
    const auto large = static_cast<int>(context.Large().Recipes);

    QListWidget bare;
    // A list box's rows are all of one height; told so, the widget need not measure each row.
    bare.setUniformItemSizes(true);
    bare.setGeometry(20, 184, 460, 144);
    bare.show();
    WaitUntilShown(&bare);
    std::vector<char> index;

    TableRow row = MakeRow("2", "select the 65,535-recipe category (SelectCategory, list shown)",
                           "read its index + fill a bare QListWidget (uniform rows)", 2.0);
    MeasureRatio(row,
                 {[&] {
                      win.CategoryListBox->SetSelIndex(context.LargePosition);
                      win.SelectCategory(context.LargePosition);
                      ProcessPendingEvents();
                      if (win.RecipeListBox->GetCount() != large) BenchFail("SelectCategory did not fill the list");
                  },
                  [&] {
                      if (!ReadWholeFile(context.Large().IndexPath, index)) BenchFail("cannot read the index");
                      QStringList titles;
                      titles.reserve(static_cast<qsizetype>(index.size() / sizeof(RecipeRec)));
                      for (std::size_t at = 0; at + sizeof(RecipeRec) <= index.size(); at += sizeof(RecipeRec)) {
                          const char* title = index.data() + at;
                          titles.append(ansi::ToQString(std::string_view(title, strnlen(title, kNameFieldSize))));
                      }
                      bare.addItems(titles);
                      bare.setCurrentRow(0);
                      ProcessPendingEvents();
                  },
                  [&] {
                      // From a small category, so the timed selection does not also release a large list.
                      win.CategoryListBox->SetSelIndex(context.SmallestPosition);
                      win.SelectCategory(context.SmallestPosition);
                      ProcessPendingEvents();
                  },
                  [&] {
                      bare.clear();
                      ProcessPendingEvents();
                  }},
                 context.Runs);
    win.SelectCategory(context.LargePosition);
    CheckDisplayOrder(win);
    table.Add(row);

    // The two halves of the selection, each against its own floor.
    TableRow store = MakeRow("2b", "store part: LoadRecipeIndex (read, recovery check, nodes)", "read its index", 0);
    MeasureRatio(store,
                 {[&] {
                      if (LoadRecipeIndex(nullptr) != RecipeLoadResult::Ok) BenchFail("LoadRecipeIndex failed");
                  },
                  [&] {
                      if (!ReadWholeFile(context.Large().IndexPath, index)) BenchFail("cannot read the index");
                  },
                  [&] { SaveRecipeIndex(0); },
                  {}},
                 context.Runs);
    table.Add(store);

    std::vector<std::string> titles;
    for (RecipeNode* n = Store().RecipeList; n; n = n->Next) titles.push_back(n->Rec.Title);
    TableRow list = MakeRow("2c", "list part: AddString of the 65,535 titles into the recipe list box",
                            "fill a bare QListWidget (uniform rows)", 0);
    MeasureRatio(list,
                 {[&] {
                      for (const std::string& t : titles) win.RecipeListBox->AddString(t.c_str());
                      ProcessPendingEvents();
                  },
                  [&] {
                      QStringList items;
                      items.reserve(static_cast<qsizetype>(titles.size()));
                      for (const std::string& t : titles) items.append(ansi::ToQString(t));
                      bare.addItems(items);
                      ProcessPendingEvents();
                  },
                  [&] {
                      win.RecipeListBox->ClearList();
                      ProcessPendingEvents();
                  },
                  [&] {
                      bare.clear();
                      ProcessPendingEvents();
                  }},
                 context.Runs);
    win.RecipeListBox->ClearList();
    table.Add(list);
}
