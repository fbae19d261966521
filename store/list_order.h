// SPDX-License-Identifier: MIT
#pragma once
// The order of the program's sorted lists, for Windows-1252 names, fixed rather than the locale's so
// that every installation orders (and finds in order) the same stored names alike: letters without
// regard to case or accent ("éclairs" beside "Eggs"), then, between names equal so, each character
// case folded and by code point; plain ASCII names compare by the second rule alone. The list boxes
// sort by it, and whoever writes an index in their order (an import) compares through it.
#include <string_view>

// Negative, zero or positive as a sorts before, with or after b.
int CompareListEntries(std::string_view a, std::string_view b);
// The second rule alone: each character case folded, by code point.
int CompareCaseFolded(std::string_view a, std::string_view b);
