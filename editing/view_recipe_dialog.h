// SPDX-License-Identifier: MIT
#pragma once
// Shows a recipe read-only: the current recipe of the main window, or a search hit. Its Print button
// sends UM_PRINTRECIPE to the parent, which prints the recipe on view.
#include "platform/dialog.h"

struct SearchHit;

class DLG_VIEWRECIPE : public TDialog {
public:
    // hit: the search hit to show, or nullptr for CurrentRecipe of CurrentCategory.
    DLG_VIEWRECIPE(TWindow* parent, const char* resourceName, SearchHit* hit);
    void SetupWindow() override;
    bool CanClose() override { return true; }
    void CmPrint();
    const TResponseTable& GetResponseTable() const override;

private:
    SearchHit* Hit;
};
