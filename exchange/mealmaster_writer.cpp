// SPDX-License-Identifier: MIT
// Meal-Master writer: one column, "MMMMM" heads and ends, CR LF, Windows-1252, escaped so that the
// reader gives back every byte (see mealmaster.h).
#include <cstdio>

#include "exchange/mealmaster.h"

namespace exchange {
namespace {

constexpr std::string_view kHead = "MMMMM----- Recipe via Meal-Master (tm) v8.02";
constexpr std::string_view kEnd = "MMMMM";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kIngredientIndent = "           ";  // text at column 12
constexpr std::string_view kDirectionIndent = "  ";

void AppendByte(std::string& out, unsigned char b) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "~%02X", b);
    out += hex;
}

enum class Field { Text, Ingredient, Category };

// One line of text, escaped. `text` holds no line end of the store (CR LF), but may hold lone ones.
void AppendEscaped(std::string& out, std::string_view text, Field field) {
    auto special = [field](std::size_t i, unsigned char b) {
        return b < 0x20 || b == 0x7F || b == '~' || (field == Field::Category && b == ',') ||
               (field == Field::Ingredient && i == 0 && b == '-');
    };
    std::size_t run = 0;  // start of the bytes that go out as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (!special(i, b)) continue;
        out.append(text.substr(run, i - run));
        AppendByte(out, b);
        run = i + 1;
    }
    out.append(text.substr(run));
    // Trailing blanks, and a line with nothing in it, get the closing mark.
    if (text.empty() || text.back() == ' ') out.push_back('~');
}

// Calls `line` for each line of a store text (lines end in CR LF; the last has none).
template <typename F>
void ForEachLine(std::string_view text, F line) {
    for (;;) {
        const std::size_t at = text.find(kLineEnd);
        if (at == std::string_view::npos) {
            line(text);
            return;
        }
        line(text.substr(0, at));
        text.remove_prefix(at + kLineEnd.size());
    }
}

}  // namespace

std::string MealMasterFileStart() {
    std::string out(kMealMasterDeclaration);
    out += kLineEnd;
    out += kLineEnd;
    return out;
}

void AppendMealMasterRecipe(std::string& out, std::string_view category, const StoreRecipeText& recipe) {
    out += kHead;
    out += kLineEnd;
    out += kLineEnd;
    out += "      Title: ";
    AppendEscaped(out, recipe.title, Field::Text);
    out += kLineEnd;
    out += " Categories: ";
    AppendEscaped(out, category, Field::Category);
    out += kLineEnd;
    out += kLineEnd;
    ForEachLine(recipe.ingredients, [&](std::string_view l) {
        out += kIngredientIndent;
        AppendEscaped(out, l, Field::Ingredient);
        out += kLineEnd;
    });
    out += kLineEnd;
    ForEachLine(recipe.directions, [&](std::string_view l) {
        if (!l.empty()) {
            out += kDirectionIndent;
            AppendEscaped(out, l, Field::Text);
        }
        out += kLineEnd;
    });
    out += kEnd;
    out += kLineEnd;
    out += kLineEnd;
}

} // namespace exchange
