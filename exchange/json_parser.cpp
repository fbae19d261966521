// SPDX-License-Identifier: MIT
#include "exchange/json_parser.h"

#include <utility>

#include "exchange/reader_text.h"

namespace exchange::json {

using readtext::AppendUtf8;
using readtext::IsSpace;

// Turns JSON text into a flat tree by recursive descent: Value picks the kind from the first
// character and passes objects and arrays to Container, which calls Value again for what they
// hold. Nodes sit in one vector and refer to each other by index, with kNone for no node; member
// names and scalar texts share a second vector. The methods share the cursor at_ and one failure
// state. Containers still open when parsing fails stay in the tree with complete left false.
void Parser::SkipSpace() {
    while (at_ < s_.size() && IsSpace(s_[at_])) ++at_;
}

// Gives the new node's index, or kNone when none was made. A container that breaks off still gives
// its index, so only failed_ tells whether parsing went well.
std::uint32_t Parser::Value(std::size_t depth) {
    SkipSpace();
    if (AtEnd()) return Fail("the JSON ends where a value should be");
    const char c = s_[at_];
    if (c == '{' || c == '[') return Container(depth, c == '{' ? Kind::Object : Kind::Array);
    if (c == '"') {
        const std::size_t begin = at_;
        std::string text;
        if (!String(text)) return kNone;
        return Scalar(Kind::String, std::move(text), begin);
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
        const std::size_t begin = at_;
        while (at_ < s_.size() && (s_[at_] == '-' || s_[at_] == '+' || s_[at_] == '.' || s_[at_] == 'e' ||
                                   s_[at_] == 'E' || (s_[at_] >= '0' && s_[at_] <= '9')))
            ++at_;
        // A number stays text exactly as spelled: 1.50 keeps its last zero.
        return Scalar(Kind::Number, std::string(s_.substr(begin, at_ - begin)), begin);
    }
    for (const auto& [word, kind] : {std::pair{std::string_view("true"), Kind::Bool},
                                     std::pair{std::string_view("false"), Kind::Bool},
                                     std::pair{std::string_view("null"), Kind::Null}}) {
        if (s_.substr(at_, word.size()) == word) {
            const std::size_t begin = at_;
            at_ += word.size();
            return Scalar(kind, std::string(word), begin);
        }
    }
    return Fail("unexpected character in the JSON");
}

std::uint32_t Parser::Fail(std::string why) {
    // The first failure keeps its reason and position; later calls change neither.
    if (!failed_) {
        failed_ = true;
        error_ = std::move(why);
        errorAt_ = at_;
    }
    return kNone;
}

std::uint32_t Parser::NewNode(Kind kind, std::size_t begin) {
    if (json_.nodes.size() >= kMaxJsonNodes) return Fail("the JSON value is too large");
    Node n;
    n.kind = kind;
    n.begin = begin;
    n.end = begin;
    json_.nodes.push_back(n);
    return static_cast<std::uint32_t>(json_.nodes.size() - 1);
}

std::uint32_t Parser::Scalar(Kind kind, std::string text, std::size_t begin) {
    const std::uint32_t n = NewNode(kind, begin);
    // NewNode may refuse at the node limit, and kNone must not be used as an index.
    if (n == kNone) return kNone;
    json_.strings.push_back(std::move(text));
    json_.nodes[n].text = static_cast<std::uint32_t>(json_.strings.size() - 1);
    json_.nodes[n].complete = true;
    json_.nodes[n].end = at_;
    return n;
}

void Parser::Append(std::uint32_t parent, std::uint32_t child) {
    // The last link makes appending constant in time and keeps the children in document order.
    // Nothing here grows the vector, so the reference holds.
    Node& p = json_.nodes[parent];
    if (p.last == kNone)
        p.first = child;
    else
        json_.nodes[p.last].next = child;
    p.last = child;
}

std::uint32_t Parser::Container(std::size_t depth, Kind kind) {
    if (depth >= kMaxJsonDepth) return Fail("the JSON is nested too deeply");
    // Held as an index, because parsing the children adds nodes and may move the vector's storage.
    const std::uint32_t node = NewNode(kind, at_);
    if (node == kNone) return kNone;
    const char close = kind == Kind::Object ? '}' : ']';
    ++at_;
    for (;;) {
        SkipSpace();
        if (AtEnd()) {
            Fail("the JSON ends inside an unfinished value");
            break;
        }
        // A comma before the closing bracket is tolerated, as browsers' pages are hand-written.
        if (s_[at_] == close) {
            ++at_;
            json_.nodes[node].complete = true;
            break;
        }
        std::uint32_t key = kNone;
        if (kind == Kind::Object) {
            std::string name;
            if (s_[at_] != '"') {
                Fail("a member name was expected in the JSON");
                break;
            }
            if (!String(name)) break;
            SkipSpace();
            if (Peek() != ':') {
                Fail("a ':' was expected in the JSON");
                break;
            }
            ++at_;
            json_.strings.push_back(std::move(name));
            key = static_cast<std::uint32_t>(json_.strings.size() - 1);
        }
        const std::uint32_t child = Value(depth + 1);
        if (child != kNone) {
            // Array elements get kNone as their key; duplicate member names are all kept, each as
            // its own child.
            json_.nodes[child].key = key;
            Append(node, child);
        }
        // Tested after the append, so a child container cut off midway still hangs in the tree:
        // [1,[2 yields the outer array holding 1 and an unfinished array with 2.
        if (failed_) break;
        // A closing bracket is only looked at here; the top of the loop consumes it. [1 2] fails
        // at the 2.
        SkipSpace();
        if (Peek() == ',') {
            ++at_;
        } else if (Peek() != close) {
            Fail(AtEnd() ? "the JSON ends inside an unfinished value" : "a ',' was expected in the JSON");
            break;
        }
    }
    json_.nodes[node].end = at_;
    return node;
}

unsigned Parser::Hex4(std::size_t at, bool& ok) const {
    unsigned value = 0;
    ok = at + 4 <= s_.size();
    for (std::size_t k = 0; ok && k < 4; ++k) {
        const char c = s_[at + k];
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<unsigned>(c - 'A' + 10);
        else
            ok = false;
    }
    return value;
}

bool Parser::String(std::string& out) {
    ++at_;
    for (;;) {
        const std::size_t stop = s_.find_first_of("\"\\", at_);
        if (stop == std::string_view::npos) {
            at_ = s_.size();
            Fail("the JSON ends inside a string");
            return false;
        }
        out.append(s_.substr(at_, stop - at_));
        at_ = stop + 1;
        if (s_[stop] == '"') return true;
        // A backslash as the last byte leads back to the search, which finds nothing and reports
        // the unfinished string.
        if (at_ >= s_.size()) continue;
        const char e = s_[at_++];
        switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
            bool ok;
            char32_t code = Hex4(at_, ok);
            if (!ok) {
                out += 'u';
                break;
            }
            at_ += 4;
            if (code >= 0xD800 && code <= 0xDBFF && s_.substr(at_, 2) == "\\u") {
                const unsigned low = Hex4(at_ + 2, ok);
                if (ok && low >= 0xDC00 && low <= 0xDFFF) {
                    // Joins a surrogate pair: D83C and DF55 give 0x10000 + 0xF000 + 0x355 =
                    // 0x1F355. The cursor then skips the second escape's six characters; without a
                    // matching low half it stays, and that escape is read by itself.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    at_ += 6;
                }
            }
            AppendUtf8(out, code);
            break;
        }
        default: out += e; break;  // \" \\ \/ and unknown escapes stand for the character itself
        }
    }
}

} // namespace exchange::json
