// SPDX-License-Identifier: MIT
// The text helpers every reader stands on: line ends, UTF-8 checks, code page conversion, character
// references, columns counted in characters, and the joining of tiny broken fragments.
#include "exchange/reader_text.h"

#include "tests/exchange/reader_fixtures.h"

namespace {

using namespace exchange::readtext;
using ::testing::ElementsAre;

// A CR LF pair is one line end, and a CR or an LF alone is one too. In "a\r\r\nb\n" the first CR
// ends "a" and the pair then ends an empty line. A line end that closes the text opens no further
// line, so "\n\n" gives two lines, and an empty text gives none.
TEST(ReaderTextTest, LineEnds) {
    EXPECT_THAT(SplitLines("a\r\nb\nc\rd"), ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(SplitLines("a\r\r\nb\n"), ElementsAre("a", "", "b"));
    EXPECT_THAT(SplitLines("\n\n"), ElementsAre("", ""));
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_THAT(SplitLines("no end"), ElementsAre("no end"));
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

TEST(ReaderTextTest, Utf8Validity) {
    // The neighbours of a limit matter most: F4 8F BF BF is U+10FFFF and passes, F4 90 80 80 would
    // be U+110000 and fails. An overlong form spells a code point in more bytes than it needs, as
    // C0 AF does for "/".
    const Utf8Case cases[] = {
        {"ASCII", "plain", true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\xB0", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"past the highest", "\xF4\x90\x80\x80", false},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"cut short at the end", "ab\xE2\x82", false},
        {"lone continuation byte", "\x80", false},
        {"Windows-1252 letter", "caf\xE9", false},
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.name;
}

TEST(ReaderTextTest, Windows1252ToUtf8) {
    // Every byte from 0x80 to 0x9F, the range where Windows-1252 and Latin-1 part.
    std::string high;
    for (int b = 0x80; b < 0xA0; ++b) high += static_cast<char>(b);
    // Five bytes of the range (81, 8D, 8F, 90, 9D) have no Windows-1252 character; each becomes
    // the control code point of its own number, so 81 gives C2 81.
    EXPECT_EQ(Cp1252ToUtf8(high),
              "€\xC2\x81‚ƒ„…†‡ˆ‰Š‹Œ\xC2\x8DŽ\xC2\x8F\xC2\x90‘’“”•–—˜™š›œ\xC2\x9DžŸ");
    EXPECT_EQ(Cp1252ToUtf8("a\xA0\xBD\xE9\xFF"), "a\xC2\xA0½éÿ");
}

struct ReferenceCase {
    const char* name;
    std::string text;
    std::string decoded;
};

TEST(ReaderTextTest, CharacterReferences) {
    // References that cannot be decoded stay in the text as they stand, while zero becomes U+FFFD.
    // The numbers 146 and 128 are taken as the Windows-1252 bytes 92 and 80.
    const ReferenceCase cases[] = {
        {"named", "&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
        {"first and last Latin-1 names", "&nbsp;&yuml;", "\xC2\xA0ÿ"},
        {"punctuation names", "&ndash;&mdash;&hellip;&rsquo;&euro;&frac13;", "–—…’€⅓"},
        {"decimal and hexadecimal", "&#65;&#x42;&#X43;", "ABC"},
        {"numbers of Windows-1252 punctuation", "&#146;&#128;", "’€"},
        {"zero", "&#0;", "\xEF\xBF\xBD"},
        {"past the last code point", "&#x110000;", "&#x110000;"},
        {"no semicolon", "&amp x", "&amp x"},
        {"numbers without a semicolon, as browsers read them", "ld&#x2Bjson &#43x &#65", "ld+json +x A"},
        {"a number runs to its last digit", "&#x41BC;&#x42G", "\xE4\x86\xBC" "BG"},
        {"no digits", "&#; &#x; &#xG", "&#; &#x; &#xG"},
        {"unknown", "&zzz;", "&zzz;"},
        {"case matters", "&EACUTE; &Eacute;", "&EACUTE; É"},
        {"empty", "&;", "&;"},
        {"too long to be one", "&verylongname;", "&verylongname;"},
    };
    for (const ReferenceCase& c : cases) EXPECT_EQ(DecodeEntities(c.text), c.decoded) << c.name;
}

TEST(ReaderTextTest, SmallHelpers) {
    EXPECT_EQ(ColumnOffset("ab", 0), 0u);
    // "é" is one column but two bytes, so column 1 starts at byte 2. A column past the end gives
    // the length of the text.
    EXPECT_EQ(ColumnOffset("é b", 1), 2u);
    EXPECT_EQ(ColumnOffset("é b", 2), 3u);
    EXPECT_EQ(ColumnOffset("ab", 5), 2u);
    EXPECT_EQ(CollapseSpaces("  a \t\r\n b  "), "a b");
    // The explicit length keeps the string from ending at its first NUL. Ten counts the nine
    // characters written and the literal's own closing NUL, which has to go as well.
    EXPECT_EQ(WithoutControls(std::string("a\0b\x01\tc\r\n\x7F", 10)), "ab\tc\r\n");
    EXPECT_EQ(FindNoCase("xxABCx", "abc"), 2u);
    EXPECT_EQ(FindNoCase("xxABCx", "abc", 3), std::string_view::npos);
    EXPECT_EQ(FindNoCase("ab", "abc"), std::string_view::npos);
    EXPECT_TRUE(StartsWithNoCase("Exported", "EXP"));
    EXPECT_TRUE(EndsWithNoCase("a.MX2", ".mx2"));
    EXPECT_FALSE(EndsWithNoCase("mx2", ".mx2"));
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimRight(" a  "), " a");
    EXPECT_EQ(StripUtf8Bom("\xEF\xBB\xBFx"), "x");
}

// Joining needs two small broken fragments with the same problem, the second one flagged as
// adjacent by the last argument. Each later call breaks one of these conditions, which leaves six
// entries from eight calls.
TEST(ReaderTextTest, TinyBrokenFragmentsJoinOnlyTheirLike) {
    std::vector<exchange::SourceRecipe> recipes;
    const auto broken = [](std::string bytes, std::string why) {
        exchange::SourceRecipe r;
        r.verbatim = std::move(bytes);
        r.problem = std::move(why);
        return r;
    };
    AddRecipe(recipes, broken("<a>", "bad"), true);
    AddRecipe(recipes, broken("<b>", "bad"), true);                   // joins
    AddRecipe(recipes, broken("<c>", "other"), true);                 // another problem
    AddRecipe(recipes, broken("<d>", "other"), false);                // not next to it
    AddRecipe(recipes, broken(std::string(64, 'e'), "other"), true);  // large enough to stand alone
    // Both copies have an empty problem; that these are equal must not count as being alike.
    exchange::SourceRecipe sound;
    sound.title = "T";
    sound.verbatim = "x";
    AddRecipe(recipes, sound, true);
    AddRecipe(recipes, sound, true);  // a recipe read never joins
    ASSERT_EQ(recipes.size(), 6u);
    EXPECT_EQ(recipes[0].verbatim, "<a><b>");
    EXPECT_EQ(recipes[1].verbatim, "<c>");
    EXPECT_EQ(recipes[2].verbatim, "<d>");
}

} // namespace
