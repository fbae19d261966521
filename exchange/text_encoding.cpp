// SPDX-License-Identifier: MIT
#include "exchange/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "store/name_spelling.h"

namespace exchange {
namespace {

// Guesses the encoding of imported bytes, decodes them to UTF-8, and turns UTF-8 into the store's
// Windows-1252. DetectEncoding accepts UTF-8 on its form alone and otherwise lets Score weigh the
// three single-byte code pages against each other. DecodeText then reads bytes through the
// upper-half table HighTable picks, or through DecodeUtf8At. On the way to the store,
// AppendAsWindows1252 looks each character up in a reverse table, then tries Composed for
// combining marks and Replacement for the rest, counting what was lost. The derived tables are
// built once, on first use, and only read afterwards.
constexpr char32_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// Indexed by byte minus 0x80, like the table above. The two agree from 0x80 to 0x9A, where most of
// the accented letters of Western text sit, and first part at 0x9B: the cent sign there, U+00F8
// here. Text using only the shared bytes therefore scores the same under both.
constexpr char32_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
// The upper half of Windows-1252, from the store's own table of the code page.
const std::array<char32_t, 128>& Windows1252High() {
    // A local static is initialized once, even with several threads, and lives to the end of the
    // program, so the pointer HighTable takes from it stays good.
    static const std::array<char32_t, 128> table = [] {
        std::array<char32_t, 128> t{};
        for (unsigned b = 0; b < 128; ++b) t[b] = Windows1252CodePoint(static_cast<unsigned char>(0x80 + b));
        return t;
    }();
    return table;
}
// Base letters of U+0100..U+024F ("?" where there is none).
constexpr std::string_view kLatinExtendedBase =
    "AaAaAaCcCcCcCcDd??EeEeEeEeEeGgGgGgGgHh??IiIiIiIiI???JjKk?LlLlLl?"
    "???NnNnNn???OoOoOo??RrRrRrSsSsSsSsTtTt??UuUuUuUuUuUuWwYyYZzZzZz?"
    "????????????????????????????????Oo?????????????Uu???????????????"
    "?????????????AaIiOoUuUuUuUuUu?AaAa????GgKkOoOo??j???Gg??NnAa????"
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt??Hh??????AaEeOoOoOoOoYy????????????"
    "????????????????"
    ;

// Decodes one well-formed UTF-8 sequence at `at` (no overlong forms, no surrogates, nothing past
// U+10FFFF); returns its length, or 0 when the bytes there are not one.
std::size_t DecodeUtf8At(std::string_view s, std::size_t at, char32_t& code) {
    // `at` must be inside `s`, as this byte is read unchecked. On a return of 0 `code` may hold a
    // half-built value, so callers have to look at the length first.
    const auto lead = static_cast<unsigned char>(s[at]);
    std::size_t n = 0;
    // 0xC0 and 0xC1 could only start overlong forms and 0xF5 and up only values past U+10FFFF.
    // They leave n at 0, as does a continuation byte standing where a lead should be.
    if (lead < 0x80) n = 1;
    else if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
    // A sequence cut off by the end of the text counts as malformed, and this test keeps the loop
    // below from reading past the end.
    if (n == 0 || at + n > s.size()) return 0;
    if (n == 1) {
        code = lead;
        return 1;
    }
    // Keeps the payload bits of the lead: the mask is 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For C3 A9 that gives 3, then 3 << 6 | 0x29 = 0xE9.
    code = lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto next = static_cast<unsigned char>(s[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Smallest code point that needs n bytes, indexed by n. The lead alone does not rule out every
    // overlong form: E0 80 80 passes the tests above, but decodes to 0, below 0x800.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The result has 128 entries, indexed by byte minus 0x80. Whatever is not one of the two DOS pages
// gets the Windows-1252 table, Utf8 and Auto too, so callers deal with those two before they come
// here.
const char32_t* HighTable(Encoding e) {
    switch (e) {
    case Encoding::Cp437: return kCp437High;
    case Encoding::Cp850: return kCp850High;
    default: return Windows1252High().data();
    }
}

// The Windows-1252 byte of each code point it holds, 0 for none (0 itself is never asked for).
const std::array<std::uint8_t, 0x2200>& ReverseWindows1252() {
    // Sized to reach past U+2122, the highest code point of Windows-1252, so one array index
    // replaces a search. Readers must check a code point against the size first.
    static const std::array<std::uint8_t, 0x2200> table = [] {
        std::array<std::uint8_t, 0x2200> t{};
        for (unsigned b = 0; b < 0x80; ++b) t[b] = static_cast<std::uint8_t>(b);
        // Runs after the ASCII half and writes unchecked, so each code point in the upper-half
        // table has to be below 0x2200.
        for (unsigned b = 0; b < 128; ++b) t[Windows1252High()[b]] = static_cast<std::uint8_t>(0x80 + b);
        return t;
    }();
    return table;
}

// --- scoring for "auto" -------------------------------------------------------------------------

enum class Kind { Space, Digit, Lower, Upper, Symbol, Punctuation, Unlikely, Other };

// The accented capitals are one block, U+00C0 to U+00DE, with the multiplication sign U+00D7 in
// the middle of it. The four single values are the capitals Windows-1252 keeps outside that block.
bool IsLatinUpper(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x152 || c == 0x160 ||
           c == 0x178 || c == 0x17D;
}
// The same for small letters, where the division sign U+00F7 is the gap. U+0131, the dotless i, is
// in none of the Windows-1252 positions but is byte 0xD5 of code page 850.
bool IsLatinLower(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) || c == 0x153 || c == 0x161 ||
           c == 0x17E || c == 0x131;
}

// Sorts a decoded character by how likely it is in recipe text. The order matters only in that
// letters and digits are settled before the symbol lists.
Kind KindOf(char32_t c) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0) return Kind::Space;
    if (c >= '0' && c <= '9') return Kind::Digit;
    if (IsLatinLower(c)) return Kind::Lower;
    if (IsLatinUpper(c)) return Kind::Upper;
    switch (c) {
    case 0xBD: case 0xBC: case 0xBE: case 0xB0: case 0xB1: case 0xB2: case 0xB3: case 0xB9: case 0xB5:
    case 0xA2: case 0xA3: case 0xA5: case 0xA7: case 0xD7: case 0xF7: case 0xAB: case 0xBB: case 0xBF:
    case 0xA1: case 0xAA: case 0xBA: case 0xA9: case 0xAE: case 0x20AC: case 0xB7:
        return Kind::Symbol;
    case 0x2018: case 0x2019: case 0x201C: case 0x201D: case 0x201A: case 0x201E: case 0x2013:
    case 0x2014: case 0x2026: case 0x2022: case 0x2122:
        return Kind::Punctuation;
    default: break;
    }
    // What is left of ASCII is ordinary punctuation and control characters, which say nothing
    // either way. Anything left above it, such as box drawing or Greek, speaks against the code
    // page that produced it.
    if (c < 0x80) return Kind::Other;
    return Kind::Unlikely;
}

// Reads a neighbour through the same table as the character being scored, since a neighbour above
// 0x7F is a letter in one code page and a line-drawing piece in another.
char32_t CharAt(std::string_view bytes, std::size_t i, const char32_t* high) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    return b < 0x80 ? char32_t{b} : high[b - 0x80];
}

bool IsLetter(Kind k) { return k == Kind::Lower || k == Kind::Upper; }

// How plausible the bytes look when read as `e`; only comparing scores of the same bytes means
// anything. For "Grandma\x92s", Windows-1252 has an apostrophe between letters, +2, while both DOS
// pages have a capital U+00C6 after a small letter, -2.
long Score(std::string_view bytes, Encoding e) {
    const char32_t* high = HighTable(e);
    long score = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // ASCII reads the same in all three code pages, so it counts only as a neighbour.
        if (b < 0x80) continue;
        const char32_t c = high[b - 0x80];
        const Kind k = KindOf(c);
        // The start and the end of the text count as spaces, so a symbol that opens the text
        // scores like one after a space.
        const Kind before = i > 0 ? KindOf(CharAt(bytes, i - 1, high)) : Kind::Space;
        const Kind after = i + 1 < bytes.size() ? KindOf(CharAt(bytes, i + 1, high)) : Kind::Space;
        switch (k) {
        case Kind::Lower:
        case Kind::Upper:
            // Tested before the letter bonus, as a capital right after a small letter would
            // otherwise earn it. A letter with no letter on either side scores nothing.
            if (k == Kind::Upper && before == Kind::Lower) score -= 2;  // "GrandmaÆs"
            else if (IsLetter(before) || IsLetter(after)) score += 2;
            break;
        case Kind::Symbol:
            // Fractions, degree signs and the like usually follow a number or a space, as in
            // "1\xBD" or "350\xB0"; elsewhere they are still plausible, but less so.
            score += (before == Kind::Digit || before == Kind::Space) ? 2 : 1;
            break;
        case Kind::Punctuation:
            // Quotes, dashes and bullets belong at the edge of a word. Inside one they are more
            // likely an accented letter of another code page: "saut\x82ed" costs Windows-1252 a
            // point and earns both DOS pages two.
            if (c == 0x2019 && IsLetter(before) && IsLetter(after)) score += 2;  // an apostrophe
            else if (IsLetter(before) && IsLetter(after)) score -= 1;
            else score += 1;
            break;
        case Kind::Unlikely: score -= 2; break;
        default: break;
        }
    }
    return score;
}

// Characters that can go without changing the wording: zero-width characters, variation selectors,
// pictographs, tags and the keycap mark.
bool IsEmojiOrInvisible(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF) || (c >= 0x1F000 && c <= 0x1FAFF) ||
           (c >= 0xE0000 && c <= 0xE007F) || c == 0x20E3;
}

// The replacement text for a character Windows-1252 lacks.
std::string_view Replacement(char32_t c) {
    // Returns Windows-1252 bytes, not UTF-8. The views point at literals or at the base letter
    // table, so they stay valid after the call.
    switch (c) {
    case 0x2153: return "1/3";
    case 0x2154: return "2/3";
    case 0x2155: return "1/5";
    case 0x2156: return "2/5";
    case 0x2157: return "3/5";
    case 0x2158: return "4/5";
    case 0x2159: return "1/6";
    case 0x215A: return "5/6";
    case 0x2150: return "1/7";
    case 0x2151: return "1/9";
    case 0x2152: return "1/10";
    case 0x215B: return "1/8";
    case 0x215C: return "3/8";
    case 0x215D: return "5/8";
    case 0x215E: return "7/8";
    case 0x2044: case 0x2215: return "/";
    case 0x2010: case 0x2011: case 0x2012: case 0x2015: case 0x2212: case 0x2043: return "-";
    case 0x201B: case 0x2032: case 0x2035: return "'";
    case 0x201F: case 0x2033: case 0x2036: return "\"";
    case 0x2002: case 0x2003: case 0x2004: case 0x2005: case 0x2006: case 0x2007: case 0x2008:
    case 0x2009: case 0x200A: case 0x202F: case 0x205F: case 0x3000: return " ";
    case 0x2248: case 0x223C: return "~";
    case 0x2264: return "<=";
    case 0x2265: return ">=";
    case 0x2260: return "!=";
    case 0x2192: return "->";
    case 0x2190: return "<-";
    // The literal is split because a hex escape takes every hex digit that follows: written as
    // one, the C, or the F below, would become part of the number.
    case 0x2103: return "\xB0" "C";
    case 0x2109: return "\xB0" "F";
    case 0x2070: return "0";
    case 0x2074: return "4";
    case 0x2075: return "5";
    case 0x2076: return "6";
    case 0x2077: return "7";
    case 0x2078: return "8";
    case 0x2079: return "9";
    case 0x2080: return "0";
    case 0x2081: return "1";
    case 0x2082: return "2";
    case 0x2083: return "3";
    case 0x2022: return "\x95";
    case 0x2027: case 0x22C5: case 0x2219: return "\xB7";
    // From here to U+0167 are letters whose entry in the base letter table is "?", so they have to
    // be answered before it is asked.
    case 0x0110: return "D";
    case 0x0111: return "d";
    case 0x0126: return "H";
    case 0x0127: return "h";
    case 0x0131: return "i";
    case 0x0141: return "L";
    case 0x0142: return "l";
    case 0x0166: return "T";
    case 0x0167: return "t";
    default: break;
    }
    // Dropped from the text but still counted by the caller. A heart written as U+2764 U+FE0F
    // leaves nothing behind and counts as two.
    if (IsEmojiOrInvisible(c)) return "";
    if (c >= 0x100 && c < 0x250) {
        const std::size_t at = c - 0x100;
        // The table needs an entry for each of the 336 code points from U+0100 to U+024F. U+0151
        // is at 0x51, which holds "o".
        if (kLatinExtendedBase[at] != '?') return kLatinExtendedBase.substr(at, 1);
    }
    return "?";
}

// Where the run of ASCII bytes starting at `at` ends, eight bytes at a time.
std::size_t AsciiRunEnd(std::string_view bytes, std::size_t at) {
    while (at + 8 <= bytes.size()) {
        std::uint64_t word;
        // Copying the bytes makes the load valid at any address. The mask picks the top bit of
        // each byte, so byte order does not matter; when a bit is set, the byte loop below finds
        // exactly where.
        std::memcpy(&word, bytes.data() + at, 8);
        if (word & 0x8080808080808080ull) break;
        at += 8;
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
    return at;
}

// The letter of the code page that `base` with the combining mark makes (text written in
// decomposed form: "e" then U+0301), or 0 when the code page has none.
unsigned char Composed(unsigned char base, char32_t mark) {
    // `bases` and `letters` run in parallel: the letter at one position of `bases` becomes the
    // byte at the same position of `letters`, so both must keep the same length and order.
    struct Marked {
        char32_t mark;
        std::string_view bases, letters;
    };
    static constexpr Marked kMarks[] = {
        {0x0300, "AEIOUaeiou", "\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},
        {0x0301, "AEIOUYaeiouy", "\xC1\xC9\xCD\xD3\xDA\xDD\xE1\xE9\xED\xF3\xFA\xFD"},
        {0x0302, "AEIOUaeiou", "\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},
        {0x0303, "ANOano", "\xC3\xD1\xD5\xE3\xF1\xF5"},
        {0x0308, "AEIOUYaeiouy", "\xC4\xCB\xCF\xD6\xDC\x9F\xE4\xEB\xEF\xF6\xFC\xFF"},
        {0x030A, "Aa", "\xC5\xE5"},
        {0x030C, "SZsz", "\x8A\x8E\x9A\x9E"},
        {0x0327, "Cc", "\xC7\xE7"},
    };
    for (const Marked& m : kMarks)
        if (m.mark == mark) {
            // For "e" and U+0301 the position is 7, and letters[7] is 0xE9. A base that already
            // carries an accent is in no list, so a second mark on it gives 0.
            const std::size_t at = m.bases.find(static_cast<char>(base));
            return at == std::string_view::npos ? 0 : static_cast<unsigned char>(m.letters[at]);
        }
    return 0;
}

}  // namespace

// Writes the shortest form, with the sequence length in the lead byte and six bits in each byte
// after it: U+00E9 gives C3 A9, U+20AC gives E2 82 AC. Surrogates and values past U+10FFFF are not
// checked for here, so `code` must be a real character.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Case is folded for ASCII only, independent of the locale. Otherwise the match is exact: "UTF-8"
// is accepted, while "utf8" or a name with a space around it gives nullopt.
std::optional<Encoding> ParseEncodingName(std::string_view name) {
    std::string folded;
    for (char c : name) folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    if (folded == "auto") return Encoding::Auto;
    if (folded == "cp437") return Encoding::Cp437;
    if (folded == "cp850") return Encoding::Cp850;
    if (folded == "windows-1252") return Encoding::Windows1252;
    if (folded == "utf-8") return Encoding::Utf8;
    return std::nullopt;
}

// Gives the spellings ParseEncodingName accepts, so a name written out can be read back; the two
// lists have to change together.
const char* EncodingName(Encoding e) {
    switch (e) {
    case Encoding::Auto: return "auto";
    case Encoding::Cp437: return "cp437";
    case Encoding::Cp850: return "cp850";
    case Encoding::Windows1252: return "windows-1252";
    case Encoding::Utf8: return "utf-8";
    }
    return "auto";
}

// Empty text is valid, and so is plain ASCII. One malformed sequence anywhere settles it.
bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        const std::size_t n = DecodeUtf8At(bytes, i, code);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Never answers Auto. A byte order mark decides at once, without a look at whether the rest is
// well-formed.
Encoding DetectEncoding(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) return Encoding::Utf8;
    // Plain ASCII first, eight bytes at a time: most files are, and they need nothing else.
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
    // Also the answer for empty input. For pure ASCII the choice makes no difference to the
    // decoded text.
    if (at == bytes.size()) return Encoding::Windows1252;
    bool multiByte = false, valid = true, c1 = false, high = false;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        const std::size_t n = DecodeUtf8At(bytes, i, code);
        if (n == 0) {
            valid = false;
            break;
        }
        multiByte = multiByte || n > 1;
        // U+0080 to U+009F are control characters that real text hardly holds, whereas a code page
        // can produce their bytes, C2 80 to C2 9F, by chance. Meeting one sends the text to the
        // scoring although it is valid UTF-8.
        c1 = c1 || (code >= 0x80 && code <= 0x9F);
        i += n;
    }
    if (valid && multiByte && !c1) return Encoding::Utf8;
    for (char c : bytes) high = high || static_cast<unsigned char>(c) >= 0x80;
    if (!high) return Encoding::Windows1252;
    const long windows = Score(bytes, Encoding::Windows1252);
    const long cp437 = Score(bytes, Encoding::Cp437);
    const long cp850 = Score(bytes, Encoding::Cp850);
    // Ties go to Windows-1252 first, then to code page 437. "caf\x82" at the end of a word scores
    // 1 for Windows-1252 and 2 for both DOS pages, so it is taken as 437; the shared byte reads
    // the same in either.
    if (windows >= cp437 && windows >= cp850) return Encoding::Windows1252;
    return cp437 >= cp850 ? Encoding::Cp437 : Encoding::Cp850;
}

std::string Windows1252ToUtf8(std::string_view bytes) { return DecodeText(bytes, Encoding::Windows1252); }

std::string DecodeText(std::string_view bytes, Encoding from) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    // Auto is not detected here, but read as UTF-8 with a fallback for single bytes; a caller that
    // wants the guess calls DetectEncoding first.
    if (from == Encoding::Utf8 || from == Encoding::Auto) {
        // Only a mark at the very start is dropped. A later one is an ordinary character and is
        // copied through.
        if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
        for (std::size_t i = 0; i < bytes.size();) {
            if (static_cast<unsigned char>(bytes[i]) < 0x80) {
                const std::size_t end = AsciiRunEnd(bytes, i);
                out.append(bytes.substr(i, end - i));
                i = end;
                continue;
            }
            char32_t code = 0;
            const std::size_t n = DecodeUtf8At(bytes, i, code);
            if (n == 0) {
                const auto b = static_cast<unsigned char>(bytes[i]);
                // A byte that starts no valid sequence is read as Windows-1252, and only that byte
                // is consumed, so decoding picks up again at the next one. "caf\xE9 " in otherwise
                // UTF-8 text still gets its accented letter, and the output stays well-formed.
                AppendUtf8(out, Windows1252CodePoint(b));
                ++i;
                continue;
            }
            out.append(bytes.substr(i, n));
            i += n;
        }
        return out;
    }
    const char32_t* high = HighTable(from);
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t end = AsciiRunEnd(bytes, i);
        out.append(bytes.substr(i, end - i));
        // Each round takes a run of ASCII, maybe empty, and the one high byte that ended it. When
        // the run reaches the end of the text there is no such byte, and `i` then steps one past
        // the size, which ends the loop.
        if (end < bytes.size()) AppendUtf8(out, high[static_cast<unsigned char>(bytes[end]) - 0x80]);
        i = end + 1;
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view utf8, std::size_t* replaced) {
    std::string out;
    // Enough in nearly every case, as most characters take no more bytes in the code page than in
    // UTF-8.
    out.reserve(utf8.size());
    AppendAsWindows1252(out, utf8, replaced);
    return out;
}

// Adds to `out` and to `*replaced` without resetting either, so one counter can run through many
// calls; `replaced` may be null. The count is of characters, not of bytes written: a fraction that
// becomes "1/3" counts once. `utf8` must not point into `out`, which may move as it grows.
void AppendAsWindows1252(std::string& out, std::string_view utf8, std::size_t* replaced) {
    std::size_t count = 0;
    const auto& reverse = ReverseWindows1252();
    for (std::size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            // A run of ASCII goes across as it is.
            const std::size_t end = AsciiRunEnd(utf8, i);
            out.append(utf8.substr(i, end - i));
            i = end;
            continue;
        }
        char32_t code = 0;
        const std::size_t n = DecodeUtf8At(utf8, i, code);
        if (n == 0) {
            // One "?" for each bad byte, then on from the next, so a broken sequence costs only
            // its own bytes.
            out.push_back('?');
            ++count;
            ++i;
            continue;
        }
        i += n;
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code == kTextLineFeed) {
            // This character and the next are not ASCII, so code that splits the text at '\n'
            // beforehand does not see them. They become a bare line feed or carriage return here
            // and are not counted as replaced.
            out.push_back('\n');
        } else if (code == kTextCarriageReturn) {
            out.push_back('\r');
        } else if (code < reverse.size() && reverse[code] != 0) {
            // Comes before the mark and replacement steps, so whatever the code page holds goes
            // across unchanged and uncounted.
            out.push_back(static_cast<char>(reverse[code]));
        } else if (code >= 0x0300 && code <= 0x036F) {
            // A combining mark: one letter with the one before it where the code page has it, else
            // the plain letter.
            const unsigned char letter = out.empty() ? 0 : Composed(static_cast<unsigned char>(out.back()), code);
            // The letter already written is changed in place and nothing counts as lost. `out` may
            // hold text from before this call, so a mark that opens `utf8` joins the letter that
            // ended it. Where no letter fits, the mark is dropped and counted.
            if (letter) out.back() = static_cast<char>(letter);
            else ++count;
        } else {
            out.append(Replacement(code));
            ++count;
        }
    }
    if (replaced) *replaced += count;
}

} // namespace exchange
