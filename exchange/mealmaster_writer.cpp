// SPDX-License-Identifier: MIT
// Meal-Master writer: one column, "MMMMM" heads and ends, CR LF, Windows-1252, escaped so that the
// reader gives back every byte (see mealmaster.h).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "exchange/mealmaster.h"

namespace exchange {
namespace {

constexpr std::string_view kHead = "MMMMM----- Recipe via Meal-Master (tm) v8.02";
constexpr std::string_view kEnd = "MMMMM";
constexpr std::string_view kLineEnd = "\r\n";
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
void AppendEscaped(std::string& out, std::string_view text, Field field, bool mark = true) {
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
    if (mark && (text.empty() || text.back() == ' ')) out.push_back('~');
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

// Lines are kept to the 79 columns that readers of the format expect; an ingredient's text to the
// 28 columns of the format's ingredient field (a wider one-column line is taken for two columns by
// some readers), longer ones going on in "-" lines.
constexpr std::size_t kWidth = 79;
constexpr std::size_t kTextColumn = 11;  // offset of an ingredient's text
constexpr std::size_t kIngredientWidth = kTextColumn + 28;
constexpr std::size_t kAmountWidth = 7;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `a` is an amount as the format's amount column holds it: a number, a fraction or a mixed
// number ("1", "2.5", "1/2", "1 1/2"). A range ("1-2") stays in the text: readers that know no
// ranges take a range in the amount column for a direction, and the recipe's later ingredients
// for stray ones.
bool IsAmount(std::string_view a) {
    if (a.empty() || a.size() > kAmountWidth) return false;
    std::size_t at = 0;
    auto digits = [&] {
        const std::size_t from = at;
        while (at < a.size() && IsDigit(a[at])) ++at;
        return at > from;
    };
    auto take = [&](char c) { return at < a.size() && a[at] == c ? (++at, true) : false; };
    if (take('.')) return digits() && at == a.size();  // ".5"
    if (!digits()) return false;
    if (at == a.size()) return true;                    // "2"
    if (take('.')) {  // "2.5", "2."
        digits();
        return at == a.size();
    }
    if (take(' ') && !digits()) return false;           // "1 1/2"
    return take('/') && digits() && at == a.size();     // "1/2", "1 1/2"
}

// The format's unit codes (the table's), as a store text spells them.
bool IsUnitCode(std::string_view u) {
    if (u.size() == 1) return std::string_view("xlgctT").find(u[0]) != std::string_view::npos;
    if (u.size() != 2) return false;
    constexpr std::string_view kTwoLetters = "mlcldlmgcgdgkgflptqtgaozlbdrdspntstbsmmdlgcnpkctslbneacb";
    for (std::size_t i = 0; i < kTwoLetters.size(); i += 2)
        if (kTwoLetters[i] == u[0] && kTwoLetters[i + 1] == u[1]) return true;
    return false;
}

// An ingredient line that starts with an amount (and a unit code): its parts, when writing them in
// their columns and reading them back gives the same bytes (single blanks between them).
struct Columns {
    std::string_view amount, unit, text;
};
bool SplitColumns(std::string_view line, Columns& c) {
    // The longest amount of up to seven characters followed by a blank.
    std::size_t end = 0;
    for (std::size_t k = 1; k <= std::min(line.size(), kAmountWidth); ++k)
        if (k < line.size() && line[k] == ' ' && IsAmount(line.substr(0, k))) end = k;
    if (end == 0) return false;
    c = {line.substr(0, end), {}, line.substr(end + 1)};
    const std::size_t blank = c.text.find(' ');
    if (blank != std::string_view::npos && IsUnitCode(c.text.substr(0, blank))) {
        c.unit = c.text.substr(0, blank);
        c.text.remove_prefix(blank + 1);
    }
    // "1 -2": a range written apart stays whole in the text.
    return !c.text.empty() && c.text.front() != ' ' && c.text.front() != '-';
}

// Where to end a piece of escaped text: after a blank within `room` characters (the blanks stay
// with the piece), else at `cut` but never inside an escape ("~XX"); `blank`: the piece ends in one.
struct PieceEnd {
    std::size_t end;
    bool blank;
};
PieceEnd EndOfPiece(std::string_view e, std::size_t room, std::size_t cut) {
    for (std::size_t k = room; k > 0; --k)
        if (e[k - 1] == ' ' && e[k] != ' ') return {k, true};
    std::size_t k = cut;
    if (e[k - 1] == '~') k -= 1;
    else if (e[k - 2] == '~') k -= 2;
    return {k, e[k - 1] == ' '};
}

void AppendIngredient(std::string& out, std::string_view line) {
    Columns c;
    const bool columns = SplitColumns(line, c);
    if (columns) {
        out.append(kAmountWidth - c.amount.size(), ' ');
        out += c.amount;
        out += ' ';
        out += c.unit;
        out.append(3 - c.unit.size(), ' ');
    } else {
        out.append(kTextColumn, ' ');
    }
    // The text is escaped where it goes; most fit on the line.
    const std::size_t start = out.size();
    if (columns) AppendEscaped(out, c.text, Field::Text, false);
    // A line of blanks keeps its closing mark: without it, it would read as an empty line.
    else AppendEscaped(out, line, Field::Ingredient, line.find_first_not_of(' ') == std::string_view::npos);
    if (out.size() - start <= kIngredientWidth - kTextColumn && out.back() != ' ') {
        out += kLineEnd;
        return;
    }
    static thread_local std::string e;  // kept from line to line: no allocation for most
    e.assign(out, start);
    out.resize(start);
    // A long ingredient goes on in "-" lines below it, which readers join to it with a blank: the
    // text is split at a blank, which the join stands for, or else inside a word, marked by a "~"
    // ending the piece. A trailing blank is the join to an empty last piece.
    std::string_view rest = e;
    std::size_t room = kIngredientWidth - kTextColumn;
    auto piece = [&](std::size_t end, bool blank) {
        out += rest.substr(0, blank ? end - 1 : end);
        if (!blank) out += '~';
        out += kLineEnd;
        out.append(kTextColumn, ' ');
        out += '-';
        rest.remove_prefix(end);
        room = kIngredientWidth - kTextColumn - 1;
    };
    while (rest.size() > room) {
        const PieceEnd at = EndOfPiece(rest, room, room - 1);
        piece(at.end, at.blank);
    }
    if (!rest.empty() && rest.back() == ' ') piece(rest.size(), true);
    out += rest;
    out += kLineEnd;
}

// A direction line, wrapped: a piece that ends in a blank goes on in the next line; one cut inside
// a word ends in "~".
void AppendDirection(std::string& out, std::string_view line) {
    if (line.empty()) {
        out += kLineEnd;
        return;
    }
    // The text is escaped where it goes; a line too long for it is cut into pieces.
    const std::size_t room = kWidth - kDirectionIndent.size();
    out += kDirectionIndent;
    const std::size_t start = out.size();
    AppendEscaped(out, line, Field::Text, false);
    if (out.size() - start > room) {
        static thread_local std::string e;  // kept from line to line: no allocation for most
        e.assign(out, start);
        out.resize(start - kDirectionIndent.size());
        std::string_view rest = e;
        while (rest.size() > room) {
            const PieceEnd at = EndOfPiece(rest, room, room - 1);
            out += kDirectionIndent;
            out += rest.substr(0, at.end);
            if (!at.blank) out += '~';
            out += kLineEnd;
            rest.remove_prefix(at.end);
        }
        out += kDirectionIndent;
        out += rest;
    }
    out += kLineEnd;
    // Trailing blanks: the line goes on into an empty one, which ends it (blank to other readers).
    if (line.back() == ' ') out += kLineEnd;
}

// The recipe's own servings or yield, from the lines the import kept at the head of its directions
// ("Servings: 6", "Yield: 2 loaves"), as a head line; else one serving (every head has one).
void AppendYieldLine(std::string& out, std::string_view directions) {
    // Only the "Label: value" lines before the first blank one are the head's.
    for (std::string_view rest = directions; !rest.empty();) {
        const std::size_t at = rest.find(kLineEnd);
        const std::string_view l = rest.substr(0, at);
        if (l.empty() || l.find(": ") == std::string_view::npos) break;
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + kLineEnd.size());
        for (const std::string_view label : {std::string_view("Servings: "), std::string_view("Yield: ")}) {
            if (l.substr(0, label.size()) != label) continue;
            const std::string_view value = l.substr(label.size());
            if (value.empty() || value.size() > 40 || value.front() < '1' || value.front() > '9') continue;
            bool plain = true, number = true;
            for (char ch : value) {
                plain = plain && ch >= 0x20 && ch < 0x7F && ch != '~';
                number = number && IsDigit(ch);
            }
            if (!plain || value.back() == ' ') continue;
            // A count alone is servings; a count with its word is a yield.
            out += number ? "   Servings: " : "      Yield: ";
            out += value;
            return;
        }
    }
    out += "   Servings:  1";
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
    AppendYieldLine(out, recipe.directions);
    out += kLineEnd;
    out += kLineEnd;
    // An empty line of the ingredients is a line of two blanks (blank to other readers); a final
    // CR LF has no line of its own: the blank line after the ingredients is then a single blank.
    std::string_view ingredients = recipe.ingredients;
    const bool finalLineEnd = ingredients.size() >= 2 && ingredients.substr(ingredients.size() - 2) == kLineEnd;
    if (finalLineEnd) ingredients.remove_suffix(kLineEnd.size());
    ForEachLine(ingredients, [&](std::string_view l) {
        if (!l.empty()) return AppendIngredient(out, l);
        out += "  ";
        out += kLineEnd;
    });
    out += finalLineEnd ? " \r\n" : "\r\n";
    ForEachLine(recipe.directions, [&](std::string_view l) { AppendDirection(out, l); });
    out += kEnd;
    out += kLineEnd;
    out += kLineEnd;
}

} // namespace exchange
