// SPDX-License-Identifier: MIT
// The code pages: what "auto" takes on real text of each, decoding, and the way back into
// Windows-1252 with its stated replacements.
#include <gtest/gtest.h>

#include <string>

#include "exchange/text_encoding.h"

using exchange::Encoding;

namespace {

// Checks three things about text encodings: which one is detected for given bytes, what the bytes
// decode to, and what comes out when UTF-8 is turned back into Windows-1252. Two tables drive most
// of it, one row per test, with input and expected output spelled as bytes. Detection and decoding
// are tested as a chain, the detected encoding being handed to the decoder. The way back also
// reports how many characters it had to replace, and the tests check that count along with the
// text. The remaining tests cover control characters, malformed bytes, the full byte range and the
// encoding names.
struct DetectCase {
    const char* name;
    const char* bytes;
    Encoding expected;
    const char* utf8;  // what the bytes say
};

// Many literals are split because a hex escape swallows every hex digit after it: "\x82" "e" is
// two characters, while "\x82e" would be one escape too large for a char. The same byte may mean
// different things by page, as 0xF8 is a degree sign in code page 437 but ø in Windows-1252, so
// the rows surround such bytes with realistic text. Plain ASCII reads the same in all of these
// encodings and is expected as Windows-1252.
const DetectCase kDetectCases[] = {
    {"Cp437AccentedTitle", "      Title: Cr\x8Ame br\x96l\x82" "e \x85 l'orange\r\n", Encoding::Cp437, "      Title: Crème brûlée à l'orange\r\n"},
    {"Cp437UmlautsAndAHalf", "      2    \x8Epfel, gesch\x84lt\r\n    1/2 c  M\x81sli \xAB cup\r\n", Encoding::Cp437, "      2    Äpfel, geschält\r\n    1/2 c  Müsli ½ cup\r\n"},
    {"Cp437DegreesAfterDigits", "  Bake at 350\xF8" "F until golden; caf\x82 au lait.\r\n", Encoding::Cp437, "  Bake at 350°F until golden; café au lait.\r\n"},
    {"Cp437GermanDirections", "  Die \x8Epfel sch\x84len, in W\x81rfel schneiden und mit Zucker bestreuen.\r\n", Encoding::Cp437, "  Die Äpfel schälen, in Würfel schneiden und mit Zucker bestreuen.\r\n"},
    {"Cp850PortugueseTildes", "      Title: P\xC6o de A\x87\xA3" "car com Lim\xC6o\r\n  Misture a manteiga e o a\x87\xA3" "car at\x82 ficar cremoso. Junte o lim\xC6o.\r\n", Encoding::Cp850, "      Title: Pão de Açúcar com Limão\r\n  Misture a manteiga e o açúcar até ficar cremoso. Junte o limão.\r\n"},
    {"Cp850CapitalAccents", "      Title: CR\xD4ME \xB7NGLAISE \x90PIC\x90" "E\r\n Categories: Desserts, Fran\x87" "ais\r\n", Encoding::Cp850, "      Title: CRÈME ÀNGLAISE ÉPICÉE\r\n Categories: Desserts, Français\r\n"},
    {"Windows1252CurlyQuotesAndDashes", "  Grandma\x92s \x93" "best\x94 pie \x96 bake 1 hour \x97 no less.\r\n", Encoding::Windows1252, "  Grandma’s “best” pie – bake 1 hour — no less.\r\n"},
    {"Windows1252AccentedLetters", "      Title: Jalape\xF1o cr\xE8me fra\xEE" "che\r\n  Add the pi\xF1" "a and the jalape\xF1o.\r\n", Encoding::Windows1252, "      Title: Jalapeño crème fraîche\r\n  Add the piña and the jalapeño.\r\n"},
    {"Windows1252DegreesAndFractions", "  Bake at 180\xB0" "C; add \xBD cup and \xBC tsp.\r\n", Encoding::Windows1252, "  Bake at 180°C; add ½ cup and ¼ tsp.\r\n"},
    {"Windows1252EuroAndEllipsis", "  Costs 3 \x80 a kilo\x85 cheap.\r\n", Encoding::Windows1252, "  Costs 3 € a kilo… cheap.\r\n"},
    {"Utf8WithoutMark", "      Title: Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e \xE2\x80\x94 \xC2\xBD cup\r\n", Encoding::Utf8, "      Title: Crème brûlée — ½ cup\r\n"},
    {"Utf8WithMark", "\xEF\xBB\xBF      Title: Jalape\xC3\xB1o poppers\r\n", Encoding::Utf8, "      Title: Jalapeño poppers\r\n"},
    {"PlainAscii", "      Title: Bean soup\r\n", Encoding::Windows1252, "      Title: Bean soup\r\n"},
};

class DetectTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTest, AutoTakesTheCodePageTheTextWasWrittenIn) {
    const DetectCase& c = GetParam();
    EXPECT_EQ(exchange::DetectEncoding(c.bytes), c.expected);
    // The decoded text must not contain the UTF-8 mark: the row that starts with EF BB BF expects
    // its text to begin at the spaces.
    EXPECT_EQ(exchange::DecodeText(c.bytes, exchange::DetectEncoding(c.bytes)), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(RealText, DetectTest, ::testing::ValuesIn(kDetectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DetectEncoding, Utf8WithAC1ControlIsNotTakenForUtf8) {
    // U+0085 encoded as UTF-8: well-formed, but no text has it; the bytes read as Windows-1252.
    EXPECT_NE(exchange::DetectEncoding("caf\xC2\x85 au lait \xC3\xA9"), Encoding::Utf8);
    // The counterpart without a control character shows that the accent alone does not prevent
    // UTF-8 from being detected.
    EXPECT_EQ(exchange::DetectEncoding("caf\xC3\xA9 au lait"), Encoding::Utf8);
    // Both ends of the C1 block count; the character after it does not.
    EXPECT_NE(exchange::DetectEncoding("caf\xC2\x80 au lait \xC3\xA9"), Encoding::Utf8);
    EXPECT_NE(exchange::DetectEncoding("caf\xC2\x9F au lait \xC3\xA9"), Encoding::Utf8);
    // C2 A0 is U+00A0, the no-break space, which real text does contain; C2 9F just above is
    // U+009F, the last control.
    EXPECT_EQ(exchange::DetectEncoding("caf\xC2\xA0 au lait \xC3\xA9"), Encoding::Utf8);
}

TEST(DecodeText, MalformedUtf8KeepsEveryByte) {
    // E9 announces a three-byte sequence, but "b" cannot continue it. The byte is then read as
    // Windows-1252, giving é (C3 A9), and the "b" survives.
    EXPECT_EQ(exchange::DecodeText("a\xE9" "b", Encoding::Utf8), "a\xC3\xA9" "b");
    EXPECT_EQ(exchange::DecodeText("\xEF\xBB\xBFx", Encoding::Utf8), "x");
}

TEST(Windows1252, EveryByteComesBackUnchanged) {
    std::string all;
    // Byte 0 is left out. The range does include 81, 8D, 8F, 90 and 9D, to which Windows-1252
    // assigns no character; they too must come back as they were and not count as replaced.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::size_t replaced = 0;
    EXPECT_EQ(exchange::Utf8ToWindows1252(exchange::Windows1252ToUtf8(all), &replaced), all);
    EXPECT_EQ(replaced, 0u);
}

struct ReplaceCase {
    const char* name;
    const char* utf8;
    const char* expected;  // Windows-1252
    // Counts characters of the input, not bytes of the output: ⅓ becomes the three bytes "1/3" but
    // counts once, and a heart with its variation selector counts twice though both vanish.
    std::size_t replaced;
};

// A character the code page has passes through uncounted, so in "Łódź" only Ł and ź are replaced,
// ó becomes F3, and the count is 2. A malformed byte becomes "?" here and is counted, whereas
// DecodeText keeps it as a Windows-1252 character.
const ReplaceCase kReplaceCases[] = {
    {"HalfStays", "\xC2\xBD cup", "\xBD cup", 0},
    {"ThirdBecomesDigits", "\xE2\x85\x93 cup", "1/3 cup", 1},
    {"EighthsBecomeDigits", "\xE2\x85\x9B and \xE2\x85\x9E", "1/8 and 7/8", 2},
    {"EmDashIsInTheCodePage", "a\xE2\x80\x94" "b", "a\x97" "b", 0},
    {"MinusAndHyphenBecomeHyphen", "\xE2\x88\x92" "5 \xE2\x80\x90 6", "-5 - 6", 2},
    {"EmojiBecomesNothing", "Pie \xF0\x9F\xA5\xA7!", "Pie !", 1},
    {"EmojiWithVariationSelector", "\xE2\x9D\xA4\xEF\xB8\x8F love", " love", 2},
    {"ThinSpaceBecomesSpace", "5\xE2\x80\x89g", "5 g", 1},
    {"ZeroWidthSpaceBecomesNothing", "a\xE2\x80\x8B" "b", "ab", 1},
    {"AlmostEqual", "\xE2\x89\x88 2 cups", "~ 2 cups", 1},
    {"DegreesCelsiusSign", "180\xE2\x84\x83", "180\xB0" "C", 1},
    {"PolishLetterLosesItsMark", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "L\xF3" "dz", 2},
    {"OtherScriptBecomesQuestionMark", "\xE5\x8D\x88", "?", 1},
    {"MalformedByte", "a\xFF" "b", "a?b", 1},
};

class ReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTest, CharactersTheCodePageLacksAreReplacedAndCounted) {
    const ReplaceCase& c = GetParam();
    // Starts at zero so that a row expecting 0 also shows that nothing was added.
    std::size_t replaced = 0;
    EXPECT_EQ(exchange::Utf8ToWindows1252(c.utf8, &replaced), c.expected);
    EXPECT_EQ(replaced, c.replaced);
}

INSTANTIATE_TEST_SUITE_P(Rule, ReplaceTest, ::testing::ValuesIn(kReplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EncodingName, EveryNameParsesBack) {
    // A new encoding has to be added to this list by hand, or its name goes untested.
    for (Encoding e : {Encoding::Auto, Encoding::Cp437, Encoding::Cp850, Encoding::Windows1252, Encoding::Utf8})
        EXPECT_EQ(exchange::ParseEncodingName(exchange::EncodingName(e)), e);
    EXPECT_EQ(exchange::ParseEncodingName("UTF-8"), Encoding::Utf8);
    // An unknown name gives an empty result rather than falling back to some encoding.
    EXPECT_FALSE(exchange::ParseEncodingName("latin-1"));
}

}  // namespace
