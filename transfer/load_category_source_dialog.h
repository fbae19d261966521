// SPDX-License-Identifier: MIT
#pragma once
// The directory to load categories from.
#include "platform/dialog.h"

class DLG_LOADCATSRC : public TDialog {
public:
    // source: 120 bytes.
    DLG_LOADCATSRC(TWindow* parent, const char* resourceName, char* source);
    void SetupWindow() override;
    bool CanClose() override;

private:
    char* Source;
};
