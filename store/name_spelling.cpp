// SPDX-License-Identifier: MIT
#include "store/name_spelling.h"

#include <cstdint>

namespace {

// Unicode code points of the Windows-1252 bytes 0x80..0x9f; 0xa0..0xff are Latin-1 and map to themselves.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};


// The Windows-1252 byte of a code point; -1 when there is none.
int ByteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xa0 && cp <= 0xff)) return static_cast<int>(cp);
    // A code point in 0x80..0x9f has a byte only if the table holds it: 0x81 maps to itself, while
    // 0x80 ends at -1 because byte 0x80 stands for 0x20AC.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp) return 0x80 + i;
    return -1;
}

// Three bytes are the longest form needed, since the code points come from Windows1252CodePoint,
// whose largest is 0x2122. Byte 0x80 becomes 0x20AC and is written as E2 82 AC.
void PutUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// Decodes the code point at `i` and moves `i` behind it; false on a malformed sequence.
bool NextCodePoint(const std::string& s, std::size_t& i, char32_t& cp) {
    const auto lead = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t min;
    if (lead < 0x80) { cp = lead; ++i; return true; }
    if ((lead & 0xe0) == 0xc0) { extra = 1; cp = lead & 0x1f; min = 0x80; }
    else if ((lead & 0xf0) == 0xe0) { extra = 2; cp = lead & 0x0f; min = 0x800; }
    else if ((lead & 0xf8) == 0xf0) { extra = 3; cp = lead & 0x07; min = 0x10000; }
    else return false;
    // This index is the sequence's last byte, so a sequence cut off by the end of the string is
    // refused before the loop reads past it.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((next & 0xc0) != 0x80) return false;
        cp = (cp << 6) | (next & 0x3f);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), values beyond
    // Unicode's range and surrogates.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    // The index moves only on success; after a failure it still points at the lead byte.
    i += static_cast<std::size_t>(extra) + 1;
    return true;
}

}  // namespace

char32_t Windows1252CodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9f) return kHighControls[byte - 0x80];
    return byte;
}

bool HasNonAscii(const std::string& name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

bool IsValidUtf8(const std::string& bytes) {
    std::size_t i = 0;
    char32_t cp;
    while (i < bytes.size())
        if (!NextCodePoint(bytes, i, cp)) return false;
    return true;
}

// Takes every byte as Windows-1252 without checking, so a name already in UTF-8 would be encoded a
// second time.
std::string Utf8Spelling(const std::string& name) {
    std::string out;
    out.reserve(name.size() * 2);
    for (char c : name) PutUtf8(out, Windows1252CodePoint(static_cast<unsigned char>(c)));
    return out;
}

// All or nothing: one malformed sequence or one character without a Windows-1252 byte makes the
// whole result empty.
std::string Cp1252Spelling(const std::string& utf8) {
    std::string out;
    std::size_t i = 0;
    char32_t cp;
    while (i < utf8.size()) {
        if (!NextCodePoint(utf8, i, cp)) return std::string();
        const int byte = ByteOf(cp);
        if (byte < 0) return std::string();
        out += static_cast<char>(byte);
    }
    return out;
}

// Bytes from 0x80 up stay as they are, so accented letters keep their case and UTF-8 sequences
// stay intact.
std::string FoldedName(const std::string& name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string FoldedRecordSpelling(const std::string& onDisk) {
    if (!HasNonAscii(onDisk)) return FoldedName(onDisk);
    const std::string bytes = Cp1252Spelling(onDisk);
    // The name has a non-ASCII byte here, so an empty conversion can only mean failure; its own
    // bytes are folded instead.
    return FoldedName(bytes.empty() ? onDisk : bytes);
}

// Only the part after the last slash is respelled; the directory keeps its bytes.
std::string WithUtf8FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = path.substr(start);
    if (!HasNonAscii(name)) return path;
    return path.substr(0, start) + Utf8Spelling(name);
}
