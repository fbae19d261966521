// SPDX-License-Identifier: MIT
#pragma once
// JSON, into a flat table of nodes: no recursion on destruction, and a value cut short keeps what
// was read of it (its unfinished containers are marked so).
// The parser is lenient where pages are: raw line ends and tabs inside strings, a comma before a
// closing bracket; it is strict about size: nesting and the number of parts are bounded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// Deeper JSON is refused as malformed (nothing in a recipe comes near it); so is a single JSON value
// of more than this many parts.
inline constexpr std::size_t kMaxJsonDepth = 200;
inline constexpr std::size_t kMaxJsonNodes = 1'000'000;

namespace json {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

struct Node {
    Kind kind = Kind::Null;
    bool complete = false;
    std::uint32_t first = kNone, last = kNone, next = kNone;  // children, in order
    std::uint32_t key = kNone;                                // a member's name, in Json::strings
    std::uint32_t text = kNone;                               // a scalar's text, in Json::strings
    std::size_t begin = 0, end = 0;                           // its bytes in the text
};

struct Json {
    std::vector<Node> nodes;
    std::vector<std::string> strings;

    const std::string& Text(std::uint32_t n) const {
        static const std::string empty;
        return n != kNone && nodes[n].text != kNone ? strings[nodes[n].text] : empty;
    }
    // A member of an object by name, or kNone.
    std::uint32_t Member(std::uint32_t object, std::string_view name) const {
        if (object == kNone || nodes[object].kind != Kind::Object) return kNone;
        for (std::uint32_t c = nodes[object].first; c != kNone; c = nodes[c].next)
            if (strings[nodes[c].key] == name) return c;
        return kNone;
    }
};

// Reads values of `text` into `json`, from the position it is put at.
class Parser {
public:
    Parser(std::string_view text, Json& json) : s_(text), json_(json) {}

    std::size_t Position() const { return at_; }
    void Seek(std::size_t at) { at_ = at; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    std::size_t ErrorAt() const { return errorAt_; }

    void SkipSpace();
    bool AtEnd() const { return at_ >= s_.size(); }
    char Peek() const { return at_ < s_.size() ? s_[at_] : '\0'; }
    void Skip() { ++at_; }

    // The value at the position (after white space), nested `depth` deep; kNone when none could be
    // made of it. After an error Failed() says so, and what was read stays in the table.
    std::uint32_t Value(std::size_t depth);

private:
    std::uint32_t Fail(std::string why);
    std::uint32_t NewNode(Kind kind, std::size_t begin);
    std::uint32_t Scalar(Kind kind, std::string text, std::size_t begin);
    void Append(std::uint32_t parent, std::uint32_t child);
    std::uint32_t Container(std::size_t depth, Kind kind);
    unsigned Hex4(std::size_t at, bool& ok) const;

    // A string; raw line ends and tabs inside it, invalid JSON that pages carry, are kept as they are.
    bool String(std::string& out);

    std::string_view s_;
    Json& json_;
    std::size_t at_ = 0;
    bool failed_ = false;
    std::string error_;
    std::size_t errorAt_ = 0;
};


} // namespace json

} // namespace exchange
