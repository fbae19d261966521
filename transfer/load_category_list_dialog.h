// SPDX-License-Identifier: MIT
#pragma once
// Which categories of an exported category index to load.
#include <string>
#include <vector>

#include "platform/dialog.h"

class DLG_LOADCATLIST : public TDialog {
public:
    // selection: receives the chosen record positions, ascending. indexPath: the exported index.
    DLG_LOADCATLIST(TWindow* parent, const char* resourceName, std::vector<int>& selection,
                    std::string indexPath);
    void SetupWindow() override;
    bool CanClose() override;
    void CmSelectAll();
    const TResponseTable& GetResponseTable() const override;

private:
    std::vector<int>& Selection;
    std::string IndexPath;
};
