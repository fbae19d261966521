// SPDX-License-Identifier: MIT
#pragma once
// The order of the program's sorted lists, on Windows-1252 bytes, as the list boxes keep it: letters
// first (an accented letter with its base letter), then each character case folded and compared by
// code point; equal entries keep the order they were added in. The windows' own comparison is the
// reference; a test holds the two together.
#include <string_view>

namespace exchange {

// Negative, zero or positive as a sorts before, with or after b.
int CompareListOrder(std::string_view a, std::string_view b);

} // namespace exchange
