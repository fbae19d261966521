// SPDX-License-Identifier: MIT
#pragma once
// The printed page of a recipe: the title centred on the sixth line, the ingredients line by line
// from the ninth, the directions word-wrapped below them. What does not fit on a page continues on
// the next one at the top margin (the title's line).
class TPrinterDevice;

inline constexpr const char* kPrintJobName = "Recipe Printout";

// Runs one job on `dc`. The texts are NUL-terminated Windows-1252 with CR LF line ends. Returns
// whether the job was accepted and ended.
bool PrintRecipeOn(TPrinterDevice& dc, const char* title, const char* ingredients, const char* directions);
