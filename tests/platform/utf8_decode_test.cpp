// SPDX-License-Identifier: MIT
// Strict UTF-8 of bytes that may end where a read stopped: a character the end cut in two is
// dropped, a whole one at the very end is kept, and bytes that were not cut must be whole.
#include <gtest/gtest.h>

#include "platform/ansi.h"

namespace {

struct CutCase {
    const char* what;
    std::string bytes;
    bool cut;
    std::optional<QString> text;  // nothing: not UTF-8
};

TEST(DecodeUtf8, AReadCutShortDropsOnlyACharacterThatTheEndCutInTwo) {
    const QString e = QString::fromUtf8("\xC3\xA9"), euro = QString::fromUtf8("\xE2\x82\xAC"),
                  clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
    const CutCase cases[] = {
        {"ends after a whole two-byte character", "ab\xC3\xA9", true, "ab" + e},
        {"ends after a whole three-byte character", "ab\xE2\x82\xAC", true, "ab" + euro},
        {"ends after a whole four-byte character", "ab\xF0\x9D\x84\x9E", true, "ab" + clef},
        {"ends after plain ASCII", "abc", true, QString("abc")},
        {"lead byte alone", "ab\xC3", true, QString("ab")},
        {"three-byte character cut after two", "ab\xE2\x82", true, QString("ab")},
        {"four-byte character cut after three", "ab\xF0\x9D\x84", true, QString("ab")},
        {"four-byte character cut after one", "ab\xF0", true, QString("ab")},
        {"only a cut character", "\xE2\x82", true, QString("")},
        {"malformed before the end stays malformed", "a\xC3(b", true, std::nullopt},
        {"a stray continuation byte at the end", "ab\x82", true, std::nullopt},
        {"not cut: a character short at the end is malformed", "ab\xC3", false, std::nullopt},
        {"not cut: whole text", "ab\xC3\xA9", false, "ab" + e},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> got = ansi::DecodeUtf8(c.bytes, c.cut);
        ASSERT_EQ(got.has_value(), c.text.has_value());
        if (got) {
            EXPECT_EQ(got->toStdString(), c.text->toStdString());
        }
    }
    // Without saying that the read was cut, the bytes must be whole.
    EXPECT_FALSE(ansi::DecodeUtf8("ab\xE2\x82").has_value());
}

}  // namespace
