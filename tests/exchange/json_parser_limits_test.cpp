// SPDX-License-Identifier: MIT
// The JSON parser at its nesting limit from both sides, and where a broken text is said to break
// (the byte that the reject reason names).
#include <gtest/gtest.h>

#include "exchange/json_parser.h"

namespace {

using exchange::json::Json;
using exchange::json::Parser;

struct Parsed {
    bool failed;
    std::string error;
    std::size_t at;
};

Parsed Parse(const std::string& text) {
    Json json;
    Parser parser(text, json);
    parser.Value(0);
    return {parser.Failed(), parser.Error(), parser.ErrorAt()};
}

TEST(JsonParserLimits, NestingIsReadUpToItsLimitAndNotOneLevelBeyond) {
    const std::size_t limit = exchange::kMaxJsonDepth;
    const Parsed at = Parse(std::string(limit, '[') + std::string(limit, ']'));
    EXPECT_FALSE(at.failed) << at.error;
    const Parsed beyond = Parse(std::string(limit + 1, '[') + std::string(limit + 1, ']'));
    EXPECT_TRUE(beyond.failed);
    EXPECT_EQ(beyond.error, "the JSON is nested too deeply");
    EXPECT_EQ(beyond.at, limit) << "the bracket one level too deep";
    // Objects count as arrays do.
    std::string objects;
    for (std::size_t i = 0; i < limit; ++i) objects += "{\"a\":";
    objects += "1" + std::string(limit, '}');
    EXPECT_FALSE(Parse(objects).failed);
}

// The first fault is the one reported, at the byte where it stands.
TEST(JsonParserLimits, ABrokenTextIsReportedAtTheByteWhereItBreaks) {
    struct Case {
        const char* text;
        const char* error;
        std::size_t at;
    };
    const Case cases[] = {
        {"{\"name\": \"Soup\", \"x\" 1}", "a ':' was expected in the JSON", 21},
        {"[1, 2 3]", "a ',' was expected in the JSON", 6},
        {"{\"a\": [1, 2], 7: 3}", "a member name was expected in the JSON", 14},
        {"[1, @]", "unexpected character in the JSON", 4},
        {"  ", "the JSON ends where a value should be", 2},
        {"[[1, 2]", "the JSON ends inside an unfinished value", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = Parse(c.text);
        EXPECT_TRUE(p.failed);
        EXPECT_EQ(p.error, c.error);
        EXPECT_EQ(p.at, c.at);
    }
}

}  // namespace
