// SPDX-License-Identifier: MIT
#include "exchange/jsonld_reader.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "exchange/json_parser.h"
#include "exchange/reader_text.h"

namespace exchange {

namespace {

using namespace readtext;
using namespace json;

// ---------------------------------------------------------------------------------------------
// Text as pages write it: references, tags, non-breaking spaces.

constexpr std::string_view kBlockTags[] = {"p", "br", "div", "li", "ul", "ol", "h1", "h2", "h3", "h4",
                                           "h5", "h6", "tr", "hr", "section", "article", "table"};
// These tags vanish without leaving a break or a space. A name in neither table is no tag, so text
// such as "<5 minutes>" survives.
constexpr std::string_view kInlineTags[] = {"span", "b", "i", "strong", "em", "a", "img", "sup", "sub",
                                            "u", "small", "font", "td", "th", "tbody", "thead", "abbr",
                                            "mark", "s", "del", "ins", "cite", "q", "code", "label"};

// Length of the known HTML tag at text[at] == '<' and whether it breaks a line; 0 when not a tag.
// `gt` is the position of the first '>' at or after `at` (npos: none).
std::size_t TagAt(std::string_view text, std::size_t at, std::size_t gt, bool& block) {
    // Attributes are short; a '>' far away is not this tag's.
    constexpr std::size_t kMaxTagLength = 2048;
    // `gt` must not lie before `at`: the difference is unsigned and would wrap to a huge length.
    if (gt == std::string_view::npos || gt - at >= kMaxTagLength) return 0;
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') ++i;
    const std::size_t nameStart = i;
    while (i < text.size() && ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z') ||
                               (text[i] >= '0' && text[i] <= '9')))
        ++i;
    const std::string_view name = text.substr(nameStart, i - nameStart);
    // The name has to end as a tag's name does. "<b>", "<br/>" and "<p class=x>" pass; "< 3" has
    // no name and "<b-x>" goes on after it.
    if (name.empty() || i >= text.size() || !(text[i] == '>' || text[i] == '/' || IsSpace(text[i]))) return 0;
    bool known = false;
    // `block` is written only from here on, so a caller may read it only when the result is not 0.
    block = false;
    for (const std::string_view tag : kBlockTags)
        if (EqualNoCase(tag, name)) known = block = true;
    for (const std::string_view tag : kInlineTags)
        if (EqualNoCase(tag, name)) known = true;
    // Both brackets count: for "<br/>" at 0, `gt` is 4 and the length is 5.
    return known ? gt - at + 1 : 0;
}

// Pages write both `&amp;` for `&` and, now and then, `&amp;nbsp;` for a space: a second pass
// catches the doubled ones.
std::string DecodeReferences(std::string_view text) {
    // "&amp;nbsp;" first becomes "&nbsp;", then the space. The second pass runs only if the source
    // held "&amp;" and an '&' is left, so text without "&amp;" is decoded once.
    std::string once = DecodeEntities(text);
    if (text.find("&amp;") != std::string_view::npos && once.find('&') != std::string::npos)
        return DecodeEntities(once);
    return once;
}

// Multi-line plain text: lines kept, spaces inside them collapsed, at most one blank line in a row.
std::string PlainLines(std::string_view raw) {
    // References are decoded before tags are looked for, so markup written as "&lt;br&gt;" breaks
    // the line too.
    const std::string decoded = DecodeReferences(raw);
    std::string stripped;
    stripped.reserve(decoded.size());
    bool broken = false;  // the last character is a break a tag made: "</li><li>" is one break
    std::size_t gt = decoded.find('>');  // the next '>', found once for every '<' before it
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        bool block;
        if (decoded[i] == '<') {
            // The search is repeated only once the known '>' lies behind. When there is none, `gt`
            // stays npos, so a text full of '<' isn't scanned to its end for each of them.
            if (gt != std::string::npos && gt < i) gt = decoded.find('>', i);
            if (const std::size_t length = TagAt(decoded, i, gt, block)) {
                // An inline tag leaves `broken` as it was, so "</li><b><li>" is still one break.
                if (block && !broken) {
                    stripped += '\n';
                    broken = true;
                }
                // The loop's own ++i takes the last step, past the '>'.
                i += length - 1;
                continue;
            }
        }
        broken = false;
        // U+00A0 NO-BREAK SPACE is a space to the reader.
        if (decoded.compare(i, 2, "\xC2\xA0") == 0) {
            stripped += ' ';
            // The character is two bytes long; this skips the first and the loop skips the second.
            ++i;
            continue;
        }
        stripped += decoded[i];
    }
    std::string out;
    bool blank = false;
    const std::string clean = WithoutControls(stripped);
    for (const std::string_view line : SplitLines(clean)) {
        const std::string collapsed = CollapseSpaces(line);
        if (collapsed.empty()) {
            // A blank line is only remembered here and is written once more text follows. Blank
            // lines at the start and the end therefore disappear, and "a\n\n\nb" becomes "a\n\nb".
            blank = !out.empty();
            continue;
        }
        if (!out.empty()) out += blank ? "\n\n" : "\n";
        blank = false;
        out += collapsed;
    }
    return out;
}

std::string PlainLine(std::string_view raw) { return CollapseSpaces(PlainLines(raw)); }

// ---------------------------------------------------------------------------------------------
// schema.org

bool TypeIsRecipe(std::string_view type) {
    return type == "Recipe" || (type.size() > 7 && (type.substr(type.size() - 7) == "/Recipe" ||
                                                    type.substr(type.size() - 7) == ":Recipe"));
}

// "@type" may be one string or an array, where one fitting string is enough: ["NewsArticle",
// "Recipe"] is a recipe. A missing type, or one of another kind, fits nothing.
bool HasType(const Json& json, std::uint32_t object, bool (*test)(std::string_view)) {
    const std::uint32_t type = json.Member(object, "@type");
    if (type == kNone) return false;
    if (json.nodes[type].kind == Kind::String) return test(json.Text(type));
    if (json.nodes[type].kind == Kind::Array)
        for (std::uint32_t c = json.nodes[type].first; c != kNone; c = json.nodes[c].next)
            if (json.nodes[c].kind == Kind::String && test(json.Text(c))) return true;
    return false;
}

bool IsRecipe(const Json& json, std::uint32_t n) {
    return n != kNone && json.nodes[n].kind == Kind::Object && HasType(json, n, TypeIsRecipe);
}

// Unlike a recipe's type, these are compared whole, so a name with a URL before it doesn't match.
bool TypeIsSection(std::string_view type) { return type == "HowToSection" || type == "ItemList"; }

// The objects of a value that other objects name by "@id" (as a @graph's nodes do: a recipe's
// author as {"@id": ".../person/1"}), by that id; an object that is only a reference is not one.
using References = std::unordered_map<std::string_view, std::uint32_t>;

void CollectReferences(const Json& json, std::uint32_t n, References& out) {
    if (n == kNone) return;
    const Node& node = json.nodes[n];
    if (node.kind != Kind::Array && node.kind != Kind::Object) return;
    if (node.kind == Kind::Object && node.first != node.last) {
        const std::uint32_t id = json.Member(n, "@id");
        if (id != kNone && json.nodes[id].kind == Kind::String) out.try_emplace(json.Text(id), n);
    }
    for (std::uint32_t c = node.first; c != kNone; c = json.nodes[c].next) CollectReferences(json, c, out);
}

// The readable text of a value: a string itself, an object's name (or text, value), or what its
// "@id" refers to, the items of an array joined; nesting is bounded by the parser.
std::string TextOf(const Json& json, std::uint32_t n, std::string_view separator = ", ",
                   const References* references = nullptr) {
    if (n == kNone) return {};
    const Node& node = json.nodes[n];
    switch (node.kind) {
    case Kind::String:
    case Kind::Number: return PlainLine(json.Text(n));
    case Kind::Array: {
        std::vector<std::string> parts;
        std::unordered_set<std::string> seen;
        for (std::uint32_t c = node.first; c != kNone; c = json.nodes[c].next) {
            std::string part = TextOf(json, c, separator, references);
            if (!part.empty() && seen.insert(part).second) parts.push_back(std::move(part));
        }
        std::string out;
        for (const std::string& p : parts) out += (out.empty() ? "" : std::string(separator)) + p;
        return out;
    }
    case Kind::Object: {
        // QuantitativeValue: value and unit.
        const std::uint32_t value = json.Member(n, "value");
        const std::uint32_t unit = json.Member(n, "unitText");
        if (value != kNone) {
            std::string out = TextOf(json, value);
            const std::string u = TextOf(json, unit);
            if (!u.empty()) out += (out.empty() ? "" : " ") + u;
            const std::string name = TextOf(json, json.Member(n, "name"));
            if (!name.empty() && unit == kNone) out += (out.empty() ? "" : " ") + name;
            return out;
        }
        if (references && node.first == node.last) {
            // Only a reference: the text of the object it names (which is more than a reference).
            const std::uint32_t id = json.Member(n, "@id");
            if (const auto target = references->find(json.Text(id)); id != kNone && target != references->end())
                return TextOf(json, target->second, separator);
        }
        for (const std::string_view field : {"name", "text", "@id", "url"}) {
            std::string out = TextOf(json, json.Member(n, field));
            if (!out.empty()) return out;
        }
        return {};
    }
    default: return {};
    }
}

// "PT1H30M" as "1 hour 30 minutes"; text that is not such a duration stays as it is.
std::string Duration(std::string_view text) {
    // Each way out that returns `text` gives back the whole input, so a duration understood only
    // in part is never shown in part.
    if (text.empty() || (text[0] != 'P' && text[0] != 'p')) return std::string(text);
    static constexpr std::pair<char, std::string_view> kUnits[] = {
        {'D', "day"}, {'H', "hour"}, {'M', "minute"}, {'S', "second"}};
    std::string out;
    bool time = false;
    std::string number;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // Letters are raised to capitals first, so "pt1h30m" reads like "PT1H30M".
        const char c = static_cast<char>(text[i] >= 'a' && text[i] <= 'z' ? text[i] - 'a' + 'A' : text[i]);
        if ((c >= '0' && c <= '9') || c == '.') {
            number += c;
            continue;
        }
        // A 'T' right after digits, as in "P1T2H", is not taken as the divider; it finds no unit
        // below and the text stays as it is.
        if (c == 'T' && number.empty()) {
            time = true;
            continue;
        }
        std::string_view unit;
        for (const auto& [letter, name] : kUnits)
            if (letter == c && (c != 'M' || time) && (c != 'D' || !time)) unit = name;
        if (unit.empty() || number.empty()) return std::string(text);
        // A zero part ("P0D") is left out; leading zeros go, one stays before a point.
        if (number.find_first_not_of("0.") != std::string::npos) {
            // "01" becomes "1" and takes the singular; "00.5" is cut to ".5" and gets its zero
            // back as "0.5", with the plural.
            std::string value = number.substr(number.find_first_not_of('0'));
            if (value[0] == '.') value.insert(0, "0");
            if (!out.empty()) out += ' ';
            out += value + " " + std::string(unit) + (value == "1" ? "" : "s");
        }
        // Cleared for a zero part too; otherwise its digits would run into the next number.
        number.clear();
    }
    // Digits without a unit, as in "PT30", make the text no duration.
    if (!number.empty()) return std::string(text);
    // Zero parts wrote nothing, so "PT0M" arrives here with an empty result.
    return out.empty() ? "0 minutes" : out;
}

// Every paragraph is made saying whether it is a heading.
struct Paragraph {
    std::string text;
    bool heading;
};

// Flattens strings, steps, sections and nested lists into `out` in the order of the document. One
// string makes one paragraph, even when it holds several lines.
void Instructions(const Json& json, std::uint32_t n, std::vector<Paragraph>& out) {
    if (n == kNone) return;
    const Node& node = json.nodes[n];
    if (node.kind == Kind::String) {
        std::string text = PlainLines(json.Text(n));
        if (!text.empty()) out.push_back({std::move(text), false});
    } else if (node.kind == Kind::Array) {
        for (std::uint32_t c = node.first; c != kNone; c = json.nodes[c].next) Instructions(json, c, out);
    } else if (node.kind == Kind::Object) {
        const std::uint32_t items = json.Member(n, "itemListElement");
        const std::string name = PlainLine(json.Text(json.Member(n, "name")));
        // Tested before the section case: FindRecipes lists a nested recipe as an entry of its
        // own, so only its name is left here and its steps aren't given twice.
        if (IsRecipe(json, n)) {
            if (!name.empty()) out.push_back({name, true});
        } else if (items != kNone || HasType(json, n, TypeIsSection)) {
            if (!name.empty()) out.push_back({name, true});
            Instructions(json, items, out);
        } else {
            std::string text = PlainLines(json.Text(json.Member(n, "text")));
            if (text.empty()) text = TextOf(json, json.Member(n, "description"));
            // A step's name is often the start of its text; a name of its own is kept above it.
            if (!name.empty() && text.compare(0, name.size(), name) != 0)
                text = text.empty() ? name : name + "\n" + text;
            if (!text.empty()) out.push_back({std::move(text), false});
        }
    }
}

// An array's strings are one ingredient each, whatever line ends they hold; a single string is
// the whole list, a line each.
void Ingredients(const Json& json, std::uint32_t n, std::vector<std::string>& out, bool listed = false) {
    if (n == kNone) return;
    const Node& node = json.nodes[n];
    if (node.kind == Kind::Array) {
        // `listed` is set for everything below an array, which keeps its strings from being split
        // into lines.
        for (std::uint32_t c = node.first; c != kNone; c = json.nodes[c].next) Ingredients(json, c, out, true);
    } else if (node.kind == Kind::Object && json.Member(n, "itemListElement") != kNone) {
        // A list object is only a wrapper, so `listed` is handed on unchanged.
        Ingredients(json, json.Member(n, "itemListElement"), out, listed);
    } else if (node.kind == Kind::String && !listed) {
        // "2 eggs\n1 cup milk" gives two ingredients. PlainLines can leave a blank line between
        // groups; the test below drops it.
        const std::string lines = PlainLines(json.Text(n));
        for (const std::string_view line : SplitLines(lines))
            if (!line.empty()) out.emplace_back(line);
    } else {
        // Strings from an array, objects and numbers end up here, one entry each at most.
        std::string line = TextOf(json, n);
        if (!line.empty()) out.push_back(std::move(line));
    }
}

void Categories(const Json& json, std::uint32_t n, std::vector<std::string>& out,
                std::unordered_set<std::string>& seen) {
    if (n == kNone) return;
    const Node& node = json.nodes[n];
    if (node.kind == Kind::Array) {
        // The same `seen` goes through the whole recursion, so a category repeated in a nested
        // array is still added once.
        for (std::uint32_t c = node.first; c != kNone; c = json.nodes[c].next) Categories(json, c, out, seen);
        return;
    }
    const std::string text = node.kind == Kind::String ? PlainLine(json.Text(n)) : TextOf(json, n);
    std::size_t start = 0;
    // `comma` is the text's size for the last name, so `start` ends one past the size and the loop
    // stops. "Dessert, Cake,, Dessert" gives "Dessert" and "Cake". Empty text runs through once
    // and adds nothing.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string name(Trim(std::string_view(text).substr(start, comma - start)));
        if (!name.empty() && seen.insert(name).second) out.push_back(name);
        start = comma + 1;
    }
}

SourceRecipe ToRecipe(const Json& json, std::uint32_t n, std::string_view text, const References& references) {
    SourceRecipe recipe;
    const Node& node = json.nodes[n];
    recipe.verbatim = std::string(text.substr(node.begin, node.end - node.begin));
    recipe.title = TextOf(json, json.Member(n, "name"));
    if (recipe.title.empty()) recipe.title = TextOf(json, json.Member(n, "headline"));

    std::uint32_t ingredients = json.Member(n, "recipeIngredient");
    if (ingredients == kNone) ingredients = json.Member(n, "ingredients");
    Ingredients(json, ingredients, recipe.ingredients);

    std::vector<Paragraph> paragraphs;
    Instructions(json, json.Member(n, "recipeInstructions"), paragraphs);
    for (std::size_t k = 0; k < paragraphs.size(); ++k) {
        if (k > 0) recipe.directions += paragraphs[k - 1].heading ? "\n" : "\n\n";
        recipe.directions += paragraphs[k].text;
    }

    std::unordered_set<std::string> seenCategories;
    Categories(json, json.Member(n, "recipeCategory"), recipe.categories, seenCategories);

    const auto extra = [&](std::string label, std::string value) {
        if (!value.empty()) recipe.extras.emplace_back(std::move(label), std::move(value));
    };
    extra("Description", PlainLines(json.Text(json.Member(n, "description"))));
    extra("Author", TextOf(json, json.Member(n, "author"), ", ", &references));
    extra("Yield", TextOf(json, json.Member(n, "recipeYield")));
    for (const auto& [field, label] : {std::pair{"prepTime", "Preparation Time"}, std::pair{"cookTime", "Cooking Time"},
                                       std::pair{"totalTime", "Total Time"}}) {
        const std::uint32_t time = json.Member(n, field);
        if (time != kNone && json.nodes[time].kind == Kind::String)
            extra(label, Duration(PlainLine(json.Text(time))));
        else
            extra(label, TextOf(json, time));
    }
    extra("Cuisine", TextOf(json, json.Member(n, "recipeCuisine")));
    extra("Keywords", TextOf(json, json.Member(n, "keywords")));
    extra("Calories", TextOf(json, json.Member(json.Member(n, "nutrition"), "calories")));
    std::string source = TextOf(json, json.Member(n, "url"));
    if (source.empty()) source = TextOf(json, json.Member(n, "mainEntityOfPage"));
    extra("Source", source);

    if (!node.complete)
        recipe.problem = "the recipe's JSON is cut short or broken";
    else if (recipe.title.empty())
        recipe.problem = "the recipe has no name";
    return recipe;
}

// Every Recipe object in a value: at the top, in arrays, in "@graph", in lists; and the recipes a
// recipe's instructions hold.
void FindRecipes(const Json& json, std::uint32_t n, std::vector<std::uint32_t>& found) {
    if (n == kNone) return;
    const Node& node = json.nodes[n];
    if (node.kind != Kind::Array && node.kind != Kind::Object) return;
    if (IsRecipe(json, n)) {
        // The outer recipe is added before those in its instructions. Its other members aren't
        // searched, so a recipe that hangs on another field gets no entry.
        found.push_back(n);
        FindRecipes(json, json.Member(n, "recipeInstructions"), found);
        return;
    }
    // An object's members are its children just as an array's elements are, so this one loop
    // covers both.
    for (std::uint32_t c = node.first; c != kNone; c = json.nodes[c].next) FindRecipes(json, c, found);
}

// Filled across all the values and blocks of one input. `sawError` only picks the message when no
// recipe came out at all.
struct Outcome {
    std::vector<SourceRecipe> recipes;
    bool sawError = false;
};

// One parsed value: its recipes; when it is broken and held none that can be named, the broken
// value itself, if `reportBroken`.
void Collect(const Json& json, std::uint32_t root, const Parser& parser, std::string_view text, std::size_t begin,
             bool reportBroken, Outcome& outcome) {
    std::vector<std::uint32_t> found;
    FindRecipes(json, root, found);
    References references;
    if (!found.empty()) CollectReferences(json, root, references);
    for (const std::uint32_t n : found) outcome.recipes.push_back(ToRecipe(json, n, text, references));
    if (parser.Failed() && found.empty() && reportBroken) {
        SourceRecipe broken;
        // Reading stops here: the rest belongs to the broken value.
        broken.verbatim = std::string(text.substr(begin));
        broken.problem = parser.Error() + " (at byte " + std::to_string(parser.ErrorAt()) + ")";
        outcome.recipes.push_back(std::move(broken));
    }
    if (parser.Failed()) outcome.sawError = true;
}

// A run of JSON values (one, as a rule); a top-level array is read one element at a time, so that a
// long list of recipes needs no more memory than its largest one.
void ReadValues(std::string_view text, bool reportBroken, Outcome& outcome) {
    Json json;
    // This parser only walks the white space, commas and brackets between values. Each value gets
    // a Parser of its own, and its end position is handed back with Seek.
    Parser parser(text, json);
    parser.SkipSpace();
    while (!parser.AtEnd() && !parser.Failed()) {
        if (parser.Peek() == '[') {
            const std::size_t arrayBegin = parser.Position();
            parser.Skip();
            for (;;) {
                parser.SkipSpace();
                // Looking for ']' at the top of the loop covers both the empty array and a comma
                // before the bracket: "[{...},]" ends here.
                if (parser.Peek() == ']') {
                    parser.Skip();
                    break;
                }
                if (parser.AtEnd()) {
                    // Recipes read before the cut are kept as they are; the unfinished array
                    // becomes an entry only when there are none so far.
                    if (reportBroken && outcome.recipes.empty()) {
                        SourceRecipe broken;
                        broken.verbatim = std::string(text.substr(arrayBegin));
                        broken.problem = "the JSON ends inside an unfinished value";
                        outcome.recipes.push_back(std::move(broken));
                    }
                    outcome.sawError = true;
                    return;
                }
                // Drops the nodes of the element before. That is possible because Collect has
                // already copied what it needed out of the table.
                json = Json();
                Parser element(text, json);
                element.Seek(parser.Position());
                const std::size_t begin = element.Position();
                // The depth starts at 1 because the array around the element was opened here, not
                // by Value, and has to count towards the nesting limit.
                const std::uint32_t root = element.Value(1);
                Collect(json, root, element, text, begin, reportBroken, outcome);
                // There is no sure place to go on from after an error, so reading ends; earlier
                // elements stay in `outcome`.
                if (element.Failed()) return;
                parser.Seek(element.Position());
                parser.SkipSpace();
                if (parser.Peek() == ',') parser.Skip();
                else if (parser.Peek() != ']') {
                    outcome.sawError = true;
                    return;
                }
            }
        } else {
            json = Json();
            Parser value(text, json);
            value.Seek(parser.Position());
            const std::size_t begin = value.Position();
            const std::uint32_t root = value.Value(0);
            Collect(json, root, value, text, begin, reportBroken, outcome);
            if (value.Failed()) return;
            // No separator is asked for between top-level values, so "{...} {...}" and one object
            // per line are both read.
            parser.Seek(value.Position());
        }
        parser.SkipSpace();
    }
}

// The page's charset, from <meta charset=...> or <meta http-equiv content="...; charset=...">.
std::string_view PageCharset(std::string_view page) {
    // Only the first 64 KiB are searched, and the name returned is a view into `page`.
    const std::string_view head = page.substr(0, std::size_t{64} << 10);
    const std::size_t at = FindNoCase(head, "charset=");
    if (at == std::string_view::npos) return {};
    // Eight is the length of "charset=". The opening quote of charset="utf-8" is skipped next, and
    // the name ends at the first character that can't belong to it, such as the closing quote.
    std::size_t b = at + 8;
    while (b < head.size() && (head[b] == '"' || head[b] == '\'' || IsSpace(head[b]))) ++b;
    std::size_t e = b;
    while (e < head.size() && ((head[e] >= 'a' && head[e] <= 'z') || (head[e] >= 'A' && head[e] <= 'Z') ||
                               (head[e] >= '0' && head[e] <= '9') || head[e] == '-' || head[e] == '_'))
        ++e;
    return head.substr(b, e - b);
}

std::string ToUtf8(std::string_view bytes, std::string_view charset, const TextDecoder& decode) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
        // A byte order mark settles the matter only if the rest is valid UTF-8; otherwise the mark
        // is gone and the tests below decide.
        if (IsValidUtf8(bytes)) return std::string(bytes);
    }
    // The declared charset is asked before the bytes are, since Latin text can happen to be valid
    // UTF-8: C3 A9 is two letters in such a page, not one. A declared "utf-8" isn't listed, so it
    // has to pass the test below or go to `decode`.
    for (const std::string_view latin1 : {"iso-8859-1", "latin1", "windows-1252", "cp1252", "us-ascii"})
        if (EqualNoCase(charset, latin1)) return Cp1252ToUtf8(bytes);
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return decode(bytes);
}

bool IsHtml(std::string_view text) {
    const std::string_view t = Trim(StripUtf8Bom(text));
    // JSON can't begin with '<', so the first character that is not blank is enough to tell the
    // two apart.
    return !t.empty() && t[0] == '<';
}

// A start tag's attributes as a browser reads them: names in any case, values in double or single
// quotes or none, with their character references decoded. `at` is just past the tag's name; on
// return it is just past the tag's '>' (or at the end of the text when the tag never closes).
struct Attribute {
    std::string_view name;
    std::string value;
};
std::vector<Attribute> StartTagAttributes(std::string_view page, std::size_t& at) {
    std::vector<Attribute> out;
    auto isNameEnd = [](char c) { return IsSpace(c) || c == '=' || c == '>' || c == '/'; };
    while (at < page.size()) {
        while (at < page.size() && (IsSpace(page[at]) || page[at] == '/')) ++at;
        if (at >= page.size()) break;
        if (page[at] == '>') {
            ++at;
            break;
        }
        const std::size_t nameStart = at;
        while (at < page.size() && !isNameEnd(page[at])) ++at;
        if (at == nameStart) ++at;  // a stray '=': skipped
        Attribute a{page.substr(nameStart, at - nameStart), {}};
        std::size_t k = at;
        while (k < page.size() && IsSpace(page[k])) ++k;
        if (k < page.size() && page[k] == '=') {
            ++k;
            while (k < page.size() && IsSpace(page[k])) ++k;
            std::size_t valueStart = k, valueEnd;
            if (k < page.size() && (page[k] == '"' || page[k] == '\'')) {
                const std::size_t close = page.find(page[k], k + 1);
                valueStart = k + 1;
                valueEnd = close == std::string_view::npos ? page.size() : close;
                k = close == std::string_view::npos ? page.size() : close + 1;
            } else {
                while (k < page.size() && !IsSpace(page[k]) && page[k] != '>') ++k;
                valueEnd = k;
            }
            a.value = DecodeEntities(page.substr(valueStart, valueEnd - valueStart));
            at = k;
        }
        out.push_back(std::move(a));
    }
    return out;
}

// Whether a script's type, as the page gives it, is JSON-LD's: "application/ld+json", in any
// case, maybe with a parameter after it.
bool IsJsonLdType(std::string_view type) {
    type = Trim(type);
    const std::size_t semicolon = type.find(';');
    if (semicolon != std::string_view::npos) type = Trim(type.substr(0, semicolon));
    return EqualNoCase(type, "application/ld+json");
}

// The script text without the wrappers pages hide it in from old browsers and old parsers: a
// comment, a CDATA section, each behind a JavaScript comment or not, in any combination.
std::string_view Unwrapped(std::string_view body) {
    static constexpr std::string_view kOpeners[] = {"<!--", "<![CDATA[", "//-->", "//><!--", "//", "/*", "*/"};
    static constexpr std::string_view kClosers[] = {"-->", "]]>", "<!]]>", "<!--", "//", "*/", "/*", "<!"};
    for (bool changed = true; changed;) {
        changed = false;
        body = Trim(body);
        for (const std::string_view o : kOpeners)
            if (body.substr(0, o.size()) == o) {
                body.remove_prefix(o.size());
                changed = true;
                break;
            }
    }
    for (bool changed = true; changed;) {
        changed = false;
        body = Trim(body);
        for (const std::string_view c : kClosers)
            if (body.size() >= c.size() && body.substr(body.size() - c.size()) == c) {
                body.remove_suffix(c.size());
                changed = true;
                break;
            }
    }
    return body;
}

// The contents of the page's <script type="application/ld+json"> blocks.
std::vector<std::string_view> JsonLdBlocks(std::string_view page) {
    std::vector<std::string_view> blocks;
    std::size_t at = 0;
    while ((at = FindNoCase(page, "<script", at)) != std::string_view::npos) {
        at += 7;
        if (at < page.size() && !IsSpace(page[at]) && page[at] != '>' && page[at] != '/') continue;  // <scripts>
        bool jsonLd = false;
        for (const Attribute& a : StartTagAttributes(page, at))
            if (EqualNoCase(a.name, "type")) {
                // The first of two type attributes is the one a browser takes.
                jsonLd = IsJsonLdType(a.value);
                break;
            }
        const std::size_t close = FindNoCase(page, "</script", at);
        if (!jsonLd) {
            // A script's text is no markup: a tag written inside it (by JavaScript) is not one.
            if (close == std::string_view::npos) break;
            at = close;
            continue;
        }
        blocks.push_back(Unwrapped(page.substr(at, close == std::string_view::npos ? std::string_view::npos : close - at)));
        if (close == std::string_view::npos) break;
        at = close;
    }
    return blocks;
}

} // namespace

std::vector<SourceRecipe> ReadJsonLd(std::string_view bytes, const TextDecoder& decode) {
    Outcome outcome;
    // Declared out here because the blocks below are views into it.
    std::string text;
    if (IsHtml(bytes)) {
        // The charset is looked up in the raw bytes, before any decoding, since its result decides
        // how to decode.
        text = ToUtf8(bytes, PageCharset(bytes), decode);
        for (const std::string_view block : JsonLdBlocks(text)) {
            // A page carries several blocks (site, breadcrumbs); a broken one matters only if it
            // could have held a recipe.
            ReadValues(block, block.find("Recipe") != std::string_view::npos, outcome);
        }
    } else {
        text = ToUtf8(bytes, {}, decode);
        ReadValues(text, true, outcome);
    }
    // The result always holds at least one entry: here the untouched input bytes, not the UTF-8
    // text, with the reason nothing was found.
    if (outcome.recipes.empty()) {
        SourceRecipe none;
        none.verbatim = std::string(bytes);
        none.problem = outcome.sawError ? "the JSON-LD is broken and holds no recognisable recipe"
                                        : "no schema.org Recipe found";
        outcome.recipes.push_back(std::move(none));
    }
    // A member of a local object isn't moved on return by itself; without the move every recipe
    // would be copied.
    return std::move(outcome.recipes);
}

bool LooksLikeJsonLd(std::string_view head) {
    const std::string_view t = Trim(StripUtf8Bom(head));
    if (t.empty()) return false;
    if (t[0] == '{' || t[0] == '[')
        return t.find("\"@type\"") != std::string_view::npos || t.find("\"@context\"") != std::string_view::npos ||
               t.find("\"@graph\"") != std::string_view::npos;
    if (t[0] != '<') return false;
    // A saved web page: the recipe's block may lie beyond the first 64 KiB, so the page itself decides.
    for (const std::string_view type : {"ld+json", "ld&#x2b;json", "ld&#43;json", "ld&plus;json"})
        if (FindNoCase(t, type) != std::string_view::npos) return true;
    return StartsWithNoCase(t, "<!doctype html") ||
           FindNoCase(t.substr(0, 1024), "<html") != std::string_view::npos;
}

} // namespace exchange
