// SPDX-License-Identifier: MIT
// Meal-Master reader. Columns are counted in characters of the decoded line, so a UTF-8 file lines
// up as a single-byte one does.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "exchange/mealmaster.h"
#include "exchange/text_encoding.h"

namespace exchange {
namespace {

// One line of the input: its bytes without the line end, and with it (for the rejects file).
struct Line {
    std::string_view text;
    std::string_view whole;
};

// Lines end in CR LF, LF or a lone CR.
std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    lines.reserve(bytes.size() / 40);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t feed = bytes.find('\n', start);
        if (feed == std::string_view::npos) feed = bytes.size();
        // Looked for only up to the line feed: a file without CR would be searched to its end each time.
        const void* cr = std::memchr(bytes.data() + start, '\r', feed - start);
        std::size_t end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - bytes.data()) : feed;
        std::size_t next = end;
        if (next < bytes.size() && bytes[next] == '\r') ++next;
        if (next < bytes.size() && bytes[next] == '\n' && next == feed) ++next;
        lines.push_back({bytes.substr(start, end - start), bytes.substr(start, next - start)});
        start = next;
    }
    return lines;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ContainsFolded(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && Lower(text[i + k]) == word[k]) ++k;
        if (k == word.size()) return true;
    }
    return false;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
std::string_view Trim(std::string_view s) {
    s = TrimRight(s);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}
std::u32string_view TrimRight(std::u32string_view s) {
    while (!s.empty() && (s.back() == U' ' || s.back() == U'\t')) s.remove_suffix(1);
    return s;
}
std::u32string_view Trim(std::u32string_view s) {
    s = TrimRight(s);
    while (!s.empty() && (s.front() == U' ' || s.front() == U'\t')) s.remove_prefix(1);
    return s;
}

enum class Style { Dashes, Ms };

// The end line of a recipe: five or more hyphens (or "MMMMM") with nothing but hyphens and blanks.
bool IsEndLine(std::string_view line, Style style) {
    line = TrimRight(line);
    if (style == Style::Ms) {
        if (!StartsWith(line, "MMMMM")) return false;
        line.remove_prefix(5);
        for (char c : line)
            if (c != '-' && c != ' ') return false;
        return true;
    }
    if (!StartsWith(line, "-----")) return false;
    for (char c : line)
        if (c != '-' && c != ' ') return false;
    return true;
}

// --- decoded lines --------------------------------------------------------------------------------

void ToCodePointsInto(std::string_view utf8, std::u32string& out) {
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (i + n > utf8.size()) n = 1;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
}

std::u32string ToCodePoints(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    ToCodePointsInto(utf8, out);
    return out;
}

void AppendCharacters(std::string& out, std::u32string_view s) {
    for (char32_t c : s) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else AppendUtf8(out, c);
    }
}

std::string ToUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    AppendCharacters(out, s);
    return out;
}

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}


// The 36 unit codes (two columns, blank-padded); case matters for "t"/"T".
bool IsUnitCode(char32_t a, char32_t b) {
    static constexpr std::array<const char*, 35> kCodes = {
        "x ", "  ", "ml", "cl", "dl", "l ", "mg", "cg", "dg", "g ", "kg", "fl", "pt", "qt", "ga", "oz", "lb", "dr",
        "ds", "pn", "ts", "tb", "c ", "sm", "md", "lg", "cn", "pk", "ct", "sl", "bn", "ea", "cb", "t ", "T "};
    for (const char* code : kCodes)
        if (a == static_cast<char32_t>(code[0]) && b == static_cast<char32_t>(code[1])) return true;
    return false;
}

bool IsAmountChar(char32_t c) {
    return c == U' ' || c == U'.' || c == U'/' || c == U'-' || (c >= U'0' && c <= U'9');
}
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// An amount as written: a number, a fraction, a mixed number or a range of them ("1-2", "1/2-1",
// "1-1 1/2", "1 -2"). It starts with a digit or a point and does not end in a hyphen or a slash.
bool ValidAmount(std::u32string_view a) {
    if (a.empty()) return true;
    if (!IsDigit(a.front()) && a.front() != U'.') return false;
    if (a.back() == U'-' || a.back() == U'/') return false;
    bool digit = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!IsAmountChar(a[i])) return false;
        digit = digit || IsDigit(a[i]);
        if (i > 0 && a[i] == U'-' && a[i - 1] == U'-') return false;
        if (i > 0 && a[i] == U' ' && a[i - 1] == U' ') return false;
    }
    return digit;
}

// One ingredient field of 11 columns plus its text, starting at `at`.
// Views into the line it was read from.
struct Item {
    bool continuation = false;
    std::u32string_view amount, unit, text;
};

bool TextItem(std::u32string_view amount, std::u32string_view unit, std::u32string_view text, Item& item) {
    text = TrimRight(text);
    if (text.empty()) return false;
    item = {};
    if (amount.empty() && unit.empty() && text.front() == U'-') {
        item.continuation = true;
        item.text = text.substr(1);
        return true;
    }
    // An ingredient text never starts with a blank; a line that does is a direction.
    if (text.front() == U' ') return false;
    item.amount = amount;
    item.unit = unit;
    item.text = text;
    return true;
}

bool ParseItem(std::u32string_view line, std::size_t at, Item& item) {
    if (line.size() < at + 12) return false;
    std::u32string_view f = line.substr(at);
    for (std::size_t i = 0; i < 7; ++i)
        if (!IsAmountChar(f[i])) return false;
    if (f[7] != U' ' || f[10] != U' ') return false;
    const std::u32string_view amount = Trim(f.substr(0, 7));
    if (!ValidAmount(amount)) return false;
    // A code outside the table is kept as it is written when an amount stands before it: programs
    // write codes of their own, and taking the line for a direction would end the ingredients there.
    auto letterOrBlank = [](char32_t c) { return c == U' ' || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); };
    if (!IsUnitCode(f[8], f[9]) && (amount.empty() || !letterOrBlank(f[8]) || !letterOrBlank(f[9]))) return false;
    return TextItem(amount, Trim(f.substr(8, 2)), f.substr(11), item);
}

// Where the programs that write the format put the fields of a one-column line other than the
// format's own columns: MasterCook's conversions a column or two to the right (amount ending in
// column 9, text from column 14), Gourmand's export a column early when its units are one letter
// or none (text from column 11), and amounts wider than seven columns pushing the rest right.
// Bounds on where the amount ends and the text starts keep direction lines that start with a number
// ("1 kg water.", "  1998", "  2 hours later") out.
constexpr std::size_t kAmountEndFirst = 4, kAmountEndLast = 10;
constexpr std::size_t kTextFirst = 9, kTextLast = 15;

bool ParseShiftedItem(std::u32string_view line, Item& item) {
    std::size_t p = 0;
    while (p < line.size() && line[p] == U' ') ++p;
    if (p == line.size()) return false;
    if (!IsDigit(line[p]) && line[p] != U'.') {
        // No amount: the text alone, a column or two off column 12.
        if (p < kTextFirst || p > kTextFirst + 4) return false;
        return TextItem({}, {}, line.substr(p), item);
    }
    const std::size_t start = p;
    // The amount: amount characters, with single blanks only between parts of a number or range.
    while (p < line.size()) {
        const char32_t c = line[p];
        if (c == U' ') {
            const bool more = p + 1 < line.size() &&
                              (IsDigit(line[p + 1]) || (line[p + 1] == U'-' && p + 2 < line.size() && IsDigit(line[p + 2])));
            if (!more) break;
        } else if (c != U'.' && c != U'/' && c != U'-' && !IsDigit(c)) {
            return false;  // "14-oz", "2nd": a word, not an amount
        }
        ++p;
    }
    const std::u32string_view amount = line.substr(start, p - start);
    if (!ValidAmount(amount) || p - 1 < kAmountEndFirst || p - 1 > kAmountEndLast) return false;
    while (p < line.size() && line[p] == U' ') ++p;
    std::u32string_view unit;
    // A unit code of the table, one or two letters with a blank after it.
    for (const std::size_t n : {std::size_t{2}, std::size_t{1}}) {
        if (p + n >= line.size() || line[p + n] != U' ') continue;
        if (line[p + n - 1] == U' ' || !IsUnitCode(line[p], n == 2 ? line[p + 1] : U' ')) continue;
        unit = line.substr(p, n);
        p += n;
        while (p < line.size() && line[p] == U' ') ++p;
        break;
    }
    if (p < kTextFirst || p > kTextLast) return false;
    return TextItem(amount, unit, line.substr(p), item);
}

std::string ItemLine(const Item& item) {
    std::string s;
    s.reserve(item.amount.size() + item.unit.size() + item.text.size() + 2);
    for (std::u32string_view part : {item.amount, item.unit, item.text}) {
        if (part.empty()) continue;
        if (!s.empty()) s.push_back(' ');
        AppendCharacters(s, part);
    }
    return s;
}

// A head line "Label: value" with its colon within the first 13 columns.
bool HeadField(std::u32string_view line, std::u32string& label, std::u32string& value) {
    const std::size_t colon = line.find(U':');
    // The label starts before column 7, as the format has it; other producers' labels may be longer
    // than the format's ("Preparation Time:", "Recipe by:").
    if (colon == std::u32string_view::npos || colon == 0 || colon > 24) return false;
    if (line.find_first_not_of(U' ') > 6) return false;
    const std::u32string_view l = Trim(line.substr(0, colon));
    if (l.empty()) return false;
    for (char32_t c : l)
        if (!((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U' ' || c == U'.' || c == U'(' ||
              c == U')' || c == U'/' || c == U'-'))
            return false;
    label = l;
    value = Trim(line.substr(colon + 1));
    return true;
}

bool EqualsFolded(std::u32string_view a, std::u32string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// --- the escaped form of an exported file -----------------------------------------------------------

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the writer's escapes of one Windows-1252 line into UTF-8.
std::string Unescape(std::string_view s) {
    std::string bytes;
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '~') {
            if (i + 1 == s.size()) break;  // the closing mark stands for nothing
            if (i + 2 < s.size() + 0 && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
                const char byte = static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
                out += Windows1252ToUtf8(bytes);
                bytes.clear();
                if (byte == '\n') AppendUtf8(out, kTextLineFeed);
                else if (byte == '\r') AppendUtf8(out, kTextCarriageReturn);
                else out += Windows1252ToUtf8(std::string_view(&byte, 1));
                i += 2;
                continue;
            }
        }
        bytes.push_back(s[i]);
    }
    out += Windows1252ToUtf8(bytes);
    return out;
}

std::vector<std::string> SplitUnescapedCategories(std::string_view value) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        std::string_view piece = value.substr(start, comma == std::string_view::npos ? value.npos : comma - start);
        if (!piece.empty() && piece.front() == ' ' && start > 0) piece.remove_prefix(1);
        if (!piece.empty()) out.push_back(Unescape(piece));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

SourceRecipe ParseDeclared(const std::vector<Line>& lines, std::size_t from, std::size_t to) {
    SourceRecipe r;
    std::size_t i = from;
    while (i < to && lines[i].text.empty()) ++i;
    bool titled = false;
    for (; i < to && !lines[i].text.empty(); ++i) {
        std::string_view t = lines[i].text;
        const std::size_t colon = t.find(": ");
        if (colon == std::string_view::npos) continue;
        const std::string_view label = Trim(t.substr(0, colon));
        const std::string_view value = t.substr(colon + 2);
        if (label == "Title") {
            r.title = Unescape(value);
            titled = true;
        } else if (label == "Categories") {
            r.categories = SplitUnescapedCategories(value);
        }
    }
    if (!titled) r.problem = "no Title line";
    ++i;  // the blank line after the head
    // The ingredients: text at column 12, or an amount and unit in their columns before it; a "-"
    // at column 12 goes on with the line before, after a blank; a line of blanks is an empty line. The blank line
    // after them is a single blank when the ingredients end with a line end.
    bool finalLineEnd = false;
    bool cut = false;  // the piece before ended inside a word
    // A piece of an ingredient's text; one that ends in "~" after anything but a blank was cut
    // inside a word, and the next piece joins it without a blank.
    auto piece = [&cut](std::string_view p) {
        cut = p.size() >= 2 && p.back() == '~' && p[p.size() - 2] != ' ';
        if (cut) p.remove_suffix(1);
        return Unescape(p);
    };
    for (; i < to; ++i) {
        const std::string_view t = lines[i].text;
        if (t.empty() || t == " ") {
            finalLineEnd = t == " ";
            ++i;
            break;
        }
        const std::size_t lead = std::min(t.find_first_not_of(' '), t.size());
        if (lead == 11 && lead < t.size() && t[11] == '-' && !r.ingredients.empty()) {
            std::string& last = r.ingredients.back();
            if (!cut) last += ' ';
            last += piece(t.substr(12));
        } else if (lead >= 11) {
            r.ingredients.push_back(piece(t.substr(11)));
        } else if (lead == t.size()) {
            r.ingredients.emplace_back();
            cut = false;
        } else {
            std::string line(Trim(t.substr(0, 7)));
            const std::string_view unit = Trim(t.substr(std::min<std::size_t>(8, t.size()), 2));
            if (!unit.empty()) line.append(" ").append(unit);
            line += ' ';
            line += piece(t.size() > 11 ? t.substr(11) : std::string_view());
            r.ingredients.push_back(std::move(line));
        }
    }
    if (finalLineEnd) r.ingredients.emplace_back();
    // The directions, indented by two: a line that ends in a blank goes on in the next (an empty
    // one: it ends there, blanks and all), and so does one that ends in "~" after anything but a
    // blank (a word cut in two).
    bool first = true, goesOn = false;
    for (; i < to; ++i) {
        std::string_view t = lines[i].text;
        if (goesOn && t.empty()) {
            goesOn = false;
            continue;
        }
        if (StartsWith(t, "  ")) t.remove_prefix(2);
        const bool cut = t.size() >= 2 && t.back() == '~' && t[t.size() - 2] != ' ';
        if (cut) t.remove_suffix(1);
        if (!first && !goesOn) r.directions += '\n';
        r.directions += Unescape(t);
        goesOn = cut || (!t.empty() && t.back() == ' ');
        first = false;
    }
    return r;
}

// --- a recipe as other programs write it -------------------------------------------------------------

class Body {
public:
    explicit Body(SourceRecipe& r) : r_(r) {}

    void Ingredient(const Item& left, const Item* right) {
        Put(left, left_);
        if (right) Put(*right, right_, &left_);
    }
    void Flush() {
        for (std::string& s : left_) r_.ingredients.push_back(std::move(s));
        for (std::string& s : right_) r_.ingredients.push_back(std::move(s));
        left_.clear();
        right_.clear();
    }
    void Heading(const std::u32string& name) {
        Flush();
        r_.ingredients.push_back(ToUtf8(name) + ":");
    }

private:
    static void Continue(std::string& s, std::u32string_view text) {
        if (!s.empty() && s.back() != ' ') s += ' ';
        s += ToUtf8(Trim(text));
    }
    void Put(const Item& item, std::vector<std::string>& column, std::vector<std::string>* left = nullptr) {
        if (item.continuation) {
            if (!column.empty()) return Continue(column.back(), item.text);
            // A right column may begin by continuing the last item of the left column.
            if (left && !left->empty()) return Continue(left->back(), item.text);
            if (!r_.ingredients.empty() && left_.empty() && right_.empty() && !r_.ingredients.back().empty() &&
                r_.ingredients.back().back() != ':')
                return Continue(r_.ingredients.back(), item.text);
            // Nothing to continue: kept as a line of its own, hyphen and all.
            std::string line(1, '-');
            line += ToUtf8(item.text);
            column.push_back(std::move(line));
            return;
        }
        column.push_back(ItemLine(item));
    }
    SourceRecipe& r_;
    std::vector<std::string> left_, right_;
};

// The ingredient item(s) of a line: one, or two when the line has the two-column layout.
bool IngredientLine(std::u32string_view line, Item& left, Item& right, bool& hasRight) {
    hasRight = false;
    if (line.size() > 41 && line[39] == U' ' && line[40] == U' ' && ParseItem(line, 41, right)) {
        if (ParseItem(TrimRight(line.substr(0, 39)), 0, left)) {
            hasRight = true;
            return true;
        }
    }
    return ParseItem(line, 0, left) || ParseShiftedItem(line, left);
}

// A separator line with a name in it, on the UTF-8 text: the name.
bool SectionNameUtf8(std::string_view line, std::string& name) {
    line = TrimRight(line);
    if (StartsWith(line, "MMMMM")) line.remove_prefix(5);
    std::size_t lead = 0;
    while (lead < line.size() && line[lead] == '-') ++lead;
    std::size_t trail = 0;
    while (trail < line.size() - lead && line[line.size() - 1 - trail] == '-') ++trail;
    if (lead < 5 || trail < 5) return false;
    const std::string_view middle = Trim(line.substr(lead, line.size() - lead - trail));
    if (middle.empty()) return false;
    name = middle;
    return true;
}

// --- directions as paragraphs ------------------------------------------------------------------------

struct DirectionLine {
    std::string_view text;  // UTF-8, without the indent
    bool own = false;       // starts a line of its own (a forced break, a heading, an indented line)
    bool ends = false;      // ends its paragraph (a paragraph mark, a heading)
};

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A line that starts a step or an item of a list: "1.", "2)", "-", "*", a bullet, or a label such
// as "Note:" or "Per serving:".
bool StartsItem(std::string_view line) {
    std::size_t k = 0;
    while (k < line.size() && k < 3 && line[k] >= '0' && line[k] <= '9') ++k;
    if (k > 0 && k < line.size() && (line[k] == '.' || line[k] == ')') &&
        (k + 1 == line.size() || line[k + 1] == ' '))
        return true;
    if (line.front() == '-' || line.front() == '*' || line.front() == '+' || StartsWith(line, "\xE2\x80\xA2"))
        return true;
    if (!IsLetter(line.front())) return false;
    for (k = 1; k < line.size() && k <= 24; ++k) {
        const char c = line[k];
        if (c == ':') return k + 1 == line.size() || line[k + 1] == ' ';
        if (!IsLetter(c) && c != ' ' && c != '\'' && c != '-') return false;
    }
    return false;
}

// A rule drawn across the text ("~-----", "=====", "* * *"): no letter or digit in it.
bool IsRule(std::string_view line) {
    if (line.size() < 3) return false;
    for (const char c : line)
        if (IsLetter(c) || (c >= '0' && c <= '9') || (static_cast<unsigned char>(c) & 0x80)) return false;
    return true;
}

// Lines shorter than this were not wrapped by a program: each keeps its own line.
constexpr std::size_t kNarrowestWrap = 60;

// Whether `next` continues the paragraph of `prev`, joined by a blank.
bool JoinsPrevious(const DirectionLine& prev, const DirectionLine& next, std::size_t width) {
    if (prev.text.empty() || next.text.empty() || prev.ends || next.own) return false;
    if (width < kNarrowestWrap || prev.text.back() == ':' || StartsItem(next.text)) return false;
    if (IsRule(prev.text) || IsRule(next.text)) return false;
    const std::size_t word = next.text.find(' ');
    const std::size_t wordLength = CharacterCount(next.text.substr(0, word));
    return CharacterCount(prev.text) + 1 + wordLength > width;
}

SourceRecipe ParseRecipe(const std::vector<Line>& lines, std::size_t from, std::size_t to, bool v6,
                         const TextDecoder& decode) {
    SourceRecipe r;
    // Each line as UTF-8: plain ASCII is the same in every code page the decoders know, so it is
    // used where it lies; other lines (and tabs, shown as blanks by the old program) get a copy.
    const std::size_t n = to - from;
    // Working space kept from one recipe to the next of a thread, so a recipe costs no allocation
    // of it.
    static thread_local std::vector<std::string_view> text;
    static thread_local std::vector<std::string> decoded;
    text.assign(n, {});
    decoded.clear();
    for (std::size_t k = 0; k < n; ++k) {
        const std::string_view raw = lines[from + k].text;
        if (IsAscii(raw) && raw.find('\t') == std::string_view::npos) {
            text[k] = raw;
            continue;
        }
        std::string d = IsAscii(raw) ? std::string(raw) : decode(raw);
        for (char& c : d)
            if (c == '\t') c = ' ';
        decoded.push_back(std::move(d));
        text[k] = {};
    }
    // The copies are in place now (the vector no longer moves), so the views may point into them.
    for (std::size_t k = 0, next = 0; k < n; ++k)
        if (text[k].data() == nullptr) text[k] = decoded[next++];

    std::size_t i = 0;
    auto blank = [&](std::size_t k) { return Trim(text[k]).empty(); };
    while (i < n && blank(i)) ++i;

    bool titled = false;
    static thread_local std::u32string label, value, headLine;
    for (; i < n && !blank(i); ++i) {
        ToCodePointsInto(text[i], headLine);
        if (!HeadField(headLine, label, value)) break;
        if (EqualsFolded(label, U"Title")) {
            r.title = ToUtf8(value);
            titled = true;
        } else if (EqualsFolded(label, U"Categories")) {
            std::u32string_view v = value;
            const bool commas = v.find(U',') != v.npos;
            const char32_t sep = commas || !v6 ? U',' : U' ';
            std::size_t start = 0;
            for (;;) {
                const std::size_t at = v.find(sep, start);
                const std::u32string_view piece = Trim(v.substr(start, at == v.npos ? v.npos : at - start));
                if (!piece.empty()) r.categories.push_back(ToUtf8(piece));
                if (at == v.npos) break;
                start = at + 1;
            }
            if (r.categories.size() == 1 && r.categories[0] == "None") r.categories.clear();
        } else if (!value.empty()) {
            r.extras.emplace_back(ToUtf8(label), ToUtf8(value));
        }
    }
    if (!titled) {
        r.problem = "no Title line";
        return r;
    }

    Body body(r);
    bool directions = false;
    static thread_local std::vector<DirectionLine> dirLines;
    static thread_local std::vector<std::string> headings;  // direction headings, which the lines point into
    dirLines.clear();
    headings.clear();
    headings.reserve(n);  // never moves while lines point into it
    std::string name;
    static thread_local std::u32string characters;
    for (; i < n; ++i) {
        const std::string_view l = text[i];
        if (!directions) {
            if (blank(i)) {
                body.Flush();
                continue;
            }
            if (SectionNameUtf8(l, name)) {
                body.Heading(ToCodePoints(name));
                continue;
            }
            ToCodePointsInto(l, characters);
            Item left, right;
            bool hasRight = false;
            if (IngredientLine(characters, left, right, hasRight)) {
                body.Ingredient(left, hasRight ? &right : nullptr);
                continue;
            }
            body.Flush();
            directions = true;
        }
        if (SectionNameUtf8(l, name)) {
            headings.push_back(name + ":");
            dirLines.push_back({headings.back(), true, true});
            continue;
        }
        std::string_view d = l;
        bool own = false, ends = false;
        if (!d.empty() && d.front() == ':') {  // a forced line break
            d.remove_prefix(1);
            own = true;
        } else if (StartsWith(d, "  ")) {  // the exporters' indent
            d.remove_prefix(2);
        }
        d = TrimRight(d);
        if (!d.empty() && d.back() == '\x14') {  // paragraph mark
            d = TrimRight(d.substr(0, d.size() - 1));
            ends = true;
        }
        // A line indented past the rest (a table, a quoted list) keeps its own line.
        if (!d.empty() && d.front() == ' ') own = ends = true;
        dirLines.push_back({d, own, ends});
    }
    body.Flush();
    while (!dirLines.empty() && dirLines.back().text.empty()) dirLines.pop_back();
    std::size_t first = 0;
    while (first < dirLines.size() && dirLines[first].text.empty()) ++first;
    // The width the lines were wrapped at is at least that of the longest: a line that had room
    // for the next word there was ended on purpose.
    std::size_t width = 0;
    for (std::size_t k = first; k < dirLines.size(); ++k) width = std::max(width, CharacterCount(dirLines[k].text));
    std::size_t total = 0;
    for (std::size_t k = first; k < dirLines.size(); ++k) total += dirLines[k].text.size() + 1;
    r.directions.reserve(total);
    for (std::size_t k = first; k < dirLines.size(); ++k) {
        if (k > first) {
            const std::string_view prev = dirLines[k - 1].text;
            if (!JoinsPrevious(dirLines[k - 1], dirLines[k], width)) r.directions += '\n';
            // A word hyphenated at the end of the line ("stir-" "fry") is joined whole.
            else if (!(prev.size() >= 2 && prev.back() == '-' && IsLetter(prev[prev.size() - 2]) &&
                       dirLines[k].text.front() >= 'a' && dirLines[k].text.front() <= 'z'))
                r.directions += ' ';
        }
        r.directions += dirLines[k].text;
    }
    return r;
}

Style StyleOf(std::string_view head) { return StartsWith(head, "MMMMM") ? Style::Ms : Style::Dashes; }

std::string_view Span(const std::vector<Line>& lines, std::size_t from, std::size_t to) {
    if (from >= to) return {};
    const char* begin = lines[from].whole.data();
    const char* end = lines[to - 1].whole.data() + lines[to - 1].whole.size();
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

}  // namespace

bool IsMealMasterHead(std::string_view line) {
    // Some producers spell the name without its hyphen ("Mealmaster").
    return (StartsWith(line, "-----") || StartsWith(line, "MMMMM")) &&
           (ContainsFolded(line, "meal-master") || ContainsFolded(line, "mealmaster"));
}

bool HasMealMasterDeclaration(std::string_view head) {
    // On the first line, or on one before the first recipe (after a mail's header, say).
    for (std::size_t start = 0; start < head.size();) {
        std::size_t end = head.find('\n', start);
        if (end == std::string_view::npos) end = head.size();
        const std::string_view line = head.substr(start, end - start);
        if (StartsWith(line, kMealMasterDeclaration)) return true;
        if (IsMealMasterHead(line)) return false;
        start = end + 1;
    }
    return false;
}

bool LooksLikeMealMaster(std::string_view head) {
    for (const Line& l : SplitLines(head))
        if (IsMealMasterHead(l.text)) return true;
    return false;
}

std::vector<SourceRecipe> ReadMealMasterPart(std::string_view bytes, const TextDecoder& decode, bool declared) {
    std::vector<SourceRecipe> out;
    const std::vector<Line> lines = SplitLines(bytes);
    std::size_t i = 0;
    while (i < lines.size()) {
        if (!IsMealMasterHead(lines[i].text)) {
            ++i;
            continue;
        }
        const std::size_t head = i;
        const Style style = StyleOf(lines[head].text);
        const bool v6 = ContainsFolded(lines[head].text, "v6.");
        std::size_t j = head + 1;
        bool ended = false;
        while (j < lines.size()) {
            if (IsEndLine(lines[j].text, style) && !IsMealMasterHead(lines[j].text)) {
                ended = true;
                break;
            }
            if (IsMealMasterHead(lines[j].text)) break;  // no end line: the next head closes it
            ++j;
        }
        SourceRecipe r = declared ? ParseDeclared(lines, head + 1, j) : ParseRecipe(lines, head + 1, j, v6, decode);
        const std::size_t stop = ended ? j + 1 : j;
        r.verbatim = std::string(Span(lines, head, stop));
        if (!ended && j == lines.size() && r.problem.empty()) r.problem = "the file ends inside the recipe";
        if (r.problem.empty() && r.ingredients.empty() && r.directions.empty())
            r.problem = "neither ingredients nor directions";
        out.push_back(std::move(r));
        i = stop;
    }
    return out;
}

std::vector<SourceRecipe> ReadMealMaster(std::string_view bytes, const TextDecoder& decode) {
    return ReadMealMasterPart(bytes, decode, HasMealMasterDeclaration(bytes));
}

} // namespace exchange
