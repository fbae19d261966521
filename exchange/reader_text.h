// SPDX-License-Identifier: MIT
#pragma once
// Small text helpers the readers of other programs' formats share: line splitting that knows every
// line end in circulation, trimming, case-blind search and the conversions to UTF-8.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/source_recipe.h"

namespace exchange::readtext {

// Lines without their ends; CR LF, LF and a lone CR (old Macintosh files) each end a line.
std::vector<std::string_view> SplitLines(std::string_view text);

bool IsSpace(char c);
std::string_view Trim(std::string_view text);
std::string_view TrimRight(std::string_view text);
bool IsBlank(std::string_view text);

char LowerAscii(char c);
bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
// Position of `needle` in `text` at or after `from`, ignoring ASCII case; npos when absent.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from = 0);

void AppendUtf8(std::string& out, char32_t code);
bool IsValidUtf8(std::string_view bytes);
std::string_view StripUtf8Bom(std::string_view bytes);
// Windows-1252 to UTF-8. The five bytes the code page leaves undefined become the C1 code points of
// the same value, as Windows itself converts them, so that nothing vanishes.
std::string Cp1252ToUtf8(std::string_view bytes);
char32_t Cp1252CodePoint(unsigned char byte);

// Byte offset of the character at 0-based `column` of UTF-8 text (its size when the text is shorter):
// fixed-column layouts count characters, not bytes.
std::size_t ColumnOffset(std::string_view text, std::size_t column);

// Control characters other than tab and line ends, which some exports carry by mistake, removed.
std::string WithoutControls(std::string_view text);

// Character references decoded: numeric ones, XML's five and HTML's named ones for Latin-1 and the
// usual punctuation. An unknown or unterminated one stays as it is.
std::string DecodeEntities(std::string_view text);

// Runs of white space (line ends included) as one space, and none at either end.
std::string CollapseSpaces(std::string_view text);

// Appends a recipe. A broken fragment too small to be a recipe that directly follows (in the input)
// one broken the same way joins it, so that a file of nothing but recipe openings cannot make
// millions of entries.
void AddRecipe(std::vector<SourceRecipe>& recipes, SourceRecipe recipe, bool followsPrevious);

} // namespace exchange::readtext
