// SPDX-License-Identifier: MIT
#pragma once
// Search Results: the hits of SearchHitList as "category<TAB>title", each of which can be viewed or printed.
#include <cstdint>

#include "platform/dialog.h"

struct SearchHit;

class DLG_SEARCHRES : public TDialog {
public:
    // titleMode nonzero: the title search, else the ingredients search (caption only).
    DLG_SEARCHRES(TWindow* parent, const char* resourceName, std::int16_t titleMode);
    void SetupWindow() override;
    bool CanClose() override { return true; }
    void CmView();
    void CmPrint();
    // UM_PRINTRECIPE from the View Recipe dialog opened here: prints the selected hit; answers 0.
    LRESULT EvPrintRecipe(WPARAM, LPARAM);
    const TResponseTable& GetResponseTable() const override;

private:
    // The hit at the selected position of the list, or null when the list is empty.
    SearchHit* SelectedHit() const;

    std::int16_t TitleMode;
};
