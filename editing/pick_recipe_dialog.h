// SPDX-License-Identifier: MIT
#pragma once
// The choice of one recipe of a file that holds several, for the recipe editor's "Load Recipe From
// Text File": their titles in the file's order, the first selected; OK (or a double click) takes
// the selected one, Cancel none.
#include <string>
#include <vector>

#include "platform/dialog.h"

class DLG_PICKRECIPE : public TDialog {
public:
    // titles: Windows-1252, in the file's order. source: the line above the list (the file, its
    // format, its recipes). chosen: the caller's, given the position of the title taken on OK (untouched otherwise).
    DLG_PICKRECIPE(TWindow* parent, const char* resourceName, const std::vector<std::string>& titles,
                   std::string source, int& chosen);
    void SetupWindow() override;
    bool CanClose() override;
    void CmTakeSelected();
    const TResponseTable& GetResponseTable() const override;

private:
    const std::vector<std::string>& Titles;
    std::string Source;
    int& Chosen;
};
