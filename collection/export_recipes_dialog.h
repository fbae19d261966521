// SPDX-License-Identifier: MIT
#pragma once
// Which categories to export, and in which format.
#include <vector>

#include "exchange/store_export.h"
#include "platform/dialog.h"

class DLG_EXPORTRCP : public TDialog {
public:
    // selection: receives the chosen positions of CategoryList, ascending.
    DLG_EXPORTRCP(TWindow* parent, const char* resourceName, std::vector<int>& selection,
                  exchange::ExportFormat& format);
    void SetupWindow() override;
    bool CanClose() override;
    void CmSelectAll();
    const TResponseTable& GetResponseTable() const override;

private:
    std::vector<int>& Selection;
    exchange::ExportFormat& Format;
};
