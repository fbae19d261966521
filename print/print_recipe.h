// SPDX-License-Identifier: MIT
#pragma once
// Prints one recipe, asking first whether it goes to the default printer or into a text file.
#include <cstdint>

class TWindow;

// dataFile is a name in the data directory; openMode is "rb" for the main window's recipe and "r+b"
// for a search hit. The owner owns the print dialog and every message.
void PrintRecipe(TWindow* owner, const char* title, const char* dataFile, std::uint32_t textOffset,
                 std::uint16_t ingredientsLen, std::uint16_t directionsLen, const char* openMode);
