// SPDX-License-Identifier: MIT
#pragma once
// The name of a category. An empty name buffer means a new category ("Add Category"), a filled one
// the rename of an existing category ("Edit Category"). On OK the typed name is in the buffer.
#include "platform/dialog.h"

class DLG_EDITCATNAME : public TDialog {
public:
    // name: the caller's buffer of kNameFieldSize bytes.
    DLG_EDITCATNAME(TWindow* parent, const char* resourceName, char* name);

    void SetupWindow() override;
    bool CanClose() override;

private:
    char* Name;
};
