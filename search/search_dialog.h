// SPDX-License-Identifier: MIT
#pragma once
// Search Parameters: the text to look for and the categories to look in.
#include <cstdint>
#include <memory>

#include "platform/dialog.h"

class DLG_SEARCH : public TDialog {
public:
    // On OK: searchText (120 bytes) holds the typed text, selCount the number of categories chosen and
    // selIndices their positions in CategoryList, ascending; selIndices is null when no memory could be
    // had for them. titleMode nonzero: the title search, else the ingredients search (captions only).
    DLG_SEARCH(TWindow* parent, const char* resourceName, std::unique_ptr<std::uint16_t[]>& selIndices,
               std::uint16_t& selCount, std::int16_t titleMode, char* searchText);
    void SetupWindow() override;
    bool CanClose() override;
    void CmSelectAll();
    const TResponseTable& GetResponseTable() const override;

private:
    std::unique_ptr<std::uint16_t[]>& SelIndices;
    std::uint16_t& SelCount;
    std::int16_t TitleMode;
    char* SearchText;
};
