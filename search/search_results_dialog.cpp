// SPDX-License-Identifier: MIT
#include "search/search_results_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "editing/view_recipe_dialog.h"
#include "platform/dialog_units.h"
#include "platform/listbox.h"
#include "platform/static.h"
#include "print/print_recipe.h"
#include "resources/ids.h"
#include "search/search_hit.h"

namespace {
constexpr int kEntryBufferSize = 256;
constexpr int kTitleColumn = 60;  // dialog template units
constexpr unsigned kLowWordMask = 0xFFFF;
constexpr int kUnitsPerBaseX = 4;

// The list entry of a hit, "Category<tab>Title", as long as the entry buffer holds (with its NUL).
std::size_t EntryLength(const SearchHit& hit) {
    const std::size_t whole = strnlen(hit.CategoryName, sizeof hit.CategoryName) + 1 +
                              strnlen(hit.Title, sizeof hit.Title);
    return std::min<std::size_t>(whole, kEntryBufferSize - 1);
}

std::string_view FormatEntry(const SearchHit& hit, char (&entry)[kEntryBufferSize]) {
    const std::size_t length = EntryLength(hit);
    const std::size_t category = std::min(strnlen(hit.CategoryName, sizeof hit.CategoryName), length);
    std::memcpy(entry, hit.CategoryName, category);
    if (category < length) {
        entry[category] = '\t';
        std::memcpy(entry + category + 1, hit.Title, length - category - 1);
    }
    return std::string_view(entry, length);
}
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
    // The columns start under their headings, wherever the font puts them.
    std::vector<int> headings;
    for (const char* heading : {"Category", "Recipe"})
        for (TWindow* child : GetChildren())
            if (auto* label = dynamic_cast<TStatic*>(child); label != nullptr && label->GetWidget() != nullptr) {
                char text[16];
                label->GetWindowText(text, sizeof text);
                if (std::strcmp(text, heading) == 0) headings.push_back(label->GetWidget()->x());
            }
    if (headings.size() == 2) list->AlignColumns(headings);
    // "Category<tab>Title", cut to what the entry buffer holds; all of them in one change of the list.
    char entry[kEntryBufferSize];
    std::size_t count = 0;
    std::size_t bytes = 0;
    for (const SearchHit* hit = SearchHitList; hit != nullptr; hit = hit->Next) {
        ++count;
        bytes += EntryLength(*hit);
    }
    const SearchHit* next = SearchHitList;
    const bool filled = list->FillList(count, bytes, [&] {
        const std::string_view text = FormatEntry(*next, entry);
        next = next->Next;
        return text;
    });
    // Without room for all of them at once, as many as the list takes one by one.
    if (!filled)
        for (const SearchHit* hit = SearchHitList; hit != nullptr; hit = hit->Next)
            if (list->InsertString(std::string(FormatEntry(*hit, entry)).c_str(), -1) < 0) break;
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
