// SPDX-License-Identifier: MIT
#include "exchange/mastercook_text.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "exchange/reader_text.h"

namespace exchange {

namespace {

using namespace readtext;

// The column where MasterCook puts the second category of a "Categories" line.
constexpr std::size_t kSecondCategoryColumn = 48;
// A label of a head or notes line is short; a colon further on belongs to the text.
constexpr std::size_t kMaxLabelLength = 48;
// A quoted MC6 value runs over a few lines at most; past this it is text, not a value.
constexpr std::size_t kMaxQuotedLines = 64;

bool IsHeaderLine(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.size() < 3 || t.front() != '*' || t.back() != '*') return false;
    return StartsWithNoCase(CollapseSpaces(t.substr(1, t.size() - 2)), "exported from");
}

bool IsTableHeader(std::string_view line) {
    const std::size_t amount = FindNoCase(line, "amount");
    const std::size_t measure = FindNoCase(line, "measure");
    const std::size_t ingredient = FindNoCase(line, "ingredient");
    return amount != std::string_view::npos && measure != std::string_view::npos &&
           ingredient != std::string_view::npos && amount < measure && measure < ingredient;
}

bool IsDashRule(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty()) return false;
    for (const char c : t)
        if (c != '-' && c != ' ') return false;
    return true;
}

// "- - - - - -": the end of the directions.
bool IsSpacedSeparator(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.size() < 5) return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] != (i % 2 == 0 ? '-' : ' ')) return false;
    return true;
}

// A label: a letter first, then the characters MasterCook's labels use.
bool IsLabel(std::string_view label) {
    if (label.empty() || label.size() > kMaxLabelLength) return false;
    const char first = label[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
    for (const char c : label) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == ' ' || c == '.' || c == '(' || c == ')' || c == '/' || c == '\'' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Splits "Label : value"; false when the line is not one.
bool SplitLabelled(std::string_view line, std::string_view& label, std::string_view& value) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    label = Trim(line.substr(0, colon));
    value = Trim(line.substr(colon + 1));
    return IsLabel(label);
}

// Names separated by runs of two or more spaces or by a TAB, which stands for a jump to the next
// column (a single space belongs to a name).
void AddSpacedNames(std::string_view text, std::vector<std::string>& names) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != '\t' &&
               !(IsSpace(text[end]) && (end + 1 >= text.size() || IsSpace(text[end + 1]))))
            ++end;
        const std::string_view name = Trim(text.substr(i, end - i));
        if (!name.empty()) names.emplace_back(name);
        i = end;
    }
}

// The categories of a "Categories" line or of its wrapped continuation, text starting at `from`.
void AddCategories(std::string_view line, std::size_t from, std::vector<std::string>& categories) {
    // A first name of full width leaves one space before the second column: split there first.
    const std::size_t second = ColumnOffset(line, kSecondCategoryColumn);
    if (from + 1 < second && line.size() > second && line[second - 1] == ' ' && line[second] != ' ') {
        AddSpacedNames(line.substr(from, second - from), categories);
        AddSpacedNames(line.substr(second), categories);
    } else {
        AddSpacedNames(line.substr(std::min(from, line.size())), categories);
    }
}

// MasterCook writes 0 and 0:00 for a field left empty.
bool IsEmptyField(std::string_view value) { return value.empty() || value == "0" || value == "0:00"; }

struct TableColumns {
    std::size_t measure = 10;     // first column of the measure
    std::size_t ingredient = 24;  // first column of the ingredient
};

// The columns as the rule line under the table head draws them.
TableColumns ColumnsFromRule(std::string_view rule) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < rule.size(); ++i)
        if (rule[i] == '-' && (i == 0 || rule[i - 1] == ' ')) starts.push_back(i);
    TableColumns columns;
    if (starts.size() >= 3 && starts[1] < starts[2]) {
        columns.measure = starts[1];
        columns.ingredient = starts[2];
    }
    return columns;
}

bool CutsAWord(std::string_view row, std::size_t column) {
    return column > 0 && row.size() > column && row[column - 1] != ' ' && row[column] != ' ';
}

std::string IngredientLine(std::string_view row, const TableColumns& columns) {
    const std::size_t measure = ColumnOffset(row, columns.measure);
    const std::size_t ingredient = ColumnOffset(row, columns.ingredient);
    // A row typed without the exact columns is kept as it stands rather than cut mid-word.
    if (CutsAWord(row, measure) || CutsAWord(row, ingredient) || columns.measure >= columns.ingredient)
        return CollapseSpaces(row);
    std::string line;
    for (const std::string_view part : {Trim(row.substr(0, measure)), Trim(row.substr(measure, ingredient - measure)),
                                        Trim(row.substr(ingredient))}) {
        if (part.empty()) continue;
        if (!line.empty()) line += ' ';
        line += part;
    }
    return line;
}

// An MC6 value: `Label:` alone on its line, the value on the next ones in double quotes. Returns the
// number of lines taken, 0 when lines[at] does not start one.
std::size_t QuotedExtra(const std::vector<std::string_view>& lines, std::size_t at, SourceRecipe& recipe) {
    const std::string_view head = Trim(lines[at]);
    if (head.size() < 2 || head.back() != ':' || !IsLabel(Trim(head.substr(0, head.size() - 1)))) return 0;
    if (at + 1 >= lines.size()) return 0;
    const std::string_view first = Trim(lines[at + 1]);
    if (first.empty() || first.front() != '"') return 0;
    std::string value;
    for (std::size_t k = at + 1; k < lines.size() && k - at <= kMaxQuotedLines; ++k) {
        std::string_view part = Trim(lines[k]);
        if (k == at + 1) part.remove_prefix(1);
        const bool last = !part.empty() && part.back() == '"';
        if (last) part.remove_suffix(1);
        if (k > at + 1) value += '\n';
        value += part;
        if (last) {
            recipe.extras.emplace_back(std::string(Trim(head.substr(0, head.size() - 1))), value);
            return k - at + 1;
        }
    }
    return 0;
}

std::string JoinTrimmedBlock(const std::vector<std::string>& lines) {
    std::size_t b = 0, e = lines.size();
    while (b < e && lines[b].empty()) ++b;
    while (e > b && lines[e - 1].empty()) --e;
    std::string text;
    for (std::size_t k = b; k < e; ++k) {
        if (k > b) text += '\n';
        text += lines[k];
    }
    return text;
}

void ReadNotes(const std::vector<std::string_view>& lines, std::size_t i, SourceRecipe& recipe) {
    // The numbers that tie ingredients to MasterCook's own nutrient database mean nothing elsewhere.
    bool open = false;  // the last extra takes continuation lines
    for (; i < lines.size(); ++i) {
        const std::string_view line = TrimRight(lines[i]);
        if (IsBlank(line)) {
            open = false;
            continue;
        }
        if (StartsWithNoCase(Trim(line), "Nutr. Assoc.")) {
            open = false;
            continue;
        }
        if (const std::size_t taken = QuotedExtra(lines, i, recipe)) {
            i += taken - 1;
            open = false;
            continue;
        }
        std::string_view label, value;
        if (SplitLabelled(line, label, value)) {
            recipe.extras.emplace_back(std::string(label), std::string(value));
        } else if (open) {
            std::string& last = recipe.extras.back().second;
            if (!last.empty()) last += '\n';
            last += Trim(line);
        } else {
            recipe.extras.emplace_back("Notes", std::string(Trim(line)));
        }
        open = true;
    }
}

SourceRecipe ParseRecipe(std::string_view text) {
    SourceRecipe recipe;
    const std::vector<std::string_view> lines = SplitLines(text);
    std::size_t i = 1;  // past the "Exported from" line
    while (i < lines.size() && IsBlank(lines[i])) ++i;
    if (i >= lines.size()) {
        recipe.problem = "the recipe ends before its title";
        return recipe;
    }
    recipe.title = CollapseSpaces(lines[i++]);

    bool inCategories = false;
    for (; i < lines.size() && !IsTableHeader(lines[i]); ++i) {
        const std::string_view line = TrimRight(lines[i]);
        if (line.empty()) {
            inCategories = false;
            continue;
        }
        std::string_view label, value;
        if (inCategories && IsSpace(line[0])) {
            AddCategories(line, 0, recipe.categories);
        } else if (SplitLabelled(line, label, value)) {
            inCategories = EqualNoCase(label, "Categories");
            if (inCategories) {
                AddCategories(line, line.find(':') + 1, recipe.categories);
            } else if (EqualNoCase(label, "Serving Size")) {
                // "Serving Size  : 4     Preparation Time :0:30" holds two fields.
                const std::size_t prep = FindNoCase(value, "Preparation Time");
                const std::string_view servings = Trim(value.substr(0, prep));
                if (!IsEmptyField(servings)) recipe.extras.emplace_back("Serving Size", std::string(servings));
                if (prep != std::string_view::npos) {
                    std::string_view time = value.substr(prep + std::string_view("Preparation Time").size());
                    time = Trim(time);
                    if (!time.empty() && time.front() == ':') time = Trim(time.substr(1));
                    if (!IsEmptyField(time)) recipe.extras.emplace_back("Preparation Time", std::string(time));
                }
            } else if (!value.empty()) {
                recipe.extras.emplace_back(std::string(label), std::string(value));
            }
        } else {
            inCategories = false;
            recipe.extras.emplace_back("Notes", std::string(Trim(line)));
        }
    }
    if (i >= lines.size()) {
        recipe.problem = "the recipe ends before its ingredient list";
        return recipe;
    }

    ++i;  // the table head
    TableColumns columns;
    if (i < lines.size() && IsDashRule(lines[i])) columns = ColumnsFromRule(lines[i++]);
    // Only a line with nothing at all on it ends the table; a row of spaces is an empty row.
    for (; i < lines.size() && !lines[i].empty() && !IsSpacedSeparator(lines[i]); ++i)
        recipe.ingredients.push_back(IsBlank(lines[i]) ? std::string() : IngredientLine(lines[i], columns));
    while (!recipe.ingredients.empty() && recipe.ingredients.back().empty()) recipe.ingredients.pop_back();

    std::vector<std::string> directions;
    for (; i < lines.size() && !IsSpacedSeparator(lines[i]); ++i) {
        if (const std::size_t taken = QuotedExtra(lines, i, recipe)) {
            i += taken - 1;
            continue;
        }
        directions.emplace_back(TrimRight(lines[i]));
    }
    recipe.directions = JoinTrimmedBlock(directions);
    if (i < lines.size()) ReadNotes(lines, i + 1, recipe);
    // A label whose value never came says nothing.
    std::erase_if(recipe.extras, [](const auto& extra) { return extra.second.empty(); });
    return recipe;
}

} // namespace

std::vector<SourceRecipe> ReadMasterCookText(std::string_view bytes, const TextDecoder& decode) {
    // Recipe boundaries are found in the raw bytes: the header is ASCII in every code page in use.
    std::vector<std::size_t> starts;
    for (const std::string_view line : SplitLines(bytes))
        if (IsHeaderLine(line)) starts.push_back(static_cast<std::size_t>(line.data() - bytes.data()));
    std::vector<SourceRecipe> recipes;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : bytes.size();
        const std::string_view raw = bytes.substr(starts[k], end - starts[k]);
        SourceRecipe recipe = ParseRecipe(WithoutControls(decode(raw)));
        recipe.verbatim = std::string(raw);
        AddRecipe(recipes, std::move(recipe), true);
    }
    return recipes;
}

bool LooksLikeMasterCookText(std::string_view head) {
    for (const std::string_view line : SplitLines(head))
        if (IsHeaderLine(line)) return true;
    return false;
}

} // namespace exchange
