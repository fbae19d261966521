// SPDX-License-Identifier: MIT
// Both UTF-8 checks (the readers' and the code page detection's) at each boundary of the encoding,
// from both sides: the smallest code point of each length against its overlong form, the last
// before the surrogates against the first of them, the last code point against the one after it.
#include <gtest/gtest.h>

#include "exchange/reader_text.h"
#include "exchange/text_encoding.h"

namespace {

struct Boundary {
    const char* name;
    std::string bytes;
    bool valid;
};

TEST(Utf8Boundaries, EachLengthsLimitsHoldOnBothSides) {
    const Boundary cases[] = {
        {"last one-byte", "\x7F", true},
        {"first two-byte", "\xC2\x80", true},
        {"overlong of the last one-byte", "\xC1\xBF", false},
        {"last two-byte", "\xDF\xBF", true},
        {"first three-byte", "\xE0\xA0\x80", true},
        {"overlong of the last two-byte", "\xE0\x9F\xBF", false},
        {"last before the surrogates", "\xED\x9F\xBF", true},
        {"first surrogate", "\xED\xA0\x80", false},
        {"last surrogate", "\xED\xBF\xBF", false},
        {"first after the surrogates", "\xEE\x80\x80", true},
        {"last three-byte", "\xEF\xBF\xBF", true},
        {"first four-byte", "\xF0\x90\x80\x80", true},
        {"overlong of the last three-byte", "\xF0\x8F\xBF\xBF", false},
        {"last code point", "\xF4\x8F\xBF\xBF", true},
        {"one past the last code point", "\xF4\x90\x80\x80", false},
        {"lead byte past the last", "\xF5\x80\x80\x80", false},
        {"whole four-byte at the very end", "ab\xF0\x9F\x8D\xB0", true},
        {"four-byte one short at the end", "ab\xF0\x9F\x8D", false},
        {"three-byte whose last byte is no continuation", "\xE2\x82" "a", false},
    };
    for (const Boundary& c : cases) {
        EXPECT_EQ(exchange::readtext::IsValidUtf8(c.bytes), c.valid) << "readers: " << c.name;
        EXPECT_EQ(exchange::IsValidUtf8(c.bytes), c.valid) << "detection: " << c.name;
    }
}

}  // namespace
