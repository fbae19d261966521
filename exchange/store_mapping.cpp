// SPDX-License-Identifier: MIT
#include "exchange/store_mapping.h"

#include "exchange/text_encoding.h"
#include "store/limits.h"

namespace exchange {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxTitle = kNameFieldSize - 1;

// The directions with the lines kept from the head before them, as Windows-1252 with CR LF, made in
// one pass: each UTF-8 line is turned into the code page as it is appended. A line feed of the
// UTF-8 text is never part of a longer character, so the lines are the same either way.
std::string DirectionsText(const SourceRecipe& s, std::size_t firstExtraCategory, std::size_t& replaced) {
    std::string out;
    out.reserve(s.directions.size() + s.directions.size() / 16 + 64);
    auto lines = [&](std::string_view text) {
        for (;;) {
            const std::size_t at = text.find('\n');
            AppendAsWindows1252(out, text.substr(0, at), &replaced);
            if (at == std::string_view::npos) break;
            out += kLineEnd;
            text.remove_prefix(at + 1);
        }
    };
    bool head = false;
    if (s.categories.size() > firstExtraCategory) {
        std::string line = "Categories: ";
        for (std::size_t i = 0; i < s.categories.size(); ++i) {
            if (i > 0) line += ", ";
            line += s.categories[i];
        }
        lines(line);
        out += kLineEnd;
        head = true;
    }
    for (const auto& [label, value] : s.extras) {
        lines(label);
        out += ": ";
        lines(value);
        out += kLineEnd;
        head = true;
    }
    if (head && !s.directions.empty()) out += kLineEnd;
    lines(s.directions);
    return out;
}

}  // namespace

MappedRecipe MapRecipe(const SourceRecipe& source, const std::optional<std::string>& category) {
    MappedRecipe m;
    std::size_t replaced = 0;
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
    m.directions = DirectionsText(source, sourceCategory ? 1 : 0, replaced);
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
