// SPDX-License-Identifier: MIT
#include "exchange/store_mapping.h"

#include "exchange/text_encoding.h"
#include "store/limits.h"

namespace exchange {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxTitle = kNameFieldSize - 1;

std::string DirectionsText(const SourceRecipe& s, std::size_t firstExtraCategory) {
    std::string lines;
    if (s.categories.size() > firstExtraCategory) {
        lines += "Categories: ";
        for (std::size_t i = 0; i < s.categories.size(); ++i) {
            if (i > 0) lines += ", ";
            lines += s.categories[i];
        }
        lines += '\n';
    }
    for (const auto& [label, value] : s.extras) lines += label + ": " + value + '\n';
    if (!lines.empty() && !s.directions.empty()) lines += '\n';
    lines += s.directions;
    std::string out;
    out.reserve(lines.size() + lines.size() / 16);
    std::string_view rest = lines;
    for (;;) {
        const std::size_t at = rest.find('\n');
        out.append(rest.substr(0, at));
        if (at == std::string_view::npos) break;
        out += kLineEnd;
        rest.remove_prefix(at + 1);
    }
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
    std::string ingredients;
    for (std::size_t i = 0; i < source.ingredients.size(); ++i) {
        if (i > 0) ingredients += kLineEnd;
        ingredients += source.ingredients[i];
    }
    m.ingredients = Utf8ToWindows1252(ingredients, &replaced);
    m.directions = Utf8ToWindows1252(DirectionsText(source, sourceCategory ? 1 : 0), &replaced);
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
