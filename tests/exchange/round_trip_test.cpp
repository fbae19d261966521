// SPDX-License-Identifier: MIT
// A store exported as Meal-Master and imported into an empty store with the default "auto" comes
// back byte for byte, whatever its texts hold.
#include <cstdio>

#include "exchange/mealmaster.h"
#include "exchange/store_mapping.h"
#include "exchange/store_export.h"
#include "tests/exchange/import_support.h"

namespace {

// Byte 0 is left out. Index i holds byte i + 1, so substr(0x20, 90) in the first title below is
// the bytes 0x21 to 0x7A. The counter is an int because an unsigned char would wrap before it
// reached 256.
std::string EveryByte() {
    std::string s;
    for (int b = 1; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}

// Titles start with the letter that puts them in the order they are listed in.
const StoreImage kHostileStore = {
    {"A, comma category ",
     {{"A every byte " + EveryByte().substr(0x20, 90), EveryByte(), EveryByte()},
      {"B syntax", "-----\r\nMMMMM\r\n- leading hyphen\r\n  \r\n\r\n~tilde~\r\n1 c  Looks like an ingredient",
       "MMMMM\r\n-----\r\n---------- Recipe via Meal-Master (tm) v8.05\r\nMMMMM-----SECTION-----\r\n:colon\r\n"
       "  two spaces\r\n\r\n\r\ntrailing   \r\n\ttab\x14\r\n"},
      {"C long lines", std::string(2047, 'i'), std::string(4095, 'd')},
      {"D lone line ends", "a\rb\nc\r\r\n", "\r\n\r\nx\n\r\ny\r"},
      {"E blank ingredients", "\r\n", " "},
      {"F trailing space ", "x ", "y  "}}},
    {"B UTF-8 look-alike \xC3\xA9", {{"Caf\xC3\xA9 \xC3\xA9", "\xC3\xA9" "clair", "\xE2\x80\x94 \xEF\xBB\xBF"}}},
    {"C shapes of real recipes",
     {{"A cr\xE8me br\xFBl\xE9" "e", "2 c cr\xE8me fra\xEE" "che\r\n1-2 tb sugar\r\n1 1/2 lb potatoes\r\n",
       "Yield: 4 servings\r\n\r\n" + std::string(30, 'w') + " " + std::string(200, 'x') + " and " +
           "a paragraph of many words that goes on well past the width of one line of the format, so that it is "
           "wrapped, with a blank at the end \r\n1. Step one.\r\n"},
      {"B markers", "MMMMM\r\n\r\n-----\r\n      2    eggs\r\n  \r\n\r\n" + std::string(100, ' ') + "\r\n",
       "MMMMM\r\n:colon\r\n  -----\r\n \r\n~\r\n"},
      {"C long ingredients", std::string(60, 'a') + "  " + std::string(20, 'b') + "\r\n1 " + std::string(150, 'c') +
           "\r\n2 tb " + std::string(66, 'e') + " ~ f\r\n",
       std::string(76, 'g') + " ~\r\n" + std::string(77, 'h') + " \r\n" + std::string(75, 'i') + "~7E"}}},
    {"None", {{"Water", "1 c water", "Pour."}}},
    {"~", {{"~7E", "~", "~~"}}},
};

// Adds nothing to the import fixture; it gives the test a suite name of its own and the input_
// directory.
class RoundTripTest : public ImportTest {};

// The path is store files, export, emptied store, import, comparison. The number 12 is the count
// of recipes in kHostileStore (6 + 1 + 3 + 1 + 1) and has to change with it.
TEST_F(RoundTripTest, MealMasterExportImportsBackByteForByte) {
    const std::string source = input_ + "/source";
    std::filesystem::create_directory(source);
    WriteStoreFiles(source, kHostileStore);
    ASSERT_TRUE(exchange::OpenStoreReadOnly(source));
    const std::string file = input_ + "/all.mmf";
    const exchange::ExportResult exported = exchange::ExportStore(file, exchange::ExportFormat::MealMaster, {});
    // Runs before the check of the export, because a failed ASSERT leaves the test at once and
    // would skip it.
    ResetStore();
    ASSERT_TRUE(exported.ok) << exported.error;
    EXPECT_EQ(exported.recipes, 12u);

    std::vector<std::string> rejected;
    exchange::ImportRequest request;
    // Names the exported file alone, so the source store, which lies in the same directory, is not
    // part of the request.
    request.paths = {file};
    const auto s = Import(request, &rejected);
    // Compared with an empty list rather than by size, so a failure prints the entries that were
    // rejected.
    EXPECT_EQ(rejected, std::vector<std::string>{});
    EXPECT_EQ(s.imported, 12u);
    EXPECT_EQ(s.replaced, 0u);
    const StoreImage back = Reopened();
    ASSERT_EQ(back.size(), kHostileStore.size());
    // Categories and recipes are compared by position, so their order has to come back too. The
    // ASSERTs on the sizes keep the indexes below within both stores.
    for (std::size_t c = 0; c < back.size(); ++c) {
        EXPECT_EQ(back[c].name, kHostileStore[c].name);
        ASSERT_EQ(back[c].recipes.size(), kHostileStore[c].recipes.size()) << back[c].name;
        for (std::size_t r = 0; r < back[c].recipes.size(); ++r)
            EXPECT_EQ(back[c].recipes[r], kHostileStore[c].recipes[r]) << back[c].name << " recipe " << r;
    }
}

TEST(MealMasterWriter, TheFormatsHeadColumnsAndWidth) {
    std::string out = exchange::MealMasterFileStart();
    exchange::AppendMealMasterRecipe(
        out, "Soups",
        {"Leek soup",
         "2 leeks\r\n1 1/2 c milk\r\n1-2 tbsp butter\r\nsalt\r\n\r\n4 c water, or as much stock as the pot will hold "
         "once the leeks are in it\r\n",
         "Yield: 4 servings\r\n\r\nSweat the leeks in the butter over a low heat until they are soft but not brown, "
         "then add the milk.\r\n\r\nSimmer."});
    // An ingredient line has seven columns for the amount, a blank, two for the unit and a blank;
    // the text starts after these eleven. A "-" there continues the line above. An empty
    // ingredient line is written as two blanks, since a bare one would end the block. The line of
    // one blank after the ingredients closes them and records that they ended with a line end. A
    // directions line that is cut keeps its blank at the cut, as after "but not". The yield is
    // copied to the head and also stays in the directions.
    EXPECT_EQ(out, std::string(exchange::kMealMasterDeclaration) +
                       "\r\n\r\n"
                       "MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n"
                       "\r\n"
                       "      Title: Leek soup\r\n"
                       " Categories: Soups\r\n"
                       "      Yield: 4 servings\r\n"
                       "\r\n"
                       "      2    leeks\r\n"
                       "  1 1/2 c  milk\r\n"
                       "           1-2 tbsp butter\r\n"
                       "           salt\r\n"
                       "  \r\n"
                       "      4 c  water, or as much stock as\r\n"
                       "           -the pot will hold once the\r\n"
                       "           -leeks are in it\r\n"
                       " \r\n"
                       "  Yield: 4 servings\r\n"
                       "\r\n"
                       "  Sweat the leeks in the butter over a low heat until they are soft but not \r\n"
                       "  brown, then add the milk.\r\n"
                       "\r\n"
                       "  Simmer.\r\n"
                       "MMMMM\r\n"
                       "\r\n");
}

TEST(MealMasterWriter, ServingsOfTheRecipeOrOne) {
    // A yield or servings line counts only among the lines that open the directions, and only if
    // its value starts with a count other than zero. The value may have 40 characters: "2 " and 38
    // letters pass, 39 letters do not. A value with a trailing blank, a control byte or a "~" is
    // not taken either. The fallback has two blanks before its 1, which tells it from a "Servings:
    // 1" that was really read.
    const std::pair<std::string, std::string> cases[] = {
        {"Servings: 6\r\n\r\nBake.", "   Servings: 6\r\n"},
        {"Categories: Cakes, Tarts\r\nYield: 2 loaves\r\n\r\nBake.", "      Yield: 2 loaves\r\n"},
        {"Bake.\r\nYield: 2 loaves", "   Servings:  1\r\n"},   // not a line of the head
        {"Yield: about 2 loaves\r\n\r\nBake.", "   Servings:  1\r\n"},  // no count first
        {"Servings: 0\r\n\r\nBake.", "   Servings:  1\r\n"},
        {"Servings: 1\r\n\r\nBake.", "   Servings: 1\r\n"},
        {"Servings: 9\r\n\r\nBake.", "   Servings: 9\r\n"},
        {"Yield: 2 loaves \r\n\r\nBake.", "   Servings:  1\r\n"},
        {"Yield: 2 loaves\x7F\r\n\r\nBake.", "   Servings:  1\r\n"},
        {"Yield: 2 " + std::string(38, 'l') + "\r\n\r\nBake.", "      Yield: 2 " + std::string(38, 'l') + "\r\n"},
        {"Yield: 2 " + std::string(39, 'l') + "\r\n\r\nBake.", "   Servings:  1\r\n"},
        {"Yield: 2 ~ 3\r\n\r\nBake.", "   Servings:  1\r\n"},
        {"", "   Servings:  1\r\n"},
    };
    for (const auto& [directions, head] : cases) {
        std::string out;
        exchange::AppendMealMasterRecipe(out, "Cakes", {"Bread", "1 c flour", directions});
        // The category line before and the empty line after pin the head down: exactly one
        // servings or yield line may stand between them.
        EXPECT_NE(out.find(" Categories: Cakes\r\n" + head + "\r\n"), std::string::npos) << directions << "\n" << out;
    }
}

// The amount and unit columns hold what the format's readers take there; anything else (ranges,
// words, units outside the table) stays in the text, whole.
TEST(MealMasterWriter, AmountsAndUnitCodesInTheirColumnsTheRestInTheText) {
    // An amount goes into its column only if it fits the seven characters: "1 11/16" fills them,
    // "12345678" does not fit and stays text. Something must be left for the text, so in "2 c" the
    // "c" is the ingredient and no unit, and a lone "2" is all text. "2  c flour" stays whole
    // because the columns could not record its second blank. In "1 1 c odd" the second 1 is no
    // fraction, so the amount ends after the first.
    const std::pair<std::string, std::string> cases[] = {
        {"2 eggs", "      2    eggs"},
        {"1/2 c milk", "    1/2 c  milk"},
        {"1 1/2 T sugar", "  1 1/2 T  sugar"},
        {".5 l water", "     .5 l  water"},
        {"2.25 kg flour", "   2.25 kg flour"},
        {"1 11/16 c flour", "1 11/16 c  flour"},
        {"1/ 2 odd", "           1/ 2 odd"},
        {". dots", "           . dots"},
        {"2. c sugar", "     2. c  sugar"},
        {"12345678 grains", "           12345678 grains"},
        {"1-2 lb potatoes", "           1-2 lb potatoes"},
        {"1 -2 leeks", "           1 -2 leeks"},
        {"1/2/3 odd", "           1/2/3 odd"},
        {"1 1 c odd", "      1    1 c odd"},
        {"2 tbsp oil", "      2    tbsp oil"},
        {"2 c", "      2    c"},
        {"2  c flour", "           2  c flour"},
        {"2", "           2"},
        {"2x eggs", "           2x eggs"},
    };
    for (const auto& [line, written] : cases) {
        std::string out;
        exchange::AppendMealMasterRecipe(out, "Test", {"Test", line, "x"});
        // The empty lines on both sides make the match cover the whole ingredient block, so
        // nothing may be written before or after the line.
        EXPECT_NE(out.find("\r\n\r\n" + written + "\r\n\r\n"), std::string::npos) << line << "\n" << out;
    }
}

// Whatever stands where a long line is cut (a blank, a run of blanks, an escape, a "~", the closing
// mark), the pieces give the line back; no written line is wider than 79 columns but for the closing
// mark, and no ingredient line wider than the 39 of the format's ingredient field.
TEST(MealMasterWriter, LongLinesAreCutSoThatTheyComeBackWhole) {
    const std::string fillers[] = {" ", "  ", "   ", "\x01", "~", "\x01 ", " ~", "- ", ": "};
    std::size_t checked = 0;
    // Each length from 60 to 89 is tried, then 90, 113, 136 and 159, which are long enough for
    // more cuts. With 9 fillers, 27 places and 3 leads this makes 24,786 rounds.
    for (std::size_t length = 60; length <= 160; length += length < 90 ? 1 : 23) {
        for (const std::string& filler : fillers) {
            for (std::size_t at = 55; at < 82; ++at) {
                std::string line(length, 'x');
                // The filler is moved back to the last character if its place lies past the end,
                // and can then lengthen the line; resize cuts it to length again. For length 60
                // and place 70, three blanks replace the character at 59 and one of them remains.
                line.replace(std::min(at, length - 1), filler.size(), filler);
                line.resize(length);
                // The leads cover a line of text alone, one whose amount moves into its column,
                // and a range that stays in the text and so shifts every cut.
                for (const std::string& lead : {std::string(), std::string("2 tb "), std::string("1-1 1/2 ")}) {
                    // The ingredients have no final line end and the directions end with a blank,
                    // so both endings must survive along with the cuts.
                    const std::string ingredients = lead + line + "\r\n" + lead + line;
                    const std::string directions = line + "\r\n\r\n" + line + " ";
                    std::string out = exchange::MealMasterFileStart();
                    exchange::AppendMealMasterRecipe(out, "Cut", {"Cut", ingredients, directions});
                    const auto back = exchange::ReadMealMaster(out, [](std::string_view b) { return std::string(b); });
                    ASSERT_EQ(back.size(), 1u);
                    // ReadMealMaster gives the ingredients as separate lines; MapRecipe turns them
                    // back into the one text that can be compared with the input.
                    const exchange::MappedRecipe m = exchange::MapRecipe(back[0], std::nullopt);
                    ASSERT_EQ(m.ingredients, ingredients) << out;
                    ASSERT_EQ(m.directions, directions) << out;
                    std::size_t start = 0;
                    // The directions have no head lines, so the writer falls back to "Servings:",
                    // and the ingredients start after the empty line that follows it. They end at
                    // the next empty line or line of one blank, whichever comes first.
                    const std::size_t ingredientsAt = out.find("\r\n\r\n", out.find("Servings:")) + 4;
                    const std::size_t ingredientsEnd =
                        std::min(out.find("\r\n\r\n", ingredientsAt), out.find("\r\n \r\n", ingredientsAt));
                    for (std::size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2) {
                        const std::size_t width = end - start;
                        const std::size_t limit = start >= ingredientsAt && start < ingredientsEnd ? 39 : 79;
                        // The line at offset 0 is the declaration, which is exempt from the width.
                        ASSERT_TRUE(width <= limit || start == 0) << out.substr(start, width);
                    }
                    ++checked;
                }
            }
        }
    }
    // Guards against loops that run no rounds and would let the test pass without checking
    // anything.
    EXPECT_GT(checked, 1000u);
}

// The declaration is looked for on the lines before the first recipe: an export sent by mail
// still reads back exactly; a declaration after a recipe's head declares nothing.
TEST(MealMasterWriter, TheDeclarationBeforeTheFirstRecipe) {
    std::string recipe;
    exchange::AppendMealMasterRecipe(recipe, "Soups", {"Leek soup", "2 leeks\r\n", "Sweat. "});
    const std::string file = exchange::MealMasterFileStart() + recipe;
    const auto raw = [](std::string_view b) { return std::string(b); };
    // The mail lines end in a bare LF while the export uses CR LF, so the declaration has to be
    // found with both kinds of line end in one file.
    for (const std::string& before : {std::string(), std::string("From: a@example.org\nSubject: soup\n\n")}) {
        EXPECT_TRUE(exchange::HasMealMasterDeclaration(before + file));
        const auto back = exchange::ReadMealMaster(before + file, raw);
        ASSERT_EQ(back.size(), 1u);
        // The empty last entry stands for the line end that closed the ingredients.
        EXPECT_EQ(back[0].ingredients, (std::vector<std::string>{"2 leeks", ""}));
        EXPECT_EQ(back[0].directions, "Sweat. ");
    }
    // Here a whole recipe comes before the declaration. In the next check the declaration lacks
    // its first character, so a partial match on a line of its own is not enough.
    EXPECT_FALSE(exchange::HasMealMasterDeclaration(recipe + file));
    EXPECT_FALSE(exchange::HasMealMasterDeclaration("chatter\n" + std::string(exchange::kMealMasterDeclaration).substr(1)));
}

TEST(MealMasterWriter, OtherReadersSeeAnOrdinaryRecipe) {
    // Read as a file without the declaration, the export is plain Meal-Master.
    std::string out;
    // A "-" at the start of an ingredient would read as the continuation of the line above, so the
    // writer escapes it as ~2D. Without the declaration the reader leaves the escape as it is, and
    // the potato still gets a line of its own.
    exchange::AppendMealMasterRecipe(out, "Soups", {"Leek soup", "2 leeks\r\n-1 potato", "Sweat."});
    const auto recipes = exchange::ReadMealMaster(out, [](std::string_view b) { return std::string(b); });
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].title, "Leek soup");
    EXPECT_EQ(recipes[0].categories, std::vector<std::string>{"Soups"});
    EXPECT_EQ(recipes[0].ingredients, (std::vector<std::string>{"2 leeks", "~2D1 potato"}));
    EXPECT_EQ(recipes[0].directions, "Sweat.");
}

// The writer passes over plain text eight bytes at a time: each byte, at each place in a line and
// beside others to escape, still comes out escaped exactly when it must.
TEST(MealMasterWriter, EscapesEachByteWhereverItStandsInTheLine) {
    // States the escaping rule one byte at a time, apart from the writer's own way of doing it.
    // The comma is escaped only in a category, where it would separate two names. The cast
    // matters: with a signed char, bytes from 0x80 up would be negative and pass for control
    // characters. The text must not be empty, as back() is called on it.
    auto expected = [](std::string_view text, bool category) {
        std::string out;
        for (char c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b == 0x7F || b == '~' || (category && b == ',')) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "~%02X", b);
                out += hex;
            } else {
                out += c;
            }
        }
        if (text.back() == ' ') out += '~';  // the closing mark after a trailing blank
        return out;
    };
    for (int b = 1; b < 256; ++b) {
        // Nineteen bytes are two blocks of eight and three more, so the byte stands at each place
        // of a block and also in the rest.
        for (std::size_t at = 0; at < 19; ++at) {
            for (const bool pair : {false, true}) {
                std::string text(19, 'a');
                text[at] = static_cast<char>(b);
                // The second byte to escape stands nine places on, wrapping round at the end, so
                // it never overwrites the first: place 12 puts it at 2.
                if (pair) text[(at + 9) % 19] = '~';
                std::string out;
                // The same text serves as category and as title, so one recipe checks both forms
                // of the rule.
                exchange::AppendMealMasterRecipe(out, text, {text, "x", "y"});
                const std::string title = "      Title: " + expected(text, false) + "\r\n";
                const std::string categories = " Categories: " + expected(text, true) + "\r\n";
                EXPECT_NE(out.find(title), std::string::npos) << "byte " << b << " at " << at << " in " << out;
                EXPECT_NE(out.find(categories), std::string::npos) << "byte " << b << " at " << at << " in " << out;
            }
        }
    }
}

}  // namespace
