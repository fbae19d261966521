// SPDX-License-Identifier: MIT
#include "exchange/recipe_text_blocks.h"

#include <algorithm>

#include "exchange/text_encoding.h"
#include "store/limits.h"

namespace exchange {
namespace {

constexpr std::string_view kBlankLine = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";

// The text of a block starting at `at`: up to a NUL, as a C string read there would end.
std::string_view BlockText(std::string_view text, std::size_t at, std::size_t size) {
    if (at >= text.size()) return {};
    std::string_view bytes = text.substr(at, size);
    return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

std::string FitWholeLines(std::string_view text, std::size_t limit, std::size_t& leftOut) {
    leftOut = 0;
    if (text.size() <= limit) return std::string(text);
    std::size_t keep = limit;
    const std::size_t lineEnd = text.substr(0, limit).rfind(kLineEnd);
    if (lineEnd != std::string_view::npos) keep = lineEnd + kLineEnd.size();
    leftOut = text.size() - keep;
    return std::string(text.substr(0, keep));
}

std::string WithCrLf(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 16);
    for (char c : s) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

std::string Utf8RecipeTextAsProgramText(std::string_view utf8, bool cut, std::size_t* replaced) {
    if (cut) {
        // A lead byte near the end whose character needs more bytes than are left.
        for (std::size_t back = 1; back <= 3 && back <= utf8.size(); ++back) {
            const unsigned char c = static_cast<unsigned char>(utf8[utf8.size() - back]);
            if ((c & 0xC0) == 0x80) continue;
            const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (need > back) utf8.remove_suffix(back);
            break;
        }
    }
    return WithCrLf(Utf8ToWindows1252(utf8, replaced));
}

RecipeTextBlocks SplitRecipeText(std::string_view text) {
    RecipeTextBlocks blocks;
    // Where the next block starts: behind a block's blank line, or behind all the bytes it read.
    std::size_t next = 0;

    const std::string_view title = BlockText(text, next, kTitleBlockBytes);
    std::size_t blank = title.find(kBlankLine);
    if (blank != std::string_view::npos) {
        blocks.Title = std::string(title.substr(0, blank));
        next = blank + kBlankLine.size();
    } else {
        next += std::min(kTitleBlockBytes, text.size());
    }

    // The ingredients run to their blank line wherever it is, so that ingredients longer than their
    // field do not run over into the directions; the field takes their whole lines that fit.
    const std::string_view ingredients = BlockText(text, next, std::string_view::npos);
    blank = ingredients.find(kBlankLine);
    if (blank != std::string_view::npos) {
        // The ingredients keep the line end of their last line.
        const std::size_t length = blank + kLineEnd.size();
        blocks.Ingredients = FitWholeLines(ingredients.substr(0, length), kMaxIngredientsLen, blocks.IngredientsLeftOut);
        next += length + kLineEnd.size();
    } else {
        next += std::min(kIngredientsBufferSize, text.size() > next ? text.size() - next : 0);
    }

    std::string_view directions = BlockText(text, next, std::string_view::npos);
    blank = directions.find(kBlankLine);
    if (blank != std::string_view::npos) {
        if (blank > 0 && directions[blank - 1] == '\r') --blank;
        directions = directions.substr(0, blank);
    }
    blocks.Directions = FitWholeLines(directions, kMaxDirectionsLen, blocks.DirectionsLeftOut);
    return blocks;
}

}  // namespace exchange
