// SPDX-License-Identifier: MIT
// MasterCook text exports: the head lines, the category columns, the ingredient table's columns,
// directions, the MC6 quoted values, notes after the spaced rule, every line end, and files that
// end early. Every recipe of a file comes back, read or with its problem.
#include "exchange/mastercook_text.h"

#include "tests/exchange/reader_fixtures.h"

namespace {

using exchange::ReadMasterCookText;
using exchange::SourceRecipe;
using namespace exchange_test;
using ::testing::ElementsAre;

// Reads a fixture with chatter ahead of its first header and checks the three recipes field by
// field, then their raw text. They must come back in the order of the file. The fixture and these
// expectations belong together: a change to one has to be matched in the other.
TEST(MasterCookTextTest, ReadsThreeRecipesWithChatterBeforeThem) {
    CountingDecoder decoder;
    const std::string file = Fixture("mxp_three_recipes.mxp");
    const auto recipes = ReadMasterCookText(file, decoder.Get());
    ASSERT_EQ(recipes.size(), 3u);
    EXPECT_EQ(Problems(recipes), 0u);
    EXPECT_EQ(decoder.calls, 3) << "each recipe's bytes are decoded, as the file states no code page";

    const SourceRecipe& lemon = recipes[0];
    EXPECT_EQ(lemon.title, "Lemon Barley Water");
    EXPECT_THAT(lemon.categories, ElementsAre("Beverages", "Summer", "Non-Alcoholic", "Citrus"));
    // The empty string after the water is an expected entry, so a gap between two ingredients is
    // kept in the list. Compare IngredientRows, where rows of spaces after the last ingredient
    // leave no entry. A text that itself starts with a number, such as "4 to 6-ounce glasses",
    // stays behind its amount of 2.
    EXPECT_THAT(lemon.ingredients,
                ElementsAre("1/2 cup pearl barley -- rinsed", "2 lemons -- zest and juice", "1 1/2 quarts water", "",
                            "4 to 6 tablespoons honey -- to taste", "ice cubes", "1 package frozen raspberries",
                            "2 4 to 6-ounce glasses"));
    // Single line ends are kept as "\n", and a blank line between paragraphs comes back as "\n\n".
    // Nothing is left at the end of the text, neither line ends nor the fields that are expected
    // in the extras below.
    EXPECT_EQ(lemon.directions,
              "Simmer the barley in the water for 20 minutes.\nStrain; keep the liquid.\n\n"
              "Stir in the zest, juice and honey. Chill.");
    // Extras compare as an ordered list of pairs, so a field in another place fails just as a
    // wrong value does. Head fields come before the ones found after the directions. A value of
    // several lines, like the one under NOTES, holds "\n" between them.
    EXPECT_EQ(lemon.extras, (Extras{{"Recipe By", "Ada Pinnock"},
                                    {"Serving Size", "4"},
                                    {"Preparation Time", "0:30"},
                                    {"Source", "Our own kitchen notebook"},
                                    {"S(Formatted for MC6)", "Zestory test kitchen"},
                                    {"Yield", "6 cups"},
                                    {"NOTES", "Keeps three days\nin the cold."},
                                    {"Per Serving (excluding unknown items)",
                                     "120 Calories; 0g Fat (1.2% calories from fat)"}}));

    const SourceRecipe& soup = recipes[1];
    EXPECT_EQ(soup.title, "Spiced Lentil Soup");
    // A category name may hold single spaces and end in a full stop, as the fifth one does,
    // without being split or shortened.
    EXPECT_THAT(soup.categories, ElementsAre("Soups", "Vegetarian", "Main Dish", "Winter",
                                             "Dinners For A Cold Weekday Eve.", "Legumes"));
    EXPECT_THAT(soup.ingredients, ElementsAre("1 cup red lentils", "1 large onion -- chopped", "1 teaspoon ground cumin"));
    // Three line ends in a row are two blank lines. They are kept as they are and not reduced to
    // one paragraph break.
    EXPECT_EQ(soup.directions, "Soften the onion, add the lentils and cumin.\n\n\nCover with water and simmer until soft.");
    EXPECT_EQ(soup.extras, (Extras{{"Serving Size", "6"}})) << "empty fields (0:00, no author) are left out";

    const SourceRecipe& toast = recipes[2];
    EXPECT_EQ(toast.title, "Plain Toast");
    EXPECT_THAT(toast.categories, ElementsAre("Breakfast"));
    EXPECT_THAT(toast.ingredients, ElementsAre("2 slices bread"));
    EXPECT_EQ(toast.directions, "Toast the bread.");
    EXPECT_EQ(toast.extras, (Extras{{"Recipe By", "Nobody In Particular"}}));

    // The verbatim texts are the file from the first header on, cut at each header.
    const std::size_t first = file.find("                     *  Exported from  MasterCook  *");
    // The search text includes the spaces that centre the header, so the first recipe's raw text
    // has to begin with that indentation too. Joining the three texts and comparing them with the
    // rest of the file shows that no byte is lost or given to two recipes. If the header were not
    // found, substr would throw, as npos lies past the end.
    EXPECT_EQ(recipes[0].verbatim + recipes[1].verbatim + recipes[2].verbatim, file.substr(first));
    for (const auto& r : recipes) EXPECT_NE(r.verbatim.find("Exported from"), std::string::npos);
}

// A file with a bare CR at its line ends must still fall apart into lines; otherwise the header
// could not be told from what follows it. The accented letters in every field show that title,
// head lines, categories, table and directions all come from the decoded text. One recipe means
// one call of the decoder.
TEST(MasterCookTextTest, MacintoshLineEndsAndCodePage) {
    CountingDecoder decoder;
    const auto recipes = ReadMasterCookText(Fixture("mxp_mac_cp1252.mxp"), decoder.Get());
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].problem, "");
    EXPECT_EQ(recipes[0].title, "Crème Brûlée");
    EXPECT_EQ(recipes[0].extras, (Extras{{"Recipe By", "Zoë"}}));
    EXPECT_THAT(recipes[0].categories, ElementsAre("Desserts", "Français"));
    EXPECT_THAT(recipes[0].ingredients, ElementsAre("½ cup crème fraîche", "4 egg yolks"));
    EXPECT_EQ(recipes[0].directions, "Whisk, bake, brûlée.");
    EXPECT_EQ(decoder.calls, 1);
}

// The fixture holds one whole recipe, one that stops after its head lines and one that stops right
// after its header. None may be dropped: a recipe that can't be read comes back with a problem,
// and an empty problem marks one that was read.
TEST(MasterCookTextTest, RecipesCutShortAreAccountedFor) {
    CountingDecoder decoder;
    const auto recipes = ReadMasterCookText(Fixture("mxp_cut_short.mxp"), decoder.Get());
    ASSERT_EQ(recipes.size(), 3u);
    // The recipe without a table still gives its title, as that was read before the cut. The last
    // one has none to give, hence the empty string.
    EXPECT_THAT(Titles(recipes), ElementsAre("Sound Recipe", "Cut Before Its Table", ""));
    EXPECT_EQ(recipes[0].problem, "");
    EXPECT_THAT(recipes[0].ingredients, ElementsAre("1 cup rice"));
    EXPECT_EQ(recipes[0].directions, "Cook it.");
    EXPECT_EQ(recipes[1].problem, "the recipe ends before its ingredient list");
    EXPECT_EQ(recipes[2].problem, "the recipe ends before its title");
    // The header is 31 characters long, and this one starts at the left margin, so the raw text
    // opens directly with its star. The next check shows that the head lines read before the cut
    // are kept in it as well.
    EXPECT_EQ(recipes[1].verbatim.substr(0, 31), "*  Exported from  MasterCook  *");
    EXPECT_NE(recipes[1].verbatim.find("Serving Size  : 2"), std::string::npos);
}

// A file of many recipes reads as a file of a few does: every one of them, in order.
TEST(MasterCookTextTest, ManyRecipesInOneFile) {
    std::string file;
    constexpr int kRecipes = 60;
    // The amount changes with k, so a recipe that got its neighbour's row or directions would be
    // noticed. From k = 10 on the second digit pushes the rest of the row one place right: "cup"
    // starts in column 11 instead of 10 and "flour" in 25 instead of 24. The row must still read
    // as "10 cup flour".
    for (int k = 0; k < kRecipes; ++k)
        file += "*  Exported from  MasterCook  *\r\n\r\nRecipe " + std::to_string(k) +
                "\r\n\r\nRecipe By     : \r\nCategories    : Tests\r\n\r\n"
                "  Amount  Measure       Ingredient -- Preparation Method\r\n"
                "--------  ------------  --------------------------------\r\n"
                "  " + std::to_string(k) + "       cup           flour\r\n\r\nMix " + std::to_string(k) + ".\r\n\r\n";
    CountingDecoder decoder;
    const auto recipes = ReadMasterCookText(file, decoder.Get());
    // This has to be an ASSERT: the loop below indexes up to kRecipes - 1 and would run past the
    // end of a shorter list.
    ASSERT_EQ(recipes.size(), static_cast<std::size_t>(kRecipes));
    for (int k = 0; k < kRecipes; ++k) {
        EXPECT_EQ(recipes[k].title, "Recipe " + std::to_string(k));
        EXPECT_THAT(recipes[k].ingredients, ElementsAre(std::to_string(k) + " cup flour"));
        EXPECT_EQ(recipes[k].directions, "Mix " + std::to_string(k) + ".");
    }
}

// One table row and the ingredient line it has to give. The row may hold line ends of its own, as
// the last case does to add rows of spaces.
struct RowCase {
    const char* name;
    std::string row;
    std::string line;
};

TEST(MasterCookTextTest, IngredientRows) {
    // The rule puts the amount in columns 0 to 7, the measure in 10 to 21 and the text from 24 on.
    // In the right-aligned case "package" fills columns 15 to 21, and the spaces before it must
    // go. "1 cupful of flour" runs across the gap at columns 8 and 9, so the row can't be cut
    // there and is kept whole. The sign ½ takes two bytes in UTF-8, so later byte offsets are one
    // more than the columns.
    const RowCase cases[] = {
        {"amount, measure and text", "  1       cup           flour -- sifted", "1 cup flour -- sifted"},
        {"measure right-aligned (MC6)", "  1            package  dates", "1 package dates"},
        {"no amount, no measure", "                        salt", "salt"},
        {"no measure", "  3                     eggs", "3 eggs"},
        {"range in the amount", "  4 to 6  ounces        cheese", "4 to 6 ounces cheese"},
        {"accented letter before a column", "  ½       tasse         crème", "½ tasse crème"},
        {"typed without the columns", "  1 cupful of flour, well sifted", "1 cupful of flour, well sifted"},
        {"rows of spaces after the last", "  2       cups          milk\n        \n   ", "2 cups milk"},
    };
    for (const RowCase& c : cases) {
        const std::string file = "*  Exported from  MasterCook  *\nT\n\n"
                                 "  Amount  Measure       Ingredient -- Preparation Method\n"
                                 "--------  ------------  --------------------------------\n" +
                                 c.row + "\n\nDo it.\n";
        // The decoder hands the bytes back unchanged, because the test's own text is already in
        // the form that the expectations use.
        const auto recipes = ReadMasterCookText(file, [](std::string_view b) { return std::string(b); });
        ASSERT_EQ(recipes.size(), 1u) << c.name;
        EXPECT_THAT(recipes[0].ingredients, ElementsAre(c.line)) << c.name;
    }
}

// A table head without its rule, then a line with nothing on it: the table is empty, and what
// follows is directions.
TEST(MasterCookTextTest, AnEmptyTableWithoutItsRule) {
    const std::string file = "*  Exported from  MasterCook  *\nT\n\n"
                             "  Amount  Measure       Ingredient -- Preparation Method\n\nDo it.\n";
    const auto recipes = ReadMasterCookText(file, [](std::string_view b) { return std::string(b); });
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_TRUE(recipes[0].ingredients.empty());
    EXPECT_EQ(recipes[0].directions, "Do it.");
}

// What stands between the title and the table, and the two lists it has to fill. Lines that belong
// to neither a label nor the categories are expected among the extras under "Notes".
struct HeadCase {
    const char* name;
    std::string lines;  // between the title and the table
    Extras extras;
    std::vector<std::string> categories;
};

TEST(MasterCookTextTest, HeadLines) {
    // A serving count of 0 and a time of 0:00 count as empty. Two spaces or a TAB part loosely
    // typed categories, while one space stays inside a name: "Main dish  Beef" gives two. An
    // indented line goes on with the categories until a blank line or a new label ends them. The
    // last case holds the words amount, measure and ingredient in the wrong order, so it must not
    // be taken for the head of the table.
    const HeadCase cases[] = {
        {"empty fields left out", "Serving Size  : 0     Preparation Time :0:00\n", {}, {}},
        {"servings alone", "Serving Size  : 12\n", {{"Serving Size", "12"}}, {}},
        {"time without the space", "Serving Size  : 2     Preparation Time:1:05\n",
         {{"Serving Size", "2"}, {"Preparation Time", "1:05"}}, {}},
        {"time without its colon", "Serving Size  : 2     Preparation Time 0:30\n",
         {{"Serving Size", "2"}, {"Preparation Time", "0:30"}}, {}},
        {"an indented line before the labels is a note", "   From Grandma's box\nRecipe By     : Ann\n",
         {{"Notes", "From Grandma's box"}, {"Recipe By", "Ann"}}, {}},
        {"other labels kept", "Recipe By     : Ann\nCuisine       : French\n", {{"Recipe By", "Ann"}, {"Cuisine", "French"}}, {}},
        {"a line without a label", "From the church cookbook\n", {{"Notes", "From the church cookbook"}}, {}},
        {"categories over three lines",
         "Categories    : A                               B\n                C                               D\n"
         "                E\n",
         {}, {"A", "B", "C", "D", "E"}},
        {"a blank line ends the categories", "Categories    : A\n\n                Indented note\n",
         {{"Notes", "Indented note"}}, {"A"}},
        {"categories typed loosely", "Categories: Main dish  Beef\n", {}, {"Main dish", "Beef"}},
        {"categories parted by a TAB", "Categories    : Snacks\tCookies & Squares\n", {}, {"Snacks", "Cookies & Squares"}},
        {"a label after the categories", "Categories    : A\nCuisine       : French\n", {{"Cuisine", "French"}}, {"A"}},
        {"the table's words in another order", "Description   : ingredient list, measured by amount\n",
         {{"Description", "ingredient list, measured by amount"}}, {}},
    };
    for (const HeadCase& c : cases) {
        const std::string file = "*  Exported from  MasterCook  *\nT\n" + c.lines +
                                 "\n  Amount  Measure       Ingredient -- Preparation Method\n"
                                 "--------  ------------  --------------------------------\n\nDo it.\n";
        const auto recipes = ReadMasterCookText(file, [](std::string_view b) { return std::string(b); });
        ASSERT_EQ(recipes.size(), 1u) << c.name;
        EXPECT_EQ(recipes[0].extras, c.extras) << c.name;
        EXPECT_EQ(recipes[0].categories, c.categories) << c.name;
    }
}

// What follows the table, and how it has to be shared out between the directions and the extras.
struct TailCase {
    const char* name;
    std::string lines;  // after the table
    std::string directions;
    Extras extras;
};

TEST(MasterCookTextTest, DirectionsNotesAndQuotedValues) {
    // Before the spaced rule a label becomes an extra when a closed quoted value follows it;
    // "Note:" with plain text after it stays in the directions. After the rule the same shape,
    // "Serving Ideas :" and a plain line, does become a field. Notes without a label are split at
    // blank lines, so two paragraphs give two "Notes" entries. The rule needs spaces between its
    // hyphens: "--------" is ordinary text.
    const TailCase cases[] = {
        {"quoted value over two lines", "Mix.\n\nDescription:\n  \"A long\n  description\"\n", "Mix.",
         {{"Description", "A long\ndescription"}}},
        {"a label without its quoted value stays text", "Mix.\nNote:\nstir well\n", "Mix.\nNote:\nstir well", {}},
        {"a quote never closed stays text", "Mix.\nSource:\n  \"open\n", "Mix.\nSource:\n  \"open", {}},
        {"indentation and blank lines inside kept", "  Mix.\n\n\n  Bake.\n\n", "  Mix.\n\n\n  Bake.", {}},
        {"notes without labels", "Mix.\n- - - - - - - -\nGood cold.\nBetter warm.\n\nA friend's.\n", "Mix.",
         {{"Notes", "Good cold.\nBetter warm."}, {"Notes", "A friend's."}}},
        {"a label without a value in the notes", "Mix.\n- - - - - - - -\nServing Ideas :\nwith bread\n", "Mix.",
         {{"Serving Ideas", "with bread"}}},
        {"quoted value after the rule", "Mix.\n - - - - - - - - - -\nYield:\n  \"2 loaves\"\n", "Mix.", {{"Yield", "2 loaves"}}},
        {"hyphens without spaces are text", "Mix.\n--------\nMore.\n", "Mix.\n--------\nMore.", {}},
    };
    for (const TailCase& c : cases) {
        const std::string file = "*  Exported from  MasterCook  *\nT\n\n"
                                 "  Amount  Measure       Ingredient -- Preparation Method\n"
                                 "--------  ------------  --------------------------------\n"
                                 "  1       cup           flour\n\n" +
                                 c.lines;
        const auto recipes = ReadMasterCookText(file, [](std::string_view b) { return std::string(b); });
        ASSERT_EQ(recipes.size(), 1u) << c.name;
        EXPECT_EQ(recipes[0].directions, c.directions) << c.name;
        EXPECT_EQ(recipes[0].extras, c.extras) << c.name;
    }
}

// The rule here puts the amount in columns 0 to 5, the measure in 7 to 13 and the text from 15 on.
// Fixed columns of 10 and 24 would cut through "tbsp x", which fills columns 7 to 12.
TEST(MasterCookTextTest, ColumnsAsTheRuleDrawsThem) {
    // A narrower layout than MasterCook's own: the rule under the head says where the columns are.
    const std::string file = "*  Exported from  MasterCook  *\nT\n\n"
                             "Amount Measure Ingredient\n"
                             "------ ------- ----------\n"
                             "1 1/2  cups    oats\n"
                             "2      tbsp x  honey\n"
                             "1      cup     salt  and  pepper\n\nStir.\n";
    const auto recipes = ReadMasterCookText(file, [](std::string_view b) { return std::string(b); });
    ASSERT_EQ(recipes.size(), 1u);
    // Text inside a column keeps its own spacing.
    EXPECT_THAT(recipes[0].ingredients, ElementsAre("1 1/2 cups oats", "2 tbsp x honey", "1 cup salt  and  pepper"));
}

// A possible header line, and whether a recipe starts at it.
struct HeaderCase {
    const char* name;
    std::string line;
    bool header;
};

TEST(MasterCookTextTest, HeaderVariants) {
    // Both stars are needed, and "Exported from MasterCook" must follow the first with nothing but
    // spaces or tabs between. Letter case doesn't matter, and the name of an edition may stand
    // before the closing star.
    const HeaderCase cases[] = {
        {"centred", "                     *  Exported from  MasterCook  *", true},
        {"edition named", "*  Exported from  MasterCook II  *", true},
        {"Macintosh", "* Exported from MasterCook Mac *", true},
        {"other case, tabs", "\t*\tEXPORTED  FROM MasterCook Buster *", true},
        {"no closing star", "*  Exported from  MasterCook", false},
        {"words in between", "* Recipe exported from MasterCook *", false},
        {"plain text", "Exported from MasterCook", false},
    };
    for (const HeaderCase& c : cases) {
        // The line is tested twice: behind chatter for the check of the format, and as the start
        // of a file for the reader. A header with only a title after it still counts as a recipe,
        // so a size of 1 or 0 shows whether the header was accepted.
        EXPECT_EQ(exchange::LooksLikeMasterCookText("chatter\r\n" + c.line + "\r\nTitle\r\n"), c.header) << c.name;
        const auto recipes = ReadMasterCookText(c.line + "\nTitle\n", [](std::string_view b) { return std::string(b); });
        EXPECT_EQ(recipes.size(), c.header ? 1u : 0u) << c.name;
    }
    EXPECT_FALSE(exchange::LooksLikeMasterCookText(Fixture("mx2_utf8.mx2")));
}

} // namespace
