// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ansi.h"

// Checks the conversions between byte strings in the program's code page and QString: the mapping
// both ways, the replacement of what the code page lacks, line breaks, and copying into a fixed
// buffer. The loop starts at 1, so the zero byte is not part of the round trip, and 255 bytes must
// give 255 characters.
TEST(Ansi, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = ansi::ToQString(all);
    ASSERT_EQ(text.size(), 255);
    EXPECT_TRUE(ansi::IsRepresentable(text));
    EXPECT_EQ(ansi::FromQString(text), all);
}

TEST(Ansi, MapsTheCodePageCharacters) {
    struct Case {
        unsigned char byte;
        char16_t unicode;
    } cases[] = {{0x41, u'A'},    {0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x92, u'\u2019'},
                 {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'}};
    for (const Case& c : cases) {
        // The zero after the byte ends it as a C string.
        const char bytes[] = {static_cast<char>(c.byte), 0};
        const QString text = ansi::ToQString(bytes);
        ASSERT_EQ(text.size(), 1) << int(c.byte);
        EXPECT_EQ(text[0].unicode(), c.unicode) << int(c.byte);
        EXPECT_EQ(ansi::FromQString(QString(QChar(c.unicode))), std::string(1, static_cast<char>(c.byte)));
    }
}

TEST(Ansi, CharactersOutsideTheCodePage) {
    for (char16_t u : {u'\u4E2D', u'\u0100', u'\u2603', u'\u20AD'}) {
        EXPECT_FALSE(ansi::IsRepresentable(QChar(u))) << int(u);
        EXPECT_EQ(ansi::FromQString(QString(QChar(u))), "?");
    }
    // Here the CJK character is removed rather than replaced by a question mark, while the euro
    // sign stays because the code page has it at 0x80.
    EXPECT_EQ(ansi::KeepRepresentable(QString::fromUtf8("a\xE4\xB8\xAD" "b\xE2\x82\xAC")), QString::fromUtf8("ab\xE2\x82\xAC"));
}

TEST(Ansi, LineBreakConversions) {
    struct Case {
        const char* program;  // CR LF form
        const char* widget;   // LF form
    } cases[] = {{"", ""}, {"a\r\nb", "a\nb"}, {"\r\n\r\n", "\n\n"}, {"end\r\n", "end\n"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ansi::CrLfToLf(QString::fromLatin1(c.program)), QString::fromLatin1(c.widget)) << c.program;
        EXPECT_EQ(ansi::LfToCrLf(QString::fromLatin1(c.widget)), QString::fromLatin1(c.program)) << c.widget;
    }
    EXPECT_EQ(ansi::CrLfToLf(QStringLiteral("a\rb\n")), QStringLiteral("a\nb\n"));  // a lone CR is a break too
}

TEST(Ansi, CopyToBufferKeepsSizeMinusOne) {
    char buffer[8];
    // Filling with x first shows that the terminator is written by the call: of the ten characters
    // seven fit, and the eighth byte holds the zero.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(ansi::CopyToBuffer(QStringLiteral("abcdefghij"), buffer, 8), 7);
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_EQ(ansi::CopyToBuffer(QStringLiteral("ab"), buffer, 8), 2);
    EXPECT_STREQ(buffer, "ab");
}
