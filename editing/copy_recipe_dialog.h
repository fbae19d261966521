// SPDX-License-Identifier: MIT
#pragma once
// The Copy Recipe dialog: the user picks the category, other than the current one, that receives a
// copy of the current recipe.
#include <vector>

#include "platform/dialog.h"

struct CategoryNode;

class DLG_COPYRECIPE : public TDialog {
public:
    // destinationName: the caller's 120-byte buffer, given the picked category's name on OK.
    // destination: receives the picked category itself, so that categories of equal names cannot be
    // confused; null when no entry was selected.
    DLG_COPYRECIPE(TWindow* parent, const char* resourceName, char* destinationName, CategoryNode** destination);
    void SetupWindow() override;
    bool CanClose() override;

private:
    char* DestinationName;
    CategoryNode** Destination;
    std::vector<CategoryNode*> Listed;  // the category of each entry of the list, top to bottom
};
