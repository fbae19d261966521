// SPDX-License-Identifier: MIT
#pragma once
// Which recipes of a "recipe.idx" to load into the current category.
#include <string>
#include <vector>

#include "platform/dialog.h"

class DLG_LOADRCPLIST : public TDialog {
public:
    // selection: receives the chosen record positions, ascending. indexPath: the "recipe.idx" to list.
    DLG_LOADRCPLIST(TWindow* parent, const char* resourceName, std::vector<int>& selection,
                    std::string indexPath);
    void SetupWindow() override;
    bool CanClose() override;
    void CmSelectAll();
    const TResponseTable& GetResponseTable() const override;

private:
    std::vector<int>& Selection;
    std::string IndexPath;
};
