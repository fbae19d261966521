// SPDX-License-Identifier: MIT
// A store exported as Meal-Master and imported into an empty store with the default "auto" comes
// back byte for byte, whatever its texts hold.
#include <cstdio>

#include "exchange/mealmaster.h"
#include "exchange/store_export.h"
#include "tests/exchange/import_support.h"

namespace {

// Gives 255 bytes, 0x01 to 0xFF, without zero. Index i holds byte i + 1, so substr(0x20, 90) in
// the store below runs from 0x21 to 0x7A: printable characters, the comma among them, but not the
// tilde.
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
    {"None", {{"Water", "1 c water", "Pour."}}},
    {"~", {{"~7E", "~", "~~"}}},
};

// Adds nothing to ImportTest but a suite name of its own.
class RoundTripTest : public ImportTest {};

TEST_F(RoundTripTest, MealMasterExportImportsBackByteForByte) {
    const std::string source = input_ + "/source";
    std::filesystem::create_directory(source);
    WriteStoreFiles(source, kHostileStore);
    ASSERT_TRUE(exchange::OpenStoreReadOnly(source));
    const std::string file = input_ + "/all.mmf";
    const exchange::ExportResult exported = exchange::ExportStore(file, exchange::ExportFormat::MealMaster, {});
    // Stands before the assertion because ASSERT_TRUE leaves the test when it fails, which would
    // skip the reset.
    ResetStore();
    ASSERT_TRUE(exported.ok) << exported.error;
    // Six recipes in the first category and one in each of the other three.
    EXPECT_EQ(exported.recipes, 9u);

    std::vector<std::string> rejected;
    // Only the paths are set; the other settings keep their defaults, since the default import is
    // what must restore the bytes.
    exchange::ImportRequest request;
    request.paths = {file};
    const auto s = Import(request, &rejected);
    // Comparing with an empty list, not just testing for emptiness, prints the rejected entries
    // when the test fails.
    EXPECT_EQ(rejected, std::vector<std::string>{});
    EXPECT_EQ(s.imported, 9u);
    EXPECT_EQ(s.replaced, 0u);
    const StoreImage back = Reopened();
    ASSERT_EQ(back.size(), kHostileStore.size());
    // Categories and recipes are matched by position, so a new entry in kHostileStore must be put
    // where the reopened store will list it.
    for (std::size_t c = 0; c < back.size(); ++c) {
        EXPECT_EQ(back[c].name, kHostileStore[c].name);
        ASSERT_EQ(back[c].recipes.size(), kHostileStore[c].recipes.size()) << back[c].name;
        for (std::size_t r = 0; r < back[c].recipes.size(); ++r)
            EXPECT_EQ(back[c].recipes[r], kHostileStore[c].recipes[r]) << back[c].name << " recipe " << r;
    }
}

TEST(MealMasterWriter, OneColumnMsHeadsCrLfAndTheCategoryInTheHead) {
    std::string out = exchange::MealMasterFileStart();
    // The ingredient lines are not split into amount and unit. Each goes whole into the text
    // column behind eleven blanks, while direction lines get two blanks and empty ones stay empty.
    exchange::AppendMealMasterRecipe(out, "Soups", {"Leek soup", "2 leeks\r\n1 potato", "Sweat.\r\n\r\nSimmer."});
    EXPECT_EQ(out, std::string(exchange::kMealMasterDeclaration) +
                       "\r\n\r\n"
                       "MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n"
                       "\r\n"
                       "      Title: Leek soup\r\n"
                       " Categories: Soups\r\n"
                       "\r\n"
                       "           2 leeks\r\n"
                       "           1 potato\r\n"
                       "\r\n"
                       "  Sweat.\r\n"
                       "\r\n"
                       "  Simmer.\r\n"
                       "MMMMM\r\n"
                       "\r\n");
}

TEST(MealMasterWriter, OtherReadersSeeAnOrdinaryRecipe) {
    // Read as a file without the declaration, the export is plain Meal-Master.
    std::string out;
    // The hyphen that starts the second ingredient would make it a continuation of "2 leeks", so
    // the writer escapes it as ~2D, its byte value in hexadecimal. Without the declaration the
    // reader leaves the escape as it stands.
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
    // States the escaping rule one byte at a time, as a plain model to hold the writer against.
    // The comma is escaped only in a category, where it would separate two names.
    auto expected = [](std::string_view text, bool category) {
        std::string out;
        for (char c : text) {
            // Where char is signed, bytes from 0x80 up would be negative and pass for control
            // characters without this cast.
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b == 0x7F || b == '~' || (category && b == ',')) {
                // Room for the tilde, two digits and the terminating zero.
                char hex[4];
                std::snprintf(hex, sizeof hex, "~%02X", b);
                out += hex;
            } else {
                out += c;
            }
        }
        // back() needs a text that is not empty; the ones built below have 19 bytes.
        if (text.back() == ' ') out += '~';  // the closing mark after a trailing blank
        return out;
    };
    for (int b = 1; b < 256; ++b) {
        // Nineteen bytes are two blocks of eight and a rest of three, so the byte visits each
        // place in a block and in the tail.
        for (std::size_t at = 0; at < 19; ++at) {
            for (const bool pair : {false, true}) {
                std::string text(19, 'a');
                text[at] = static_cast<char>(b);
                // The second tilde stands nine places on, wrapping round: at 12 it goes to 21 % 19
                // = 2. It never lands on the byte under test.
                if (pair) text[(at + 9) % 19] = '~';
                std::string out;
                exchange::AppendMealMasterRecipe(out, text, {text, "x", "y"});
                // Including the CRLF in the search makes it cover the end of the line, where a
                // trailing blank must be followed by its closing tilde.
                const std::string title = "      Title: " + expected(text, false) + "\r\n";
                const std::string categories = " Categories: " + expected(text, true) + "\r\n";
                EXPECT_NE(out.find(title), std::string::npos) << "byte " << b << " at " << at << " in " << out;
                EXPECT_NE(out.find(categories), std::string::npos) << "byte " << b << " at " << at << " in " << out;
            }
        }
    }
}

}  // namespace
