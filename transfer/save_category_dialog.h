// SPDX-License-Identifier: MIT
#pragma once
// Which categories to save, and the directory they go to.
#include <vector>

#include "platform/dialog.h"

class DLG_SAVECAT : public TDialog {
public:
    // selection: receives the chosen positions of CategoryList, ascending. destination: 120 bytes.
    DLG_SAVECAT(TWindow* parent, const char* resourceName, std::vector<int>& selection, char* destination);
    void SetupWindow() override;
    bool CanClose() override;
    void CmSelectAll();
    const TResponseTable& GetResponseTable() const override;

private:
    std::vector<int>& Selection;
    char* Destination;
};
