// SPDX-License-Identifier: MIT
#include "exchange/recipe_text_reader.h"

#include <string>

#include "exchange/recipe_text_blocks.h"
#include "exchange/text_encoding.h"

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
    // Split as "Load Recipe From Text File" splits it, so that both store the same bytes.
    const RecipeTextBlocks blocks = SplitRecipeText(Utf8RecipeTextAsProgramText(decode(bytes), false, &r.replaced));
    if (blocks.Title) r.title = Windows1252ToUtf8(*blocks.Title);
    // Nothing is cut on the way in: a block longer than its field is the recipe's problem.
    if (!blocks.Title || blocks.Title->empty()) r.problem = "no title followed by a blank line in the first 256 bytes";
    else if (!blocks.Ingredients || blocks.Ingredients->empty()) r.problem = "no ingredients followed by a blank line";
    else if (blocks.IngredientsLeftOut > 0) r.problem = "ingredients over 2047 bytes";
    else if (blocks.DirectionsLeftOut > 0) r.problem = "directions over 4095 bytes";
    else if (blocks.Directions.empty()) r.problem = "no directions after the ingredients' blank line";
    if (!r.problem.empty()) return {r};
    // The mapping puts CR LF between the lines: the ingredients' own last CR LF is an empty last
    // line. A lone CR is a line break too, as the editor's fields show and store it.
    auto lines = [](std::string_view text, auto&& line) {
        for (;;) {
            const std::size_t end = text.find('\r');
            line(Windows1252ToUtf8(text.substr(0, end)), end == std::string_view::npos);
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
        }
    };
    lines(*blocks.Ingredients, [&](std::string line, bool) { r.ingredients.push_back(std::move(line)); });
    lines(blocks.Directions, [&](std::string line, bool last) {
        r.directions += line;
        if (!last) r.directions += '\n';
    });
    return {r};
}

} // namespace exchange
