// SPDX-License-Identifier: MIT
#include "exchange/store_mapping.h"

#include <algorithm>
#include <vector>

#include "exchange/text_encoding.h"
#include "store/limits.h"

namespace exchange {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxTitle = kNameFieldSize - 1;

// UTF-8 text with '\n' between lines as Windows-1252 with CR LF, appended to `out`: each line is
// turned into the code page as it is appended. A line feed of the UTF-8 text is never part of a
// longer character, so the lines are the same either way.
void AppendLines(std::string& out, std::string_view text, std::size_t& replaced) {
    for (;;) {
        const std::size_t at = text.find('\n');
        AppendAsWindows1252(out, text.substr(0, at), &replaced);
        if (at == std::string_view::npos) break;
        out += kLineEnd;
        text.remove_prefix(at + 1);
    }
}

// A line of the head before the directions ("Label: value", maybe of several lines), in the code
// page, with its CR LF.
struct HeadLine {
    std::string text;
    std::size_t replaced = 0;
};

// A head line cut to `size` bytes, "..." included, at a space where one is near the end, never
// inside a line end; it keeps its CR LF.
void Shorten(std::string& line, std::size_t size) {
    constexpr std::string_view kMore = "...";
    std::size_t keep = size - kLineEnd.size() - kMore.size();
    const std::size_t space = line.rfind(' ', keep);
    if (space != std::string::npos && keep - space < 16) keep = space;
    line.resize(keep);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\n')) line.pop_back();
    line += kMore;
    line += kLineEnd;
}

// The head lines that fit `budget` bytes together: all of them when they do; else the longest
// are shortened to one length, as long as that leaves each of them something to say, and the
// longest left out when it would not.
void FitHead(std::vector<HeadLine>& head, std::size_t budget, std::size_t& shortened, std::size_t& leftOut) {
    // Label, ": ", a few words, "..." and the line end.
    constexpr std::size_t kShortest = 40;
    for (;;) {
        std::size_t total = 0;
        for (const HeadLine& l : head) total += l.text.size();
        if (total <= budget) return;
        // The longest length every line may keep: lines shorter than it stay whole.
        std::vector<std::size_t> sizes;
        for (const HeadLine& l : head) sizes.push_back(l.text.size());
        std::sort(sizes.begin(), sizes.end());
        std::size_t cap = 0, below = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const std::size_t rest = sizes.size() - i;
            if (below + sizes[i] * rest > budget) {
                cap = (budget - below) / rest;
                break;
            }
            below += sizes[i];
        }
        if (cap >= kShortest) {
            for (HeadLine& l : head)
                if (l.text.size() > cap) {
                    Shorten(l.text, cap);
                    ++shortened;
                }
            return;
        }
        const auto longest = std::max_element(head.begin(), head.end(), [](const HeadLine& a, const HeadLine& b) {
            return a.text.size() < b.text.size();
        });
        head.erase(longest);
        ++leftOut;
    }
}

// The head lines, each in the code page with its CR LF (the other categories, then every extra):
// appended to `out`, or, with `lines`, each one a line of its own there. `replaced` counts what the
// code page lacks (a line of its own counts its own).
void AppendHead(std::string& out, const SourceRecipe& s, std::size_t firstExtraCategory, std::size_t& replaced,
                std::vector<HeadLine>* lines) {
    auto next = [&](auto&& write) {
        if (!lines) return write(out, replaced);
        lines->emplace_back();
        write(lines->back().text, lines->back().replaced);
    };
    if (s.categories.size() > firstExtraCategory)
        next([&](std::string& to, std::size_t& count) {
            to += "Categories: ";
            for (std::size_t i = 0; i < s.categories.size(); ++i) {
                if (i > 0) to += ", ";
                AppendLines(to, s.categories[i], count);
            }
            to += kLineEnd;
        });
    for (const auto& [label, value] : s.extras)
        next([&](std::string& to, std::size_t& count) {
            AppendLines(to, label, count);
            to += ": ";
            AppendLines(to, value, count);
            to += kLineEnd;
        });
}

// The directions with the lines kept from the head before them, then a blank line. The head gives
// way to the recipe's own directions: it is shortened or left out where both do not fit together.
std::string DirectionsText(const SourceRecipe& s, std::size_t firstExtraCategory, std::size_t& replaced,
                           std::size_t& shortened, std::size_t& leftOut) {
    // One pass for what fits, as nearly every recipe does.
    std::string out;
    out.reserve(s.directions.size() + s.directions.size() / 16 + 64);
    std::size_t headReplaced = 0;
    AppendHead(out, s, firstExtraCategory, headReplaced, nullptr);
    const std::size_t headSize = out.size();
    const std::size_t separator = headSize > 0 && !s.directions.empty() ? kLineEnd.size() : 0;
    if (separator) out += kLineEnd;
    AppendLines(out, s.directions, replaced);
    const std::size_t ownSize = out.size() - headSize - separator;
    // Directions over the limit on their own are the recipe's problem, not the head's.
    if (out.size() <= kMaxDirectionsLen || ownSize > kMaxDirectionsLen || headSize == 0) {
        replaced += headReplaced;
        return out;
    }
    std::string own = out.substr(headSize + separator);
    std::vector<HeadLine> head;
    std::size_t unused = 0;
    AppendHead(out, s, firstExtraCategory, unused, &head);
    if (own.size() + separator <= kMaxDirectionsLen) {
        FitHead(head, kMaxDirectionsLen - own.size() - separator, shortened, leftOut);
    } else {
        // Not even the blank line after the head fits.
        leftOut += head.size();
        head.clear();
    }
    if (head.empty()) return own;
    out.clear();
    for (const HeadLine& l : head) {
        out += l.text;
        replaced += l.replaced;
    }
    if (separator) out += kLineEnd;
    out += own;
    return out;
}

}  // namespace

MappedRecipe MapRecipe(const SourceRecipe& source, const std::optional<std::string>& category) {
    MappedRecipe m;
    std::size_t replaced = source.replaced;
    // With a category of its own given, every category of the source is kept in the text.
    const bool sourceCategory = !category && !source.categories.empty();
    const std::string name = category ? *category : sourceCategory ? source.categories.front() : kDefaultCategory;
    m.category = Utf8ToWindows1252(name, &replaced);
    if (!source.problem.empty()) {
        m.problem = source.problem;
        return m;
    }
    m.title = Utf8ToWindows1252(source.title, &replaced);
    std::size_t size = 0;
    for (const std::string& line : source.ingredients) size += line.size() + kLineEnd.size();
    m.ingredients.reserve(size);
    for (std::size_t i = 0; i < source.ingredients.size(); ++i) {
        if (i > 0) m.ingredients += kLineEnd;
        AppendAsWindows1252(m.ingredients, source.ingredients[i], &replaced);
    }
    m.directions = DirectionsText(source, sourceCategory ? 1 : 0, replaced, m.extrasShortened, m.extrasLeftOut);
    m.replaced = replaced;

    if (m.category.empty()) m.problem = "empty category name";
    else if (m.category.size() > kMaxTitle) m.problem = "category name over 119 characters";
    else if (m.title.empty()) m.problem = "no title";
    else if (m.title.size() > kMaxTitle) m.problem = "title over 119 characters";
    else if (m.ingredients.empty()) m.problem = "no ingredients";
    else if (m.ingredients.size() > kMaxIngredientsLen) m.problem = "ingredients over 2047 bytes";
    else if (m.directions.empty()) m.problem = "no directions";
    else if (m.directions.size() > kMaxDirectionsLen) m.problem = "directions over 4095 bytes";
    else if (m.title.find('\0') != std::string::npos || m.ingredients.find('\0') != std::string::npos ||
             m.directions.find('\0') != std::string::npos || m.category.find('\0') != std::string::npos)
        m.problem = "a NUL byte in the text";
    return m;
}

} // namespace exchange
