// SPDX-License-Identifier: MIT
#include "editing/recipe_text_file.h"

#include <QChar>
#include <QString>
#include <vector>

#include "platform/ansi.h"
#include "store/file_layer.h"

namespace {

constexpr std::string_view kBlankLine = "\r\n\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kUnrepresentable = '?';
// The blocks never look past this much program text; a UTF-8 character of up to four bytes gives one
// byte of it, and a byte-order mark may come first.
constexpr std::size_t kProgramTextNeeded = kTitleBlockBytes + kIngredientsBlockBytes + kDirectionsBlockBytes;
constexpr std::size_t kRawBytesNeeded = kByteOrderMark.size() + 4 * kProgramTextNeeded;

// Length of the UTF-8 sequence that starts with `lead`, 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes one well-formed sequence (no overlong forms, no surrogates, nothing past U+10FFFF); returns
// its length, 0 when it is malformed, or npos when the bytes end inside it.
std::size_t DecodeUtf8(std::string_view s, std::size_t at, char32_t& code) {
    const auto lead = static_cast<unsigned char>(s[at]);
    const std::size_t n = SequenceLength(lead);
    if (n == 0) return 0;
    if (n == 1) {
        code = lead;
        return 1;
    }
    code = lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if (at + k >= s.size()) return std::string_view::npos;
        const auto next = static_cast<unsigned char>(s[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

// UTF-8 that is not plain ASCII: well-formed throughout, with at least one multi-byte character.
bool LooksLikeUtf8(std::string_view s, bool cut) {
    bool multiByte = false;
    for (std::size_t i = 0; i < s.size();) {
        char32_t code = 0;
        const std::size_t n = DecodeUtf8(s, i, code);
        if (n == std::string_view::npos) return cut;
        if (n == 0) return false;
        multiByte = multiByte || n > 1;
        i += n;
    }
    return multiByte;
}

// UTF-8 to Windows-1252; each character the code page cannot hold becomes one '?'.
std::string Utf8ToAnsi(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t code = 0;
        const std::size_t n = DecodeUtf8(s, i, code);
        if (n == std::string_view::npos) break;  // a character cut off where reading stopped
        if (n == 0) {
            // A stray byte in a file that announced UTF-8.
            out.push_back(kUnrepresentable);
            ++i;
            continue;
        }
        i += n;
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code <= 0xFFFF && ansi::IsRepresentable(QChar(static_cast<char16_t>(code)))) {
            out += ansi::FromQString(QString(QChar(static_cast<char16_t>(code))));
        } else {
            out.push_back(kUnrepresentable);
        }
    }
    return out;
}

// LF alone becomes CR LF; CR LF and a lone CR stay as they are.
std::string WithCrLf(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 16);
    for (char c : s) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// One read of the old loader: up to `size` bytes from `at`; `got` is how many there were. The block's
// text ends at a NUL, as a C string in the read buffer would.
std::string_view ReadBlock(std::string_view text, std::size_t at, std::size_t size, std::size_t& got) {
    if (at >= text.size()) {
        got = 0;
        return {};
    }
    std::string_view bytes = text.substr(at, size);
    got = bytes.size();
    return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

std::string ToProgramText(std::string_view raw, bool cut) {
    if (raw.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        return WithCrLf(Utf8ToAnsi(raw.substr(kByteOrderMark.size())));
    if (LooksLikeUtf8(raw, cut)) return WithCrLf(Utf8ToAnsi(raw));
    return WithCrLf(raw);
}

RecipeTextBlocks SplitRecipeText(std::string_view text) {
    RecipeTextBlocks blocks;
    // Where the next block starts: behind a block's blank line, or behind all the bytes it read.
    std::size_t next = 0;
    std::size_t got = 0;

    std::string_view title = ReadBlock(text, next, kTitleBlockBytes, got);
    std::size_t blank = title.find(kBlankLine);
    if (blank != std::string_view::npos) {
        blocks.Title = std::string(title.substr(0, blank));
        next = blank + kBlankLine.size();
    } else {
        next += got;
    }

    std::string_view ingredients = ReadBlock(text, next, kIngredientsBlockBytes, got);
    blank = ingredients.find(kBlankLine);
    if (blank != std::string_view::npos) {
        // The ingredients keep the line end of their last line.
        const std::size_t length = blank + 2;
        blocks.Ingredients = std::string(ingredients.substr(0, length));
        next += length + 2;
    } else {
        next += got;
    }

    std::string_view directions = ReadBlock(text, next, kDirectionsBlockBytes, got);
    blank = directions.find(kBlankLine);
    if (blank != std::string_view::npos) {
        if (blank > 0 && directions[blank - 1] == '\r') --blank;
        directions = directions.substr(0, blank);
    }
    blocks.Directions = std::string(directions);
    return blocks;
}

std::optional<RecipeTextBlocks> ReadRecipeTextFile(const std::string& hostPath) {
    auto file = StoreFile::Open(hostPath, OpenMode::Read);
    if (!file) return std::nullopt;
    std::vector<char> raw(kRawBytesNeeded + 1);
    const std::size_t got = file->Read(raw.data(), raw.size());
    file->Close();
    const bool cut = got > kRawBytesNeeded;
    const std::string text = ToProgramText(std::string_view(raw.data(), cut ? kRawBytesNeeded : got), cut);
    return SplitRecipeText(text);
}
