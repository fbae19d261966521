// SPDX-License-Identifier: MIT
#include "exchange/mastercook_xml.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "exchange/mastercook_text.h"
#include "exchange/reader_text.h"

namespace exchange {

namespace {

using namespace readtext;

// Windows1252 also stands for the Latin-1 and ASCII names, and Undeclared is converted like Utf8.
// Other means a declared name that DeclaredCharset does not know, so its non-ASCII text goes
// straight to the caller's decoder.
enum class Charset { Utf8, Windows1252, Latin9, Undeclared, Other };

// Looks only at the first tag of the file. With encoding="ISO-8859-1" the name between the quotes
// is matched without regard to case and gives Windows1252; a missing or unfinished declaration
// gives Undeclared rather than an error.
Charset DeclaredCharset(std::string_view bytes) {
    // A byte order mark settles the matter before the declaration is read, so it wins over
    // whatever encoding is named there.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return Charset::Utf8;
    const std::string_view start = bytes.substr(0, bytes.find('>'));
    if (!StartsWithNoCase(Trim(start), "<?xml")) return Charset::Undeclared;
    const std::size_t at = FindNoCase(start, "encoding");
    if (at == std::string_view::npos) return Charset::Undeclared;
    std::size_t b = start.find_first_of("\"'", at);
    if (b == std::string_view::npos) return Charset::Undeclared;
    // The closing quote must be the same character as the opening one, since a declaration may use
    // either kind.
    const std::size_t e = start.find(start[b], b + 1);
    if (e == std::string_view::npos) return Charset::Undeclared;
    const std::string_view name = Trim(start.substr(b + 1, e - b - 1));
    if (EqualNoCase(name, "utf-8") || EqualNoCase(name, "utf8")) return Charset::Utf8;
    // Files that say ISO-8859-1 hold Windows-1252 bytes (curly quotes); the rest of the two agree.
    for (const std::string_view latin1 : {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1",
                                          "windows-1252", "cp1252", "us-ascii", "ascii"})
        if (EqualNoCase(name, latin1)) return Charset::Windows1252;
    if (EqualNoCase(name, "iso-8859-15") || EqualNoCase(name, "latin-9")) return Charset::Latin9;
    return Charset::Other;
}

// ISO-8859-15 differs from ISO-8859-1 in eight positions, the cases below; every other byte value
// is its own code point. Byte 0xA4, for example, becomes U+20AC, the euro sign, while 0xE9 stays
// U+00E9.
std::string Latin9ToUtf8(std::string_view bytes) {
    std::string out;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        char32_t code = c;
        switch (c) {
        case 0xA4: code = 0x20AC; break;
        case 0xA6: code = 0x0160; break;
        case 0xA8: code = 0x0161; break;
        case 0xB4: code = 0x017D; break;
        case 0xB8: code = 0x017E; break;
        case 0xBC: code = 0x0152; break;
        case 0xBD: code = 0x0153; break;
        case 0xBE: code = 0x0178; break;
        default: break;
        }
        AppendUtf8(out, code);
    }
    return out;
}

// Keeps a reference to the decoder, not a copy, so the decoder must outlive the converter.
// ReadMasterCookXml builds one converter per file and shares it with each RecipeReader.
class TextConverter {
public:
    TextConverter(Charset charset, const TextDecoder& decode) : charset_(charset), decode_(decode) {}

    // Raw element or attribute text to clean UTF-8: code page, references, controls, line ends.
    std::string Convert(std::string_view raw, bool references = true) const {
        // The code page comes first: a reference may expand to UTF-8 bytes, which a later code
        // page conversion would garble. Controls are removed after the references, so that those
        // written as references are seen too.
        std::string text = ToUtf8(raw);
        if (references) text = DecodeEntities(text);
        text = WithoutControls(text);
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            // CR LF and a lone CR both become one LF: "a\r\nb" and "a\rb" each give "a\nb". The
            // extra step of i skips the LF of a pair, which would otherwise add an empty line.
            if (text[i] == '\r') {
                out += '\n';
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                out += text[i] == '\t' ? ' ' : text[i];
            }
        }
        return std::string(Trim(out));
    }

    // The same, for a field of one line: every run of white space one space.
    std::string Line(std::string_view raw) const { return CollapseSpaces(Convert(raw)); }

private:
    // Decides for each piece of text on its own, not for the file: without a known code page, one
    // field can pass as valid UTF-8 while the next goes to the decoder.
    std::string ToUtf8(std::string_view raw) const {
        bool ascii = true;
        for (const char c : raw)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        // Pure ASCII is returned unchanged whatever the declaration says, so the decoder is called
        // only for text with a byte of 0x80 or above.
        if (ascii) return std::string(raw);
        switch (charset_) {
        case Charset::Windows1252: return Cp1252ToUtf8(raw);
        case Charset::Latin9: return Latin9ToUtf8(raw);
        case Charset::Utf8:
        case Charset::Undeclared:
            // XML without a declaration is UTF-8; text that is not gets the caller's decoder.
            if (IsValidUtf8(raw)) return std::string(raw);
            return decode_(raw);
        case Charset::Other: break;
        }
        return decode_(raw);
    }

    Charset charset_;
    const TextDecoder& decode_;
};

// Looser than XML: there is no separate rule for the first character, and any byte from 0x80 up is
// accepted, because names are scanned in the raw bytes before any code page is applied.
bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

// The views point into the scanner's input and hold raw bytes, with no code page or references
// decoded. They stay valid after the token is gone, but not after the input is.
struct Token {
    // Skip covers comments, processing instructions and "<!" declarations. Malformed spans the
    // bytes the scanner gave up on, and Eof is the default, so a token left untouched means the
    // end of the input.
    enum Kind { Text, CData, Start, End, Skip, Malformed, Eof } kind = Eof;
    std::size_t begin = 0, end = 0;  // the token's bytes
    std::string_view name;           // of a start or end tag
    std::string_view text;           // of text and CDATA
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    bool selfClosing = false;
};

// Tokens of the file, one at a time. Never reads past the input; what cannot be a tag is text.
class Scanner {
public:
    explicit Scanner(std::string_view bytes) : s_(bytes) {}
    std::size_t Position() const { return at_; }
    // Used by the recovery in ReadMasterCookXml to jump to the next recipe; the target may lie
    // before the current position, when an unclosed construct has swallowed the rest of the input.
    void Seek(std::size_t at) { at_ = at; }

    // Each call that does not return Eof moves at_ forward by at least one byte, malformed input
    // included, so callers that loop until Eof come to an end. The tests for "<!--" and
    // "<![CDATA[" must stay ahead of the one for "<!", which would match both.
    Token Next() {
        Token t;
        t.begin = at_;
        if (at_ >= s_.size()) return t;
        if (s_[at_] != '<') {
            const std::size_t lt = s_.find('<', at_);
            at_ = lt == std::string_view::npos ? s_.size() : lt;
            t.kind = Token::Text;
            t.text = s_.substr(t.begin, at_ - t.begin);
        } else if (s_.substr(at_, 4) == "<!--") {
            SkipTo("-->", t, Token::Skip);
        } else if (s_.substr(at_, 9) == "<![CDATA[") {
            const std::size_t close = Find("]]>", at_ + 9);
            if (close == std::string_view::npos) {
                t.kind = Token::Malformed;
                at_ = s_.size();
            } else {
                t.kind = Token::CData;
                t.text = s_.substr(at_ + 9, close - at_ - 9);
                at_ = close + 3;
            }
        } else if (s_.substr(at_, 2) == "<?") {
            SkipTo("?>", t, Token::Skip);
        } else if (s_.substr(at_, 2) == "<!") {
            SkipTo(">", t, Token::Skip);
        } else if (s_.substr(at_, 2) == "</") {
            std::size_t i = at_ + 2;
            const std::size_t nameStart = i;
            while (i < s_.size() && IsNameChar(s_[i])) ++i;
            t.name = s_.substr(nameStart, i - nameStart);
            const std::size_t gt = Find(">", i);
            // An end tag may have white space after its name but nothing else. A bad one is
            // skipped through its '>', or to the end of the input when there is none.
            if (t.name.empty() || gt == std::string_view::npos || !IsBlank(s_.substr(i, gt - i))) {
                t.kind = Token::Malformed;
                at_ = gt == std::string_view::npos ? s_.size() : gt + 1;
            } else {
                t.kind = Token::End;
                at_ = gt + 1;
            }
        } else if (at_ + 1 < s_.size() && IsNameChar(s_[at_ + 1])) {
            StartTag(t);
        } else {
            // A lone '<' in text.
            t.kind = Token::Text;
            t.text = s_.substr(at_, 1);
            ++at_;
        }
        t.end = at_;
        return t;
    }

private:
    // Searches that found nothing are remembered, so that many unclosed openings stay linear.
    std::size_t Find(std::string_view close, std::size_t from) {
        // A search that failed from one position must fail from every later one, as the input does
        // not change. The stored views refer to the string literals the callers pass, so a closing
        // mark built at run time must outlive the scanner.
        for (auto& [text, failedFrom] : failed_)
            if (text == close && from >= failedFrom) return std::string_view::npos;
        const std::size_t at = s_.find(close, from);
        if (at == std::string_view::npos) failed_.emplace_back(close, from);
        return at;
    }

    void SkipTo(std::string_view close, Token& t, Token::Kind kind) {
        // The search starts past the two opening characters that the three callers have in common.
        const std::size_t at = Find(close, at_ + 2);
        if (at == std::string_view::npos) {
            t.kind = Token::Malformed;
            at_ = s_.size();
        } else {
            t.kind = kind;
            at_ = at + close.size();
        }
    }

    // Where a quoted value ends: a quote followed by the end of the tag or by the next attribute.
    // MasterCook writes quotes inside values unescaped, so the first quote is not always the end.
    // The search stops at the next '<', which keeps a run of broken tags linear.
    std::size_t ValueEnd(std::size_t from, char quote) const {
        // With no '<' ahead, find returns npos and min turns it into the input's size. That also
        // makes a failed quote search, npos again, end the loop below.
        const std::size_t limit = std::min(s_.find('<', from), s_.size());
        // In name="Mom's "Best" Pie" code="S" the quote before Best is followed directly by a
        // letter and the one after it by Pie without '=', so both belong to the value. The quote
        // after Pie is followed by a space and code=, so it ends the value.
        for (std::size_t q = s_.find(quote, from); q < limit; q = s_.find(quote, q + 1)) {
            std::size_t k = q + 1;
            while (k < s_.size() && IsSpace(s_[k])) ++k;
            // Nothing but white space follows the quote, so the tag itself is cut off and the
            // value is treated as unclosed.
            if (k >= s_.size()) return std::string_view::npos;
            if (s_[k] == '>' || s_.substr(k, 2) == "/>" || s_.substr(k, 2) == "?>") return q;
            if (k > q + 1 && IsNameChar(s_[k])) {
                std::size_t n = k;
                while (n < s_.size() && IsNameChar(s_[n])) ++n;
                while (n < s_.size() && IsSpace(s_[n])) ++n;
                if (n < s_.size() && s_[n] == '=') return q;
            }
        }
        return std::string_view::npos;
    }

    // Returns from inside the loop only when the tag closes properly. Each break leads to the
    // Malformed ending, where the token may already carry a name and some attributes, so callers
    // must test the kind first.
    void StartTag(Token& t) {
        std::size_t i = at_ + 1;
        const std::size_t nameStart = i;
        while (i < s_.size() && IsNameChar(s_[i])) ++i;
        t.name = s_.substr(nameStart, i - nameStart);
        for (;;) {
            while (i < s_.size() && IsSpace(s_[i])) ++i;
            if (i >= s_.size()) break;
            if (s_[i] == '>') {
                t.kind = Token::Start;
                at_ = i + 1;
                return;
            }
            if (s_.substr(i, 2) == "/>") {
                t.kind = Token::Start;
                t.selfClosing = true;
                at_ = i + 2;
                return;
            }
            const std::size_t attrStart = i;
            while (i < s_.size() && IsNameChar(s_[i])) ++i;
            if (i == attrStart) break;
            const std::string_view attr = s_.substr(attrStart, i - attrStart);
            while (i < s_.size() && IsSpace(s_[i])) ++i;
            if (i >= s_.size() || s_[i] != '=') {
                // An attribute without '=' is kept with an empty value, and i already stands on
                // whatever comes after it.
                t.attributes.emplace_back(attr, std::string_view());
                continue;
            }
            ++i;
            while (i < s_.size() && IsSpace(s_[i])) ++i;
            if (i >= s_.size()) break;
            if (s_[i] == '"' || s_[i] == '\'') {
                const std::size_t close = ValueEnd(i + 1, s_[i]);
                if (close == std::string_view::npos) break;
                t.attributes.emplace_back(attr, s_.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < s_.size() && !IsSpace(s_[i]) && s_[i] != '>') ++i;
                t.attributes.emplace_back(attr, s_.substr(valueStart, i - valueStart));
            }
        }
        // The tag never closes: everything up to the next '<' or the end is lost to it.
        t.kind = Token::Malformed;
        // The search starts one past the tag's own '<', otherwise the scanner would stay where it
        // is and return the same broken tag for ever.
        const std::size_t next = s_.find('<', at_ + 1);
        at_ = next == std::string_view::npos ? s_.size() : next;
    }

    std::string_view s_;
    std::size_t at_ = 0;
    std::vector<std::pair<std::string_view, std::size_t>> failed_;
};

// The first attribute of that name wins, whatever its case. A missing attribute and an empty one
// both give an empty view, and the callers treat them alike.
std::string_view Attribute(const Token& t, std::string_view name) {
    for (const auto& [key, value] : t.attributes)
        if (EqualNoCase(key, name)) return value;
    return {};
}

// Elements whose text is one field, and the label it is kept under when it has no field of its own.
struct TextElement {
    std::string_view tag;
    std::string_view label;
};
// A tag with a label needs nothing more than its row here. One with an empty label needs a branch
// of its own in RecipeReader::Read; without one, as for Nam inside a recipe, its text is read and
// dropped.
constexpr TextElement kTextElements[] = {
    {"CatT", ""}, {"DirT", ""}, {"IPrp", ""},  {"RTxt", ""},  {"Nam", ""},
    {"Desc", "Description"},    {"Natn", "Cuisine"},          {"Srce", "Source"},
    {"CpyR", "Copyright"},      {"Wine", "Wine"},             {"SrvI", "Serving Ideas"},
    {"Note", "Notes"},          {"Nutr", "Nutrition"},
};

// A null result sends the tag on to AttributeExtras, which reads attributes instead of text.
const TextElement* FindTextElement(std::string_view tag) {
    for (const TextElement& e : kTextElements)
        if (EqualNoCase(e.tag, tag)) return &e;
    return nullptr;
}

// The fields are already converted when they get here. The preparation comes later, from a child
// element, so the line is put together only when the ingredient ends. Read fills this struct by
// position, so the order of the members matters.
struct Ingredient {
    std::string name, unit, quantity, code, preparation;
};

// MasterCook writes its numbers with six decimals ("2.500000"): the number as people write it.
std::string PlainNumber(std::string value) {
    const std::size_t point = value.find('.');
    // Without digits on both sides of the point the value is left as written, and so is anything
    // holding another character, such as "1.5-2".
    if (point == std::string::npos || point == 0 || point + 1 == value.size()) return value;
    for (std::size_t k = 0; k < value.size(); ++k)
        if (k != point && (value[k] < '0' || value[k] > '9')) return value;
    while (value.back() == '0') value.pop_back();
    // "2.500000" has become "2.5" and stays so, while "4.000000" has become "4." and loses its
    // point here. The loop above cannot go past the point, so "10.000000" gives "10", not "1".
    if (value.back() == '.') value.pop_back();
    return value;
}

// A value MasterCook writes for a field left empty says nothing.
std::string UnlessEmptyField(std::string value) {
    // For quantities this runs after PlainNumber, which turns "0.000000" into the "0" tested here.
    return value == "0" || value == "0:00" ? std::string() : value;
}

std::string IngredientLine(const Ingredient& in) {
    // Group headings (code S) and text lines (code T) are lines of their own.
    if (EqualNoCase(in.code, "S") || EqualNoCase(in.code, "T")) return in.name;
    // Empty parts leave no double space: quantity "2.5", unit "cups", name "flour" and preparation
    // "sifted" give "2.5 cups flour -- sifted", and without a unit "2.5 flour -- sifted".
    std::string line;
    for (const std::string* part : {&in.quantity, &in.unit, &in.name}) {
        if (part->empty()) continue;
        if (!line.empty()) line += ' ';
        line += *part;
    }
    if (!in.preparation.empty()) line += (line.empty() ? "" : " ") + std::string("-- ") + in.preparation;
    return line;
}

// Reads one <RcpE>, its start tag already taken, up to its end tag.
class RecipeReader {
public:
    // The scanner is shared with ReadMasterCookXml, which goes on from where Read leaves it, just
    // past the returned token.
    RecipeReader(Scanner& scanner, const TextConverter& convert) : scanner_(scanner), convert_(convert) {}

    // Returns the token that ended the recipe: its end tag, the next recipe's start, or the input's end.
    Token Read(const Token& start, SourceRecipe& recipe) {
        recipe.title = convert_.Line(Attribute(start, "name"));
        const std::string author = convert_.Line(Attribute(start, "author"));
        if (!author.empty()) recipe.extras.emplace_back("Recipe By", author);
        if (start.selfClosing) {
            // A self-closing recipe has no end tag to return, so one is made up whose end is that
            // of the start tag. The caller then treats it like any complete recipe.
            Token t;
            t.kind = Token::End;
            t.name = "RcpE";
            t.end = start.end;
            return t;
        }
        std::vector<std::string> steps;
        std::string embeddedText;
        std::optional<Ingredient> ingredient;
        // Stores the open ingredient, if there is one, and closes it. A second call does nothing,
        // so an ingredient is stored once whether its end tag, the next ingredient or the end of
        // the recipe comes first.
        const auto flush = [&] {
            if (!ingredient) return;
            const std::string line = IngredientLine(*ingredient);
            if (!line.empty()) recipe.ingredients.push_back(line);
            ingredient.reset();
        };
        for (;;) {
            Token t = scanner_.Next();
            if (t.kind == Token::Eof || t.kind == Token::Malformed) {
                // The flush must come before Finish, which takes an empty ingredient list as a
                // sign that the fields are missing and turns to the embedded text.
                flush();
                Finish(recipe, steps, embeddedText);
                return t;
            }
            if (t.kind == Token::End && EqualNoCase(t.name, "RcpE")) {
                flush();
                Finish(recipe, steps, embeddedText);
                return t;
            }
            if (t.kind == Token::End && EqualNoCase(t.name, "IngR")) flush();
            // Text between elements, comments and other end tags are passed over. Nesting is not
            // tracked: elements are recognised by name at any depth inside the recipe.
            if (t.kind != Token::Start) continue;
            if (EqualNoCase(t.name, "RcpE")) {
                flush();
                Finish(recipe, steps, embeddedText);
                return t;
            }
            if (EqualNoCase(t.name, "IngR")) {
                flush();
                ingredient = Ingredient{convert_.Line(Attribute(t, "name")), convert_.Line(Attribute(t, "unit")),
                                        PlainNumber(convert_.Line(Attribute(t, "qty"))),
                                        convert_.Line(Attribute(t, "code")), {}};
                if (t.selfClosing) flush();
                continue;
            }
            if (const TextElement* element = FindTextElement(t.name)) {
                // There is no end tag to wait for; ReadText would run on and swallow the elements
                // after this one.
                if (t.selfClosing) continue;
                std::string text;
                // The tag name is a view into the input, not into the token, so it stays valid
                // while ReadText fetches further tokens.
                const Token stop = ReadText(t.name, text);
                if (stop.kind != Token::End) {
                    Finish(recipe, steps, embeddedText);
                    return stop;
                }
                if (EqualNoCase(element->tag, "CatT")) {
                    if (!text.empty()) recipe.categories.push_back(CollapseSpaces(text));
                } else if (EqualNoCase(element->tag, "DirT")) {
                    if (!text.empty()) steps.push_back(text);
                } else if (EqualNoCase(element->tag, "IPrp")) {
                    // A preparation counts only while an ingredient is open; after the end tag or
                    // a self-closing ingredient it is dropped.
                    if (ingredient) ingredient->preparation = CollapseSpaces(text);
                } else if (EqualNoCase(element->tag, "RTxt")) {
                    // Only set aside here. Whether it is needed is known when all the other fields
                    // have been read, and Finish decides that.
                    embeddedText = text;
                } else if (!element->label.empty() && !text.empty()) {
                    recipe.extras.emplace_back(std::string(element->label), text);
                }
                continue;
            }
            AttributeExtras(t, recipe);
        }
    }

private:
    // Text of an element up to its end tag; tags inside are dropped, their text kept.
    Token ReadText(std::string_view tag, std::string& text) {
        // Pieces are collected raw and converted together at the end tag. If the element is broken
        // off, text is left untouched and the token that broke it goes back to the caller.
        std::string raw;
        for (;;) {
            Token t = scanner_.Next();
            if (t.kind == Token::Text) {
                raw.append(t.text);
            } else if (t.kind == Token::CData) {
                // CDATA holds no references; protect its '&' from the decoding below.
                std::string_view cdata = t.text;
                for (const char c : cdata) {
                    if (c == '&')
                        raw += "&amp;";
                    else
                        raw += c;
                }
            } else if (t.kind == Token::End && EqualNoCase(t.name, tag)) {
                text = convert_.Convert(raw);
                return t;
            } else if (t.kind == Token::Eof || t.kind == Token::Malformed ||
                       (t.kind == Token::Start && EqualNoCase(t.name, "RcpE")) ||
                       (t.kind == Token::End && EqualNoCase(t.name, "RcpE"))) {
                return t;
            }
        }
    }

    // Handles start tags that Read does not deal with itself; names not listed here add nothing.
    // Empty values are never stored as extras.
    void AttributeExtras(const Token& t, SourceRecipe& recipe) const {
        const auto add = [&](std::string label, std::string value) {
            if (!value.empty()) recipe.extras.emplace_back(std::move(label), std::move(value));
        };
        const auto joined = [&](std::string_view a, std::string_view b) {
            std::string x = convert_.Line(a), y = convert_.Line(b);
            return x.empty() ? y : y.empty() ? x : x + " " + y;
        };
        if (EqualNoCase(t.name, "Serv")) {
            add("Servings", UnlessEmptyField(PlainNumber(convert_.Line(Attribute(t, "qty")))));
        } else if (EqualNoCase(t.name, "PrpT")) {
            add("Preparation Time", UnlessEmptyField(convert_.Line(Attribute(t, "elapsed"))));
        } else if (EqualNoCase(t.name, "TTim")) {
            add("Total Time", UnlessEmptyField(convert_.Line(Attribute(t, "elapsed"))));
        } else if (EqualNoCase(t.name, "Yield")) {
            // A unit alone is not a yield, so it counts only beside a quantity: qty "12.000000"
            // with unit "cookies" gives "12 cookies", and a zero quantity gives nothing.
            const std::string quantity = UnlessEmptyField(PlainNumber(convert_.Line(Attribute(t, "qty"))));
            if (!quantity.empty()) add("Yield", joined(quantity, Attribute(t, "unit")));
        } else if (EqualNoCase(t.name, "AltS")) {
            std::string label = convert_.Line(Attribute(t, "label"));
            add(label.empty() ? "Source" : label, convert_.Line(Attribute(t, "source")));
        } else if (EqualNoCase(t.name, "AltT")) {
            std::string label = convert_.Line(Attribute(t, "label"));
            add(label.empty() ? "Time" : label, convert_.Line(Attribute(t, "elapsed")));
        } else if (EqualNoCase(t.name, "RatE")) {
            add("Rating " + convert_.Line(Attribute(t, "name")), convert_.Line(Attribute(t, "value")));
        }
    }

    // Called once on each way out of Read after a start tag that is not self-closing. Steps are
    // joined with an empty line between them, so "Mix." and "Bake." become two paragraphs.
    void Finish(SourceRecipe& recipe, std::vector<std::string>& steps, const std::string& embeddedText) const {
        for (std::size_t k = 0; k < steps.size(); ++k) {
            if (k > 0) recipe.directions += "\n\n";
            recipe.directions += steps[k];
        }
        // A recipe whose fields are missing is read from the text export MasterCook embeds beside them.
        if (recipe.ingredients.empty() && recipe.directions.empty() && !embeddedText.empty()) {
            // The text was converted to UTF-8 when its element was read, so the decoder passed
            // here hands it back unchanged; decoding it again would garble it.
            const std::vector<SourceRecipe> embedded =
                ReadMasterCookText(embeddedText, [](std::string_view text) { return std::string(text); });
            // With several recipes in the text, or a damaged one, there is no telling what belongs
            // here, so nothing is taken. Otherwise categories, title and extras fill in only where
            // the XML gave none.
            if (embedded.size() == 1 && embedded[0].problem.empty()) {
                recipe.ingredients = embedded[0].ingredients;
                recipe.directions = embedded[0].directions;
                if (recipe.categories.empty()) recipe.categories = embedded[0].categories;
                if (recipe.title.empty()) recipe.title = embedded[0].title;
                if (recipe.extras.empty()) recipe.extras = embedded[0].extras;
            }
        }
    }

    Scanner& scanner_;
    const TextConverter& convert_;
};

} // namespace

// Returns an entry for damaged recipes as well, with the cause in problem, and does not stop at
// the first error. The verbatim copy is cut from the raw input, before any conversion.
std::vector<SourceRecipe> ReadMasterCookXml(std::string_view bytes, const TextDecoder& decode) {
    const TextConverter convert(DeclaredCharset(bytes), decode);
    Scanner scanner(bytes);
    std::vector<SourceRecipe> recipes;
    std::vector<std::string> summary;  // the names <Summ> lists
    bool closed = false;               // </mx2> seen: the file is whole
    std::size_t lastEnd = 0;  // where the last entry's bytes end
    // One past the size lets every first search through. After a failed search it holds that
    // position, and later calls from there on return at once, so many broken tags do not each scan
    // the rest of the file.
    std::size_t noRecipeFrom = bytes.size() + 1;  // no "<RcpE" at or after this position
    const auto nextRecipe = [&](std::size_t from) {
        if (from >= noRecipeFrom) return std::string_view::npos;
        const std::size_t at = FindNoCase(bytes, "<RcpE", from);
        if (at == std::string_view::npos) noRecipeFrom = from;
        return at;
    };
    Token t = scanner.Next();
    while (t.kind != Token::Eof) {
        if (t.kind == Token::End && EqualNoCase(t.name, "mx2")) closed = true;
        if (t.kind == Token::Malformed) {
            // Whatever broke here, the recipes after it are still to be read.
            const std::size_t next = nextRecipe(t.begin + 1);
            if (StartsWithNoCase(bytes.substr(t.begin), "<RcpE")) {
                SourceRecipe broken;
                // The entry covers everything from the broken tag to the next recipe or the end of
                // the input. That next search starts one byte after t.begin, so it cannot find
                // this same tag.
                broken.verbatim = std::string(bytes.substr(t.begin, std::min(next, bytes.size()) - t.begin));
                broken.problem = t.end >= bytes.size() ? "the file ends in the middle of the recipe" : "malformed XML";
                const std::size_t begin = t.begin;
                const std::size_t end = begin + broken.verbatim.size();
                // The last argument tells whether this entry starts exactly where the previous one
                // ended, with no bytes in between.
                AddRecipe(recipes, std::move(broken), begin == lastEnd);
                lastEnd = end;
            }
            // With no further recipe the scanner simply carries on after the malformed token, so a
            // closing </mx2> can still be seen.
            if (next != std::string_view::npos) scanner.Seek(next);
            t = scanner.Next();
            continue;
        }
        // Only names outside recipes arrive here, because RecipeReader consumes those inside. They
        // are converted with Line, as recipe titles are, so that the two can be compared below.
        if (t.kind == Token::Start && EqualNoCase(t.name, "Nam") && !t.selfClosing) {
            std::string text;
            std::string raw;
            for (Token n = scanner.Next(); n.kind == Token::Text || n.kind == Token::CData; n = scanner.Next())
                raw.append(n.text);
            text = convert.Line(raw);
            // A summary lists the recipes of one export; a longer one is not taken at its word.
            constexpr std::size_t kMaxSummaryNames = 65535;
            if (!text.empty() && summary.size() < kMaxSummaryNames) summary.push_back(text);
            t = scanner.Next();
            continue;
        }
        if (!(t.kind == Token::Start && EqualNoCase(t.name, "RcpE"))) {
            t = scanner.Next();
            continue;
        }
        SourceRecipe recipe;
        RecipeReader reader(scanner, convert);
        const Token stop = reader.Read(t, recipe);
        // Must be taken before t is replaced in the branches below, as the verbatim copy and the
        // position check both count from it.
        const std::size_t begin = t.begin;
        if (stop.kind == Token::End) {
            recipe.verbatim = std::string(bytes.substr(begin, stop.end - begin));
            t = scanner.Next();
        } else if (stop.kind == Token::Start) {
            recipe.verbatim = std::string(bytes.substr(begin, stop.begin - begin));
            recipe.problem = "the recipe is not closed before the next one starts";
            // The start tag that ended this recipe has already left the scanner, so it is handed
            // to the next round as it is; fetching a new token would lose that recipe.
            t = stop;
        } else if (stop.kind == Token::Malformed) {
            // Resume at the next recipe; what lies between belongs to this one.
            const std::size_t next = nextRecipe(stop.begin + 1);
            const std::size_t end = next == std::string_view::npos ? bytes.size() : next;
            recipe.verbatim = std::string(bytes.substr(begin, end - begin));
            recipe.problem = stop.end >= bytes.size() ? "the file ends in the middle of the recipe" : "malformed XML";
            scanner.Seek(end);
            t = scanner.Next();
        } else {
            recipe.verbatim = std::string(bytes.substr(begin));
            recipe.problem = "the file ends in the middle of the recipe";
            t = stop;
        }
        // Tested last, so that a structural problem keeps its own message and a title found in the
        // embedded text has had its chance.
        if (recipe.problem.empty() && recipe.title.empty()) recipe.problem = "the recipe has no name";
        // The end has to be worked out before the recipe is moved away, since it depends on the
        // length of the verbatim copy.
        const std::size_t end = begin + recipe.verbatim.size();
        AddRecipe(recipes, std::move(recipe), begin == lastEnd);
        lastEnd = end;
    }
    // A file cut short names in its summary the recipes it lost: account for each of them.
    if (!closed) {
        // Each recipe can answer for one name only. If the summary lists Soup, Soup and Cake and
        // one Soup was read, the second Soup and Cake are reported as lost. The size is fixed
        // before any lost entry is added, so those are never matched.
        std::vector<bool> matched(recipes.size(), false);
        for (const std::string& name : summary) {
            bool found = false;
            for (std::size_t k = 0; k < matched.size() && !found; ++k)
                if (!matched[k] && recipes[k].title == name) matched[k] = found = true;
            if (found) continue;
            SourceRecipe lost;
            // Only the name is known, so the entry has a title and a problem but no verbatim
            // bytes.
            lost.title = name;
            lost.problem = "the file ends before this recipe, which its summary lists";
            recipes.push_back(std::move(lost));
        }
    }
    return recipes;
}

bool LooksLikeMasterCookXml(std::string_view head) {
    const std::string_view text = Trim(StripUtf8Bom(head));
    if (text.empty() || text[0] != '<') return false;
    // The tag may stand anywhere in the text, as a declaration or comments can come before it. A
    // longer name such as "<mx20" does not count, and the search goes on behind it.
    for (std::size_t at = FindNoCase(text, "<mx2"); at != std::string_view::npos; at = FindNoCase(text, "<mx2", at + 1)) {
        const std::size_t after = at + 4;
        // When the text stops right after "<mx2" it is accepted, because the head may be cut at
        // that very place.
        if (after >= text.size() || IsSpace(text[after]) || text[after] == '>' || text[after] == '/') return true;
    }
    return false;
}

} // namespace exchange
