// SPDX-License-Identifier: MIT
#pragma once
// Menu bar data: popups with items, texts with & mnemonics (Windows-1252 bytes), command ids.
#include <vector>

struct TMenuItem {
    const char* Text;  // nullptr: a separator
    unsigned CommandId;
};

struct TMenuPopup {
    const char* Text;
    std::vector<TMenuItem> Items;
};

using TMenuData = std::vector<TMenuPopup>;
