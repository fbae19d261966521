// SPDX-License-Identifier: MIT
#include "search/search_results_dialog.h"

#include <cstdio>

#include "editing/view_recipe_dialog.h"
#include "platform/dialog_units.h"
#include "platform/listbox.h"
#include "print/print_recipe.h"
#include "resources/ids.h"
#include "search/search_hit.h"

namespace {
constexpr int kEntryBufferSize = 256;
constexpr int kTitleColumn = 60;  // dialog template units
constexpr unsigned kLowWordMask = 0xFFFF;
constexpr int kUnitsPerBaseX = 4;
}  // namespace

DLG_SEARCHRES::DLG_SEARCHRES(TWindow* parent, const char* resourceName, std::int16_t titleMode)
    : TDialog(parent, resourceName), TitleMode(titleMode) {}

const TResponseTable& DLG_SEARCHRES::GetResponseTable() const {
    static const TResponseEntry entries[] = {
        EvCommand(IDC_RESULTS_VIEW, &DLG_SEARCHRES::CmView),
        EvListDblClk(IDC_RESULTS_LIST, &DLG_SEARCHRES::CmView),
        EvCommand(IDC_RESULTS_PRINT, &DLG_SEARCHRES::CmPrint),
        EvMessage(UM_PRINTRECIPE, &DLG_SEARCHRES::EvPrintRecipe),
    };
    static const TResponseTable table(&TDialog::GetResponseTable(), entries);
    return table;
}

void DLG_SEARCHRES::SetupWindow() {
    TDialog::SetupWindow();
    SetCaption(TitleMode ? "Search Results of Recipe Title" : "Search Results of Recipe Ingredients");
    TListBox* list = GetListBox(IDC_RESULTS_LIST);
    const int baseX = static_cast<int>(static_cast<unsigned long>(GetDialogBaseUnits()) & kLowWordMask);
    const int tabStop = baseX / kUnitsPerBaseX * kTitleColumn;
    list->SetTabStops(1, &tabStop);
    char entry[kEntryBufferSize];
    for (const SearchHit* hit = SearchHitList; hit != nullptr; hit = hit->Next) {
        std::snprintf(entry, sizeof entry, "%s\t%s", hit->CategoryName, hit->Title);
        list->InsertString(entry, -1);
    }
    list->SetSelIndex(0);
}

SearchHit* DLG_SEARCHRES::SelectedHit() const { return GetSearchHit(GetListBox(IDC_RESULTS_LIST)->GetSelIndex()); }

// With no hit in the list there is nothing to show or print: the buttons do nothing.
void DLG_SEARCHRES::CmView() {
    SearchHit* hit = SelectedHit();
    if (hit == nullptr) return;
    ExecDialog(new DLG_VIEWRECIPE(this, "VIEWRECIPE_D", hit));
}

void DLG_SEARCHRES::CmPrint() {
    const SearchHit* hit = SelectedHit();
    if (hit == nullptr) return;
    PrintRecipe(this, hit->Title, hit->DataFile, hit->TextOffset, hit->IngredientsLen, hit->DirectionsLen, "r+b");
}

LRESULT DLG_SEARCHRES::EvPrintRecipe(WPARAM, LPARAM) {
    CmPrint();
    return 0;
}
