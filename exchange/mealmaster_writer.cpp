// SPDX-License-Identifier: MIT
// Meal-Master writer: one column, "MMMMM" heads and ends, CR LF, Windows-1252, escaped so that the
// reader gives back every byte (see mealmaster.h).
#include <cstdint>
#include <cstring>

#include "exchange/mealmaster.h"

namespace exchange {
namespace {

constexpr std::string_view kHead = "MMMMM----- Recipe via Meal-Master (tm) v8.02";
constexpr std::string_view kEnd = "MMMMM";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kIngredientIndent = "           ";  // text at column 12
constexpr std::string_view kDirectionIndent = "  ";

void AppendByte(std::string& out, unsigned char b) {
    constexpr char kHex[] = "0123456789ABCDEF";
    const char escaped[3] = {'~', kHex[b >> 4], kHex[b & 0xF]};
    out.append(escaped, 3);
}

enum class Field { Text, Ingredient, Category };

// Whether any of the eight bytes of `word` is escaped anywhere in a field's text: a control byte,
// DEL, "~", and in a category ",". May say yes for a word without one (the bytes are then looked at
// one by one), never no for a word with one.
bool MaySpecial(std::uint64_t word, bool category) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    const std::uint64_t below = (word - 0x20 * kOnes) & ~word & kHigh;  // a byte under 0x20
    std::uint64_t any = below | hasZero(word ^ (0x7F * kOnes)) | hasZero(word ^ ('~' * kOnes));
    if (category) any |= hasZero(word ^ (',' * kOnes));
    return any != 0;
}

bool IsSpecial(unsigned char b, bool category) { return b < 0x20 || b == 0x7F || b == '~' || (category && b == ','); }

// One line of text, escaped. `text` holds no line end of the store (CR LF), but may hold lone ones.
void AppendEscaped(std::string& out, std::string_view text, Field field) {
    const bool category = field == Field::Category;
    const char* p = text.data();
    const char* const end = p + text.size();
    if (field == Field::Ingredient && p != end && *p == '-') {
        AppendByte(out, '-');
        ++p;
    }
    while (p != end) {
        // Most texts have no byte to escape: they are passed over eight bytes at a time.
        const char* q = p;
        for (std::uint64_t word; end - q >= 8; q += 8) {
            std::memcpy(&word, q, 8);
            if (MaySpecial(word, category)) break;
        }
        while (q != end && !IsSpecial(static_cast<unsigned char>(*q), category)) {
            ++q;
            if ((q - p) % 8 == 0 && end - q >= 8) break;  // back to whole words
        }
        out.append(p, static_cast<std::size_t>(q - p));
        p = q;
        if (p != end && IsSpecial(static_cast<unsigned char>(*p), category)) {
            AppendByte(out, static_cast<unsigned char>(*p));
            ++p;
        }
    }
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
