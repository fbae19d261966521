// SPDX-License-Identifier: MIT
#include "exchange/reader_text.h"
#include "store/name_spelling.h"

namespace exchange::readtext {

// Byte-level helpers for turning foreign recipe text into clean UTF-8. They share no state and
// need no order of calls. Splitting and trimming return views into the caller's buffer, which must
// outlive them, while decoding and clean-up build new strings. Character references go from
// DecodeEntities through ParseReference, which looks up a name or computes a number, and the code
// point comes back to be written by AppendUtf8. AddRecipe stands apart: it grows the list of
// recipes and folds tiny broken fragments into the entry before them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF pair; otherwise "a\r\nb" would give an empty line between
        // "a" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Only an unfinished last line is added here, so "a\n" gives one line, "a\n\n" gives "a" and
    // an empty one, and empty text gives none.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A fixed list instead of the locale's: bytes from 0x80 up never count, so no part of a multi-byte
// UTF-8 character can be trimmed away.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// For text of nothing but white space the first loop runs b up to e, the second then stops at
// once, and the result is empty.
std::string_view Trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string_view TrimRight(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && IsSpace(text[e - 1])) --e;
    return text.substr(0, e);
}

bool IsBlank(std::string_view text) { return Trim(text).empty(); }

// Bytes outside A to Z pass unchanged, so the case-blind comparisons built on this treat accented
// capitals and small letters as different.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test must come first: with a suffix longer than the text the subtraction would wrap
    // around and substr would throw.
    return text.size() >= suffix.size() && EqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    // An empty needle is found at `from` itself, the end of the text included. Leaving here also
    // keeps needle[0] below from reading an empty view.
    if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
    const char first = LowerAscii(needle[0]);
    // The needle's size is added on the left because text.size() - needle.size() would wrap around
    // for a needle longer than the text.
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i)
        if (LowerAscii(text[i]) == first && EqualNoCase(text.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
}

void AppendUtf8(std::string& out, char32_t code) {
    // Surrogates and values past the last plane become the replacement character, so what is
    // appended is well-formed UTF-8 for any input.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 shows the split: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give
        // 0xA9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        char32_t code;
        // 0xC0 and 0xC1 could only begin overlong two-byte forms. Leaving them out here is why the
        // range check after the loop needs no case for one extra byte.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the character's last byte, so text cut off inside a character
        // is invalid.
        if (i + extra >= bytes.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            // The value is rebuilt so that its range can be checked afterwards: E0 80 AF has
            // well-formed bytes but yields 0x2F, below the 0x800 a three-byte form must reach.
            code = (code << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points past the last plane are not UTF-8.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string_view StripUtf8Bom(std::string_view bytes) {
    // substr shortens itself at the end of the text, so input under three bytes simply compares
    // unequal. Only one mark is removed.
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
}

char32_t Cp1252CodePoint(unsigned char byte) { return Windows1252CodePoint(byte); }

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
        // The cast matters where char is signed: a byte from 0x80 up would be negative there, pass
        // as ASCII and be copied unconverted.
        if (static_cast<unsigned char>(ch) < 0x80)
            out += ch;
        else
            AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(ch)));
    }
    return out;
}

std::size_t ColumnOffset(std::string_view text, std::size_t column) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes belong to the character before them and are not counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // Compares before counting, so i is the character's first byte. In "aéb" column 2 is
        // offset 3, as the é takes two bytes.
        if (characters++ == column) return i;
    }
    return text.size();
}

std::string WithoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Tested on the unsigned value, since signed bytes of UTF-8 characters would be below 0x20
        // and be lost.
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        if (u == 0x7F) continue;
        out += c;
    }
    return out;
}

std::string CollapseSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pending = false;
    for (const char c : text) {
        if (IsSpace(c)) {
            // White space is only remembered, and written once another character follows. That
            // drops it at the end, and the test for empty output drops it at the start: "  a \n b
            // " becomes "a b".
            pending = !out.empty();
            continue;
        }
        if (pending) out += ' ';
        pending = false;
        out += c;
    }
    return out;
}

} // namespace exchange::readtext

namespace exchange::readtext {

namespace {

struct NamedEntity {
    std::string_view name;
    char32_t code;
};

// HTML's names for U+00A0..U+00FF, in code point order.
constexpr std::string_view kLatin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

constexpr NamedEntity kOtherNames[] = {
    {"amp", '&'},        {"lt", '<'},         {"gt", '>'},         {"quot", '"'},       {"apos", '\''},
    {"ndash", 0x2013},   {"mdash", 0x2014},   {"lsquo", 0x2018},   {"rsquo", 0x2019},   {"sbquo", 0x201A},
    {"ldquo", 0x201C},   {"rdquo", 0x201D},   {"bdquo", 0x201E},   {"hellip", 0x2026},  {"bull", 0x2022},
    {"trade", 0x2122},   {"euro", 0x20AC},    {"dagger", 0x2020},  {"Dagger", 0x2021},  {"permil", 0x2030},
    {"lsaquo", 0x2039},  {"rsaquo", 0x203A},  {"OElig", 0x0152},   {"oelig", 0x0153},   {"Scaron", 0x0160},
    {"scaron", 0x0161},  {"Yuml", 0x0178},    {"Zcaron", 0x017D},  {"zcaron", 0x017E},  {"fnof", 0x0192},
    {"circ", 0x02C6},    {"tilde", 0x02DC},   {"ensp", 0x2002},    {"emsp", 0x2003},    {"thinsp", 0x2009},
    {"frasl", 0x2044},   {"minus", 0x2212},   {"frac13", 0x2153},  {"frac23", 0x2154},  {"deg", 0xB0},
    // HTML5's names of ASCII signs, which some page writers use for every sign of an attribute.
    {"sol", '/'},        {"plus", '+'},       {"colon", ':'},      {"comma", ','},      {"period", '.'},
    {"semi", ';'},       {"equals", '='},     {"num", '#'},        {"excl", '!'},       {"quest", '?'},
    {"lowbar", '_'},     {"hyphen", 0x2010},  {"lpar", '('},       {"rpar", ')'},       {"commat", '@'},
};

// Longest name above plus one.
constexpr std::size_t kMaxEntityName = 8;
constexpr std::size_t kMaxNumericReference = 10;

// Names match by exact case, as "dagger" and "Dagger" are different signs. `code` is left
// untouched when the name is unknown.
bool Lookup(std::string_view name, char32_t& code) {
    for (std::size_t k = 0; k < 96; ++k)
        if (kLatin1Names[k] == name) {
            // The position in the table is the distance from U+00A0: "copy" is at index 9, giving
            // 0xA9.
            code = static_cast<char32_t>(0xA0 + k);
            return true;
        }
    for (const NamedEntity& e : kOtherNames)
        if (e.name == name) {
            code = e.code;
            return true;
        }
    return false;
}

// The reference starting at text[at] == '&': its code point and length, or false. A numeric one
// ends at its last digit, as browsers read it, with or without its ';' (`ld&#x2Bjson`).
bool ParseReference(std::string_view text, std::size_t at, char32_t& code, std::size_t& length) {
    if (at + 1 < text.size() && text[at + 1] == '#') {
        std::size_t i = at + 2;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex) ++i;
        const std::size_t digitsStart = i;
        char32_t value = 0;
        for (; i < text.size() && i - digitsStart < kMaxNumericReference; ++i) {
            const char c = text[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                break;
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
            // Checked after each digit, so the value cannot overflow 32 bits before the next
            // multiplication. A number too large leaves the reference as plain text.
            if (value > 0x10FFFF) return false;
        }
        // "&#;" and "&#x;" have no digits and are no references.
        if (i == digitsStart) return false;
        if (i < text.size() && text[i] == ';') ++i;
        // Counts from the '&' through the ';' if there is one: "&#x2Bjson" stops at the 'j' with
        // length 5 and value 0x2B, a plus sign.
        length = i - at;
        // Pages write Windows-1252's punctuation by its byte value (&#150; for a dash).
        if (value >= 0x80 && value < 0xA0) value = Cp1252CodePoint(static_cast<unsigned char>(value));
        // Zero becomes the replacement character so that no NUL gets into the text. Surrogates are
        // left to AppendUtf8.
        code = value == 0 ? 0xFFFD : value;
        return true;
    }
    // Looked for only as far as the longest name reaches, so a run of bare '&' stays linear.
    const std::size_t found = text.substr(at + 1, kMaxEntityName + 1).find(';');
    if (found == std::string_view::npos || found == 0) return false;
    // `found` is the length of the name; the two more are '&' and ';'. For "&amp;" that is 3 + 2 =
    // 5.
    length = found + 2;
    return Lookup(text.substr(at + 1, found), code);
}

} // namespace

std::string DecodeEntities(std::string_view text) {
    if (text.find('&') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code;
        std::size_t length;
        // `code` and `length` may be read only when ParseReference returns true, since it can fail
        // without setting them.
        if (text[i] == '&' && ParseReference(text, i, code, length)) {
            AppendUtf8(out, code);
            // The loop's own ++i takes the last step. Decoded output is not scanned again, so
            // "&amp;lt;" becomes "&lt;" and not "<".
            i += length - 1;
        } else {
            // A '&' that starts no reference is copied alone and the scan goes on right behind it,
            // so "a&b&amp;" still decodes its second one to give "a&b&".
            out += text[i];
        }
    }
    return out;
}

} // namespace exchange::readtext

namespace exchange::readtext {

void AddRecipe(std::vector<SourceRecipe>& recipes, SourceRecipe recipe, bool followsPrevious) {
    // No recipe of any format fits in fewer bytes than its opening and a title.
    constexpr std::size_t kTinyFragment = 64;
    // The size limit applies to the arriving fragment, not to the entry it joins, which may grow
    // through any number of them. The list must be tested for emptiness before back() is used.
    if (followsPrevious && !recipe.problem.empty() && recipe.verbatim.size() < kTinyFragment && !recipes.empty() &&
        recipes.back().problem == recipe.problem) {
        // Only the source text is carried over; the fragment's other fields are dropped with it.
        // The shared problem is already on the entry.
        recipes.back().verbatim += recipe.verbatim;
        return;
    }
    recipes.push_back(std::move(recipe));
}

} // namespace exchange::readtext
