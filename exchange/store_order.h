// SPDX-License-Identifier: MIT
#pragma once
// The order of the program's sorted lists, on Windows-1252 bytes: each character case folded, then
// compared by code point; equal entries keep the order they were added in.
#include <string_view>

namespace exchange {

// Negative, zero or positive as a sorts before, with or after b.
int CompareFolded(std::string_view a, std::string_view b);

} // namespace exchange
