// SPDX-License-Identifier: MIT
#pragma once
// The code pages recipe files come in, how "auto" chooses among them, and the way back into the
// store's Windows-1252.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

enum class Encoding { Auto, Cp437, Cp850, Windows1252, Utf8 };

// "auto", "cp437", "cp850", "windows-1252", "utf-8" (letter case ignored); no value otherwise.
std::optional<Encoding> ParseEncodingName(std::string_view name);
const char* EncodingName(Encoding e);

// The rule of "auto", applied to a whole file:
//  1. a UTF-8 byte-order mark: UTF-8;
//  2. well-formed UTF-8 throughout, with at least one multi-byte character and no C1 control
//     (U+0080..U+009F) among the characters: UTF-8;
//  3. otherwise one of the three single-byte code pages, whichever reads most like recipe text:
//     each byte 0x80..0xFF is scored in each code page by what it decodes to and what stands
//     beside it (a letter between letters scores, a capital between small letters, box drawing,
//     Greek and mathematical signs count against, quotes and dashes score beside spaces and
//     punctuation, degree and fraction signs score after digits). Highest score wins; a tie goes
//     to Windows-1252, then CP437. Plain ASCII is Windows-1252.
Encoding DetectEncoding(std::string_view bytes);

// Bytes in `from` (not Auto) as UTF-8. A UTF-8 byte-order mark is dropped; a malformed UTF-8 byte
// is read as the Windows-1252 character of that byte, so nothing is lost. Single-byte code pages
// keep bytes 0x00..0x7F as they are.
std::string DecodeText(std::string_view bytes, Encoding from);

// Windows-1252 bytes as UTF-8 (the five bytes that code page leaves undefined become U+0081,
// U+008D, U+008F, U+0090 and U+009D, so that they come back unchanged).
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-8 as Windows-1252. What the code page cannot hold is replaced, and each replaced character
// counts one in `replaced`:
//  - fractions become digits and a slash ("⅓" -> "1/3"; "½", "¼", "¾" are in the code page);
//  - other dashes and the minus sign become "-", other quotes and primes "'" or "\"", other
//    spaces " ", "≈" "~", "≤" "<=", "≥" ">=", "→" "->", "℃" "°C", superscript digits the digits;
//  - Latin letters with marks the code page lacks become the plain letter ("ł" -> "l");
//  - a letter followed by a combining mark becomes the code page's letter with that mark where it
//    has one ("e" U+0301 -> "é", not counted), else the plain letter;
//  - zero-width characters, variation selectors, emoji and other pictographs become nothing;
//  - anything else becomes "?".
// A malformed byte counts as replaced and becomes "?". U+E00A and U+E00D carry a line-feed or
// carriage-return byte that is part of a line's text, not a line end (see the Meal-Master reader).
std::string Utf8ToWindows1252(std::string_view utf8, std::size_t* replaced = nullptr);
// The same, appended to `out`.
void AppendAsWindows1252(std::string& out, std::string_view utf8, std::size_t* replaced = nullptr);

// Whether the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

inline constexpr char32_t kTextLineFeed = 0xE00A;
inline constexpr char32_t kTextCarriageReturn = 0xE00D;

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code);

} // namespace exchange
