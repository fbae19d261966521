// SPDX-License-Identifier: MIT
#include "exchange/recipe_text_reader.h"

#include <string>

namespace exchange {
namespace {

// Splits text into lines and cuts them at blank lines into title, ingredients and directions.
// LooksLikeRecipeText tests that layout on raw bytes, while ReadRecipeText decodes first and
// returns one SourceRecipe, with `problem` set when a part is absent. Both work on views from
// Lines, so the text behind them must outlive the lines.
std::vector<std::string_view> Lines(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = s.find('\n', start);
        if (end == std::string_view::npos) end = s.size();
        std::string_view l = s.substr(start, end - start);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        out.push_back(l);
        start = end + 1;
    }
    return out;
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

std::string_view TrimRight(std::string_view s) {
    const std::size_t end = s.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

}  // namespace

// Stricter than the reader: the title must be on the very first line. "Soup\n\nsalt\n\nBoil"
// passes, as `i` goes from 2 over the ingredients to 3 and over the blank line to 4, below the 5
// lines.
bool LooksLikeRecipeText(std::string_view head) {
    if (head.find('\0') != std::string_view::npos) return false;
    const std::vector<std::string_view> lines = Lines(head);
    if (lines.size() < 3 || IsBlank(lines[0]) || !IsBlank(lines[1]) || IsBlank(lines[2])) return false;
    std::size_t i = 2;
    while (i < lines.size() && !IsBlank(lines[i])) ++i;
    while (i < lines.size() && IsBlank(lines[i])) ++i;
    return i < lines.size();
}

std::vector<SourceRecipe> ReadRecipeText(std::string_view bytes, const TextDecoder& decode) {
    SourceRecipe r;
    r.verbatim = std::string(bytes);
    const std::string text = decode(bytes);
    const std::vector<std::string_view> lines = Lines(text);
    std::size_t i = 0;
    while (i < lines.size() && IsBlank(lines[i])) ++i;
    if (i < lines.size()) r.title = std::string(TrimRight(lines[i++]));
    // A file of blank lines, or of a title alone, ends here too.
    if (i >= lines.size() || !IsBlank(lines[i])) {
        r.problem = "no blank line after the title";
        return {r};
    }
    while (i < lines.size() && IsBlank(lines[i])) ++i;
    while (i < lines.size() && !IsBlank(lines[i])) r.ingredients.emplace_back(TrimRight(lines[i++]));
    while (i < lines.size() && IsBlank(lines[i])) ++i;
    // Trailing blank lines are dropped; those between paragraphs of the directions stay.
    std::size_t last = lines.size();
    while (last > i && IsBlank(lines[last - 1])) --last;
    for (std::size_t k = i; k < last; ++k) {
        if (k > i) r.directions += '\n';
        r.directions += TrimRight(lines[k]);
    }
    if (r.title.empty() || r.ingredients.empty() || r.directions.empty())
        r.problem = "not a recipe text file (title, blank line, ingredients, blank line, directions)";
    return {r};
}

} // namespace exchange
