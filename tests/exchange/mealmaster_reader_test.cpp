// SPDX-License-Identifier: MIT
// The Meal-Master reader on each trap of the format as real files have it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/mealmaster.h"
#include "exchange/text_encoding.h"
#include "tests/exchange/reader_fixtures.h"

using exchange::SourceRecipe;

namespace {

// Puts the line end after every line, the last one included, so the result can be compared with
// the raw text of a recipe or joined to another one directly.
std::string Join(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string out;
    for (const std::string& l : lines) out += l + end;
    return out;
}

// One ingredient field as the columns have it: amount right-aligned in 7, unit in 2, text.
std::string Item(const std::string& amount, const std::string& unit, const std::string& text) {
    // The amount ends in column 6, the unit starts in 8 and the text in 11, counted from 0:
    // Item("1", "c", "Beans") is six spaces, "1 c", two spaces and "Beans". The amount may have at
    // most 7 characters and the unit at most 2. Beyond that the subtraction wraps round to a huge
    // count and the string can't be built.
    std::string s = std::string(7 - amount.size(), ' ') + amount + " " + unit + std::string(2 - unit.size(), ' ') + " " + text;
    return s;
}
// Starts the right field in column 41. The left one must not be longer than that, for the same
// reason as in Item. A left field of 22 characters gets 19 spaces after it.
std::string TwoColumns(const std::string& left, const std::string& right) {
    return left + std::string(41 - left.size(), ' ') + right;
}

// The decoder for all tests here but the code page 437 case.
// WhatKeepsItsOwnLineInAWrappedParagraph also calls it directly to form its expected text.
const exchange::TextDecoder kWindows1252 = [](std::string_view b) {
    return exchange::DecodeText(b, exchange::Encoding::Windows1252);
};

std::vector<SourceRecipe> Read(const std::string& file) { return exchange::ReadMealMaster(file, kWindows1252); }

// The head line that opens most recipes built here. The sound ones that start with it are closed
// by a line "MMMMM", while those with a head of hyphens are closed by "-----".
std::string Head(const char* style = "MMMMM----- Recipe via Meal-Master (tm) v8.02") { return style; }

// file holds exactly one recipe from head to end line, as the test compares all of it with the raw
// text. name becomes part of the test's name, and a name that begins with "Cp437" also chooses the
// decoder.
struct ReaderCase {
    const char* name;
    std::string file;
    std::string title;
    std::vector<std::string> categories;
    std::vector<std::string> ingredients;
    std::string directions;
    std::vector<std::pair<std::string, std::string>> extras;
};

// One entry for each trap, all run through ReaderTest. In the head cases, what tells a label from
// an ingredient with a colon is where it stands: "Salt: to taste" starts in column 11, the text
// column, so it is an ingredient even with no blank line after the head.
std::vector<ReaderCase> Cases() {
    // Four items in two rows come back as 1, 2, 3, 4: the left column from top to bottom, then the
    // right. Yet "-sifted" in the right column goes on with the flour to its left, before the salt
    // below. Direction lines lose two spaces, so five leave three. A line that looks like an
    // ingredient after the directions have begun stays a direction. In wrapped text "Stir-" and
    // "fry" join without a space, while a hyphen standing alone keeps the line break.
    return {
        {"DashHeadV704WithServings",
         Join({"---------- Recipe via Meal-Master (tm) v7.04", "", "      Title: Bean Soup",
               " Categories: Soups", "   Servings:  6", "", Item("1", "c", "Beans"), "", "  Soak overnight.",
               "-----"}),
         "Bean Soup", {"Soups"}, {"1 c Beans"}, "Soak overnight.", {{"Servings", "6"}}},
        {"MsHeadV8WithYield",
         Join({"MMMMM----- Recipe via Meal-Master (tm) v8.02", "", "      Title: Tarts", " Categories: Desserts",
               "      Yield: 24 Tarts", "", Item("2", "c", "Flour"), "", "  Bake.", "MMMMM"}),
         "Tarts", {"Desserts"}, {"2 c Flour"}, "Bake.", {{"Yield", "24 Tarts"}}},
        {"AnyMealHead",
         Join({"MMMMM----------------Meal-Master recipe exported by AnyMeal-----------------", "",
               "      Title: Stew", " Categories: Main dish, Beef", "      Yield: 4 servings", "",
               Item("1", "lb", "Beef"), "", "  Stew it.", "MMMMM"}),
         "Stew", {"Main dish", "Beef"}, {"1 lb Beef"}, "Stew it.", {{"Yield", "4 servings"}}},
        {"LooseHeadAndContributor",
         Join({"----- Meal-Master -----------------------", "      Title: Toast", " Categories: Breakfast",
               "Contributor: Casey", "", Item("2", "sl", "Bread"), "", "Toast it.", "-----"}),
         "Toast", {"Breakfast"}, {"2 sl Bread"}, "Toast it.", {{"Contributor", "Casey"}}},
        {"LongerLabelsOfOtherProducers",
         Join({Head(), "", "      Title: Chili", " Categories: Main dish", "      Yield: 6 servings",
               "  Preparation Time: 0:30", "Recipe by: Casey", "", Item("1", "lb", "Beans"), "", "  Simmer.",
               "MMMMM"}),
         "Chili", {"Main dish"}, {"1 lb Beans"}, "Simmer.",
         {{"Yield", "6 servings"}, {"Preparation Time", "0:30"}, {"Recipe by", "Casey"}}},
        {"HeadWithoutBlankBeforeTheIngredients",
         Join({Head(), "", "      Title: Dip", " Categories: Sauces", "           Salt: to taste", Item("1", "c", "Yogurt"),
               "", "  Stir.", "MMMMM"}),
         "Dip", {"Sauces"}, {"Salt: to taste", "1 c Yogurt"}, "Stir.", {}},
        {"AnIngredientWithAColonRightAfterTheHead",
         Join({Head(), "", "      Title: Dip", " Categories: Sauces", Item("1", "c", "Yogurt: plain"), "", "  Stir.",
               "MMMMM"}),
         "Dip", {"Sauces"}, {"1 c Yogurt: plain"}, "Stir.", {}},
        {"HeadLabelsInCapitals",
         Join({Head(), "", "      TITLE: Dip", " CATEGORIES: Sauces, Cold", "", Item("1", "c", "Yogurt"), "", "  Stir.",
               "MMMMM"}),
         "Dip", {"Sauces", "Cold"}, {"1 c Yogurt"}, "Stir.", {}},
        {"KrecipesHeadLowerCase",
         Join({"----- Exported by Krecipes vSVN_PRE-0.9 [meal-master Export Format] -----", "",
               "      Title: Tea", " Categories: Drinks", "", Item("1", "c", "Water"), "", "  Boil.", "-----"}),
         "Tea", {"Drinks"}, {"1 c Water"}, "Boil.", {}},
        {"BlankLinesOfOneSpace",
         Join({Head(), " ", "      Title: Rice", " Categories: Sides", " ", Item("1", "c", "Rice"), " ",
               "  Cook it.", " ", "  Serve.", "MMMMM"}),
         "Rice", {"Sides"}, {"1 c Rice"}, "Cook it.\n\nServe.", {}},
        {"TwoColumnsReadLeftColumnFirst",
         Join({Head(), "", "      Title: Cake", " Categories: Baking", "",
               TwoColumns(Item("1", "c", "ingredient1"), Item("3", "ts", "ingredient3")),
               TwoColumns(Item("2", "tb", "ingredient2"), Item("4", "cn", "ingredient4")), "", "  Mix.", "MMMMM"}),
         "Cake", {"Baking"}, {"1 c ingredient1", "2 tb ingredient2", "3 ts ingredient3", "4 cn ingredient4"}, "Mix.", {}},
        {"TwoColumnsOddCountAndRightContinuesLeft",
         Join({Head(), "", "      Title: Cannoli", " Categories: Desserts", "", "MMMMM----------DOUGH----------",
               TwoColumns(Item("2", "c", "Flour"), Item("", "", "-sifted")),
               Item("1", "ts", "Salt"), "", "  Knead.", "MMMMM"}),
         "Cannoli", {"Desserts"}, {"DOUGH:", "2 c Flour sifted", "1 ts Salt"}, "Knead.", {}},
        {"ContinuationLines",
         Join({Head(), "", "      Title: Salad", " Categories: Salads", "", Item("1", "md", "Onion; cut"),
               Item("", "", "-into small cubes"), Item("", "", "Oil; for frying"), "", "  Toss.", "MMMMM"}),
         "Salad", {"Salads"}, {"1 md Onion; cut into small cubes", "Oil; for frying"}, "Toss.", {}},
        {"ContinuationWithNothingBefore",
         Join({Head(), "", "      Title: Odd", " Categories: Misc", "", Item("", "", "-John Doe-"),
               Item("1", "", "Egg"), "", "  Beat.", "MMMMM"}),
         "Odd", {"Misc"}, {"-John Doe-", "1 Egg"}, "Beat.", {}},
        {"SectionHeadingsWithHyphenInName",
         Join({Head(), "", "      Title: Pasta", " Categories: Italian", "",
               "MMMMM------------------------section-hyphen-----------------------------", Item("1", "lb", "Pasta"),
               "MMMMM------------------------TOMATO SAUCE-----------------------------", Item("2", "c", "Tomatoes"),
               "", "  Cook the pasta.", "MMMMM--------------------------SERVING--------------------------",
               "  Serve hot.", "MMMMM"}),
         "Pasta", {"Italian"}, {"section-hyphen:", "1 lb Pasta", "TOMATO SAUCE:", "2 c Tomatoes"},
         "Cook the pasta.\nSERVING:\nServe hot.", {}},
        {"DashStyleSectionHeading",
         Join({"---------- Recipe via Meal-Master (tm) v8.05", "", "      Title: Pie", " Categories: Pies", "",
               "-----------------------------------DOUGH---------------------------------", Item("1", "c", "Flour"),
               "", "  Roll out.", "-----"}),
         "Pie", {"Pies"}, {"DOUGH:", "1 c Flour"}, "Roll out.", {}},
        {"V6CategoriesBySpaces",
         Join({"---------- Recipe via Meal-Master (tm) v6.31", "", "      Title: Fudge", " Categories: Candies Desserts",
               "   Servings: 12", "", Item("1", "lb", "Sugar"), "", "  Boil.", "-----"}),
         "Fudge", {"Candies", "Desserts"}, {"1 lb Sugar"}, "Boil.", {{"Servings", "12"}}},
        {"CategoryNoneIsNoCategory",
         Join({Head(), "", "      Title: Water", " Categories: None", "", Item("1", "c", "Water"), "", "  Pour.",
               "MMMMM"}),
         "Water", {}, {"1 c Water"}, "Pour.", {}},
        {"EveryAmountForm",
         Join({Head(), "", "      Title: Amounts", " Categories: Test", "", Item("1 1/2", "c", "Milk"),
               Item("2.5", "ml", "Vanilla"), Item("3/16", "t", "Salt"), Item("1", "T", "Butter"), "", "  Stir.",
               "MMMMM"}),
         "Amounts", {"Test"}, {"1 1/2 c Milk", "2.5 ml Vanilla", "3/16 t Salt", "1 T Butter"}, "Stir.", {}},
        {"UnknownUnitCodeStaysAnIngredient",
         Join({Head(), "", "      Title: Odd units", " Categories: Test", "", Item("1", "c", "Milk"),
               Item("2", "xx", "Widgets"), Item("3", "ts", "Salt"), "", "  Stir.", "MMMMM"}),
         "Odd units", {"Test"}, {"1 c Milk", "2 xx Widgets", "3 ts Salt"}, "Stir.", {}},
        {"DirectionsDropExactlyTwoSpaces",
         Join({Head(), "", "      Title: Indent", " Categories: Test", "", Item("1", "", "Egg"), "",
               "  Two spaces go.", "     Five spaces keep three.", "MMMMM"}),
         "Indent", {"Test"}, {"1 Egg"}, "Two spaces go.\n   Five spaces keep three.", {}},
        {"ColonForcesLineBreak",
         Join({Head(), "", "      Title: Colon", " Categories: Test", "", Item("1", "", "Egg"), "", "  Step one.",
               ":Step two.", "MMMMM"}),
         "Colon", {"Test"}, {"1 Egg"}, "Step one.\nStep two.", {}},
        {"ParagraphMarkAndTab",
         Join({Head(), "", "      Title: Marks", " Categories: Test", "", Item("1", "", "Egg"), "",
               "  End of paragraph.\x14", "  A\ttab.", "MMMMM"}),
         "Marks", {"Test"}, {"1 Egg"}, "End of paragraph.\nA tab.", {}},
        {"DirectionsThatLookLikeIngredients",
         Join({Head(), "", "      Title: Dates", " Categories: Test", "", Item("1", "c", "Water"), "",
               "  Written in", "  1998", "1 kg water.", "MMMMM"}),
         "Dates", {"Test"}, {"1 c Water"}, "Written in\n1998\n1 kg water.", {}},
        {"NumberedDirectionLinesAfterRangesStayDirections",
         Join({"MMMMM----- Recipe via Mealmaster (tm) v8.02", "", "      Title: Hours", " Categories: Test", "",
               Item("1-2", "c", "Water"), "", "  2 hours later, stir.", "     12 eggs make a dozen.", "1 kg water.",
               "MMMMM"}),
         "Hours", {"Test"}, {"1-2 c Water"}, "2 hours later, stir.\n   12 eggs make a dozen.\n1 kg water.", {}},
        {"WrappedParagraphsWithAHyphenatedWord",
         Join({Head(), "", "      Title: Stir fry", " Categories: Chinese", "", Item("1", "lb", "Beef"), "",
               "  Cut the beef into thin strips against the grain and marinate it. Stir-",
               "  fry it in a very hot wok, then add the sauce -", "  and serve at once with rice and the",
               "  greens.", "MMMMM"}),
         "Stir fry", {"Chinese"}, {"1 lb Beef"},
         "Cut the beef into thin strips against the grain and marinate it. Stir-fry it in a very hot wok, then add "
         "the sauce -\nand serve at once with rice and the\ngreens.",
         {}},
        {"WhatStartsAnItemAndWhatGoesOnTheLineBefore",
         Join({Head(), "", "      Title: Roast", " Categories: Meat", "", Item("1", "", "Chicken"), "",
               "  Rub the chicken with the butter and the herbs and leave it for an hour (or",
               "  overnight) in a cool place, then put it in the hot oven, which should be",
               "  at 200 C: it browns quickly. Turn it twice and baste it with the juices",
               "  frequently.", "  Cook's note: rest it.", "MMMMM"}),
         "Roast", {"Meat"}, {"1 Chicken"},
         "Rub the chicken with the butter and the herbs and leave it for an hour (or overnight) in a cool place, "
         "then put it in the hot oven, which should be at 200 C: it browns quickly. Turn it twice and baste it with "
         "the juices frequently.\nCook's note: rest it.",
         {}},
        {"StrayIngredientAfterDirections",
         Join({Head(), "", "      Title: Stray", " Categories: Test", "", Item("1", "c", "Water"), "",
               "  Boil the water.", Item("1", "ts", "Salt"), "MMMMM"}),
         "Stray", {"Test"}, {"1 c Water"}, "Boil the water.\n" + Item("1", "ts", "Salt").substr(2), {}},
        {"LineFeedLineEnds",
         Join({Head(), "", "      Title: Unix", " Categories: Test", "", Item("1", "c", "Milk"), "", "  Heat.",
               "MMMMM"},
              "\n"),
         "Unix", {"Test"}, {"1 c Milk"}, "Heat.", {}},
        {"Cp437TextThroughTheDecoder",
         Join({Head(), "", "      Title: Caf\x82", " Categories: Drinks", "", Item("1", "c", "Caf\x82"), "",
               "  Br\x81hen.", "MMMMM"}),
         "Caf\xC3\xA9", {"Drinks"}, {"1 c Caf\xC3\xA9"}, "Br\xC3\xBChen.", {}},
    };
}

// Adds nothing of its own; it just ties the parameter type to the tests, so that each entry of
// Cases() runs and is reported separately.
class ReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTest, ReadsTheRecipeAsWritten) {
    const ReaderCase& c = GetParam();
    // rfind with position 0 can match only at the very start, which makes it a test for the
    // prefix. The lambda is wrapped in a TextDecoder because both branches of the conditional need
    // a common type. Bytes 0x82 and 0x81 are "é" and "ü" in code page 437 but not in Windows-1252,
    // so the wrong decoder would fail the case.
    const exchange::TextDecoder decode = std::string(c.name).rfind("Cp437", 0) == 0
                                             ? exchange::TextDecoder([](std::string_view b) {
                                                   return exchange::DecodeText(b, exchange::Encoding::Cp437);
                                               })
                                             : kWindows1252;
    const std::vector<SourceRecipe> recipes = exchange::ReadMealMaster(c.file, decode);
    // The lines below use recipes[0], so the test has to stop here if the list is empty.
    ASSERT_EQ(recipes.size(), 1u);
    const SourceRecipe& r = recipes[0];
    EXPECT_EQ(r.problem, "");
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.categories, c.categories);
    EXPECT_EQ(r.ingredients, c.ingredients);
    EXPECT_EQ(r.directions, c.directions);
    EXPECT_EQ(r.extras, c.extras);
    // Nothing stands around the recipe in these files, so its raw text is the whole file,
    // undecoded and with its own line ends.
    EXPECT_EQ(r.verbatim, c.file);
    EXPECT_TRUE(exchange::LooksLikeMealMaster(c.file));
}

// GoogleTest needs names that are unique and made of letters, digits or underscores, so a new case
// must not have spaces or hyphens in its name.
INSTANTIATE_TEST_SUITE_P(Traps, ReaderTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Files in the shapes other programs write (fixtures made by make_mealmaster_fixtures.py): every
// recipe keeps all its ingredients, and wrapped directions come back as paragraphs.
struct FixtureRecipe {
    // The fields that are compared for each recipe of a fixture; categories and extras aren't
    // looked at here.
    std::string title;
    std::vector<std::string> ingredients;
    std::string directions;
};
struct FileCase {
    const char* file;
    std::vector<FixtureRecipe> recipes;
};

TEST(MealMasterFile, ShapesOtherProgramsWriteAreReadAsTheyMeantThem) {
    // Amounts keep the form they were typed in, so "1 -2 Leeks" and "1-1 1/2 c Cream" hold their
    // inner spaces. In the last file the numbered steps, the lines with "-" and "*" and the labels
    // keep lines of their own, while the wrapped lines between them are joined with one space. The
    // test after next takes those rules one by one.
    const std::vector<FileCase> cases = {
        {"mm_ranges.mmf",
         {{"Potato Leek Soup",
           {"1-2 lb Potatoes; peeled", "8-10 c Water", "1/2-1 ts Salt", "1-1 1/2 c Cream", "1 -2 Leeks", "2 tb Butter"},
           "Simmer the potatoes and leeks in the water until soft, then add the cream."},
          {"Pancakes", {"2 Eggs", "3-4 tb Sugar"}, "Beat and fry."}}},
        {"mastercook_converted.mmf",
         {{"Shepherd's Pie",
           {"6 potatoes -- 2 pounds", "1 lb ground lamb", "1/2 c milk", "2 tb butter", "salt and pepper -- to taste"},
           "Boil the potatoes and mash them with the milk and butter. Brown the lamb, season it, put it in a dish "
           "and cover it with the potatoes. Bake at 400 degrees F for 30 minutes."}}},
        {"gourmand_export.mmf",
         {{"Tomato Soup",
           {"1 can chicken broth - (14 1/2 ounces)", "olive oil", "1 c chopped onion", "TOMATOES:", "2 large tomatoes"},
           "Heat the olive oil in a large pot and cook the onion until soft. Add the broth and the tomatoes and "
           "bring to a boil.\n\nSource: The Soup Book"},
          {"Scones", {"2 c flour", "1 tb baking powder", "salt"}, "Mix and bake."}}},
        {"wrapped_directions.mmf",
         {{"Cr\xC3\xA8me Caramel",
           {"1 c Sugar", "4 lg Eggs", "2 c Milk"},
           "Melt the sugar in a heavy pan over a low heat until it turns a deep golden brown, then pour it into "
           "six ramekins and turn them so that it coats the sides.\n\n1. Warm the milk.\n2. Whisk the eggs into "
           "the milk, pour the custard over the caramel and bake in a water bath for 40 minutes.\n- Serve cold.\n"
           "* Or warm.\nNote: the caramel softens overnight.\nSource: Grandm\xC3\xA8re."}}},
    };
    for (const FileCase& c : cases) {
        const std::vector<SourceRecipe> recipes = Read(exchange_test::Fixture(c.file));
        // The counts must agree before the loop, which uses the same index on both lists.
        ASSERT_EQ(recipes.size(), c.recipes.size()) << c.file;
        for (std::size_t i = 0; i < recipes.size(); ++i) {
            EXPECT_EQ(recipes[i].problem, "") << c.file;
            EXPECT_EQ(recipes[i].title, c.recipes[i].title) << c.file;
            EXPECT_EQ(recipes[i].ingredients, c.recipes[i].ingredients) << c.file << " " << c.recipes[i].title;
            EXPECT_EQ(recipes[i].directions, c.recipes[i].directions) << c.file << " " << c.recipes[i].title;
        }
    }
}

// Where an ingredient line's fields may stand, one line at a time after a plain ingredient: what it
// is read as ("" when it is a direction, and the ingredients end before it).
TEST(MealMasterFile, WhereTheFieldsOfAnIngredientLineMayStand) {
    // Neighbouring cases step one column across a limit, counted from 0. A lone 6 is an amount in
    // column 4 but not in 3, and 12 may start in column 9 but not in 10. Text after the 6 is
    // accepted in columns 9 and 15, not in 8 or 16. Text without an amount is accepted in 9 and
    // 13, not in 8 or 14. Broken amounts such as "1--2", "1/" or a lone point make the line a
    // direction.
    const std::pair<std::string, std::string> cases[] = {
        {"    1-2 lb beef", "1-2 lb beef"},
        {"     .5 c  cream", ".5 c cream"},
        {"      --2 c  cream", ""},
        {"    1-- c  cream", ""},
        {"   1--2 c  cream", ""},
        {"    1/  c  cream", ""},
        {"   1  2 c  cream", ""},
        {"      . c  cream", ""},
        {"        6    potatoes", "6 potatoes"},
        {"         6   potatoes", "6 potatoes"},
        {"         12  potatoes", "12 potatoes"},
        {"          12 potatoes", ""},
        {"    6        potatoes", "6 potatoes"},
        {"   6         potatoes", ""},
        {"    6    x", "6 x"},
        {"    6   x", ""},
        {"         6     x", "6 x"},
        {"         6      x", ""},
        {"        2 lb  beef", "2 lb beef"},
        {"        2 c   milk", "2 c milk"},
        {"        2 T   butter", "2 T butter"},
        {"      1 c chopped onion", "1 c chopped onion"},
        {"      1   can broth", "1 can broth"},
        {"      2 1/2   cups", "2 1/2 cups"},
        {"      1 -2    leeks", "1 -2 leeks"},
        {"      2 14-oz cans", ""},
        {"      2nd   cans", ""},
        {"      2 .c xx", ""},
        {"         olive oil", "olive oil"},
        {"             salt", "salt"},
        {"              salt", ""},
        {"        salt", ""},
    };
    for (const auto& [line, read] : cases) {
        // The line under test stands between a plain ingredient and a blank line. The milk shows
        // that the list had begun, so a line that isn't taken as an ingredient ends it and leaves
        // the milk alone.
        const auto recipes = Read(Join({Head(), "", "      Title: Fields", " Categories: Test", "",
                                        Item("1", "c", "Milk"), line, "", "  Stir.", "MMMMM"}));
        ASSERT_EQ(recipes.size(), 1u);
        // An empty read adds nothing here, since an empty string in the list would mean an entry
        // without text and not a missing one.
        std::vector<std::string> want = {"1 c Milk"};
        if (!read.empty()) want.push_back(read);
        EXPECT_EQ(recipes[0].ingredients, want) << "[" << line << "]";
    }
    // A continuation a column early goes on with the ingredient before it.
    const auto recipes = Read(Join({Head(), "", "      Title: Fields", " Categories: Test", "",
                                    "      1   onion; cut", "          -into cubes", "", "  Stir.", "MMMMM"}));
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].ingredients, std::vector<std::string>{"1 onion; cut into cubes"});
}

// A wrapped line goes on the one before it unless it starts a step, an item of a list or a label;
// the one before is always full here (the longest of the recipe), so that only the line decides.
TEST(MealMasterFile, WhatKeepsItsOwnLineInAWrappedParagraph) {
    // The flag is true when the line stays on its own. A step has up to three digits, then "." or
    // ")" and a space or the end: "123." counts, while "1234." and "1.5 cups" don't. A label
    // begins with a capital, is short, and its colon is followed by a space or the end, so
    // "mixture:then" and "x1:" are joined on. Lines of nothing but marks stay apart from three
    // points on, as "..." does and ".." doesn't.
    const std::pair<std::string, bool> cases[] = {
        {"1. Whisk.", true},          {"12) Whisk.", true},      {"123. Whisk.", true},
        {"1234. Whisk.", false},      {"1.5 cups more.", false}, {"2.", true},
        {"0. Whisk.", true},          {"9) Whisk.", true},       {"- Whisk.", true},
        {"* Whisk.", true},           {"+ Whisk.", true},        {"\x95 Whisk.", true},
        {"Note: whisk.", true},       {"NOTE: whisk.", true},    {"Per serving: 200 kcal.", true},
        {"Cook's note: whisk.", true}, {"Stir-fry: whisk.", true}, {"Zest:", true},
        {"mixture:then whisk.", false}, {"x1: whisk.", false},   {"a) whisk.", false},
        {"An uncommonly long label of words: whisk.", false},     {"whisk.", false},
        {"(or whisk).", false},       {") whisk.", false},       {". whisk.", false},
        {"~-------------------------------------------", true},
        {"= = = = =", true},          {"...", true},             {"-- or whisk.", true},
        {"..", false},
    };
    const std::string full = "Beat the eggs with the sugar until the mixture is pale and thick, then add";
    // Guards the sentence against edits. Later checks rely on its length: the rule below is built
    // to the same 74 characters, and the line ending in a colon is 73 of them plus the colon.
    ASSERT_EQ(full.size(), 74u);
    for (const auto& [line, own] : cases) {
        const auto recipes = Read(Join({Head(), "", "      Title: Whisk", " Categories: Test", "",
                                        Item("1", "", "Egg"), "", "  " + full, "  " + line, "MMMMM"}));
        ASSERT_EQ(recipes.size(), 1u);
        // A joined line is parted from the one before by one space. The line goes through the
        // decoder here too, because the bullet is the single byte 0x95 in the file and three bytes
        // in the UTF-8 result.
        EXPECT_EQ(recipes[0].directions, full + (own ? "\n" : " ") + kWindows1252(line)) << line;
    }
    // The width: lines of fewer than 60 columns were not wrapped by a program.
    for (const std::size_t width : {59u, 60u}) {
        // The width is that of the text without the two spaces that every direction line loses. At
        // 59 the break stays, at 60 the next line is joined.
        const std::string first(width, 'w');
        const auto recipes = Read(Join({Head(), "", "      Title: Whisk", " Categories: Test", "",
                                        Item("1", "", "Egg"), "", "  " + first, "  whisk.", "MMMMM"}));
        ASSERT_EQ(recipes.size(), 1u);
        EXPECT_EQ(recipes[0].directions, first + (width < 60 ? "\n" : " ") + "whisk.") << width;
    }
    // A rule as long as the widest line does not take the next line onto it.
    const std::string rule = "~" + std::string(73, '-');
    const auto ruled = Read(Join({Head(), "", "      Title: Whisk", " Categories: Test", "", Item("1", "", "Egg"), "",
                                  "  Whisk.", "  " + rule, "  " + full, "MMMMM"}));
    ASSERT_EQ(ruled.size(), 1u);
    EXPECT_EQ(ruled[0].directions, "Whisk.\n" + rule + "\n" + full);
    // A paragraph that is one long word (an address) after a blank line stays a paragraph.
    const std::string address = "http://www.example.org/recipes/soups/a-page-about-leek-and-potato-soup.html";
    const auto url = Read(Join({Head(), "", "      Title: Whisk", " Categories: Test", "", Item("1", "", "Egg"), "",
                                "  From the page", "", "  " + address, "MMMMM"}));
    ASSERT_EQ(url.size(), 1u);
    EXPECT_EQ(url[0].directions, "From the page\n\n" + address);
    // A line ending in a colon keeps the next on a line of its own.
    const auto recipes = Read(Join({Head(), "", "      Title: Whisk", " Categories: Test", "", Item("1", "", "Egg"),
                                    "", "  " + full.substr(0, 73) + ":", "  whisk.", "MMMMM"}));
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].directions, full.substr(0, 73) + ":\nwhisk.");
}

// Mail headers, a greeting and a stray "-----" surround the two recipes. An end line outside a
// recipe opens and closes nothing, so the count stays at 2.
TEST(MealMasterFile, ChatterBetweenRecipesIsIgnoredAndEveryRecipeCounted) {
    const std::string one = Join({Head(), "", "      Title: One", " Categories: A", "", Item("1", "", "Egg"), "",
                                  "  Beat.", "MMMMM"});
    const std::string two = Join({"---------- Recipe via Meal-Master (tm) v8.05", "", "      Title: Two",
                                  " Categories: B", "", Item("2", "", "Eggs"), "", "  Beat.", "-----"});
    const std::string file = "From: someone@example.org\r\nSubject: recipes\r\n\r\n" + one +
                             "\r\nHere is another one, enjoy!\r\n-----\r\n" + two + "Bye\r\n";
    const auto recipes = Read(file);
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[0].title, "One");
    EXPECT_EQ(recipes[1].title, "Two");
    // The raw texts start at the head and stop after the end line, so none of the chatter on
    // either side is included. The two recipes use different head styles, and each is closed by
    // its own kind of end line.
    EXPECT_EQ(recipes[0].verbatim, one);
    EXPECT_EQ(recipes[1].verbatim, two);
}

// The next head proves that the first recipe is over, so a forgotten end line is no problem there
// and its directions are complete. Compare the test below, where the file simply stops.
TEST(MealMasterFile, AMissingEndLineIsClosedByTheNextHead) {
    const std::string one = Join({Head(), "", "      Title: One", " Categories: A", "", Item("1", "", "Egg"), "",
                                  "  Beat."});
    const std::string two = Join({Head(), "", "      Title: Two", " Categories: A", "", Item("2", "", "Eggs"), "",
                                  "  Beat.", "MMMMM"});
    const auto recipes = Read(one + two);
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[0].problem, "");
    EXPECT_EQ(recipes[0].directions, "Beat.");
    EXPECT_EQ(recipes[1].title, "Two");
}

// With neither an end line nor another head, the reader can't know whether more was to come, so it
// reports a problem. The raw text still holds everything that was there.
TEST(MealMasterFile, AFileEndingInsideARecipeGivesItAProblem) {
    const std::string cut = Join({Head(), "", "      Title: Cut", " Categories: A", "", Item("1", "", "Egg")});
    const auto recipes = Read(cut);
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_NE(recipes[0].problem, "");
    EXPECT_EQ(recipes[0].verbatim, cut);
}

TEST(MealMasterFile, AHeadWithNothingButBlankLinesAfterItIsARecipeWithoutTitle) {
    // A long recipe first, so that the reader's working space holds more lines than the empty one.
    std::vector<std::string> many(200, Item("1", "", "Egg"));
    many.insert(many.begin(), {Head(), "", "      Title: Many", " Categories: A", ""});
    many.insert(many.end(), {"", "  Beat.", "MMMMM"});
    // The recipe in the middle is a head followed by blank lines, one of them holding a space, and
    // then the next head. If lines of the long recipe before it were still in use, it could
    // wrongly show a title or ingredients.
    const auto recipes = Read(Join(many) + Join({Head(), "", " ", "", Head(), "", "      Title: Two",
                                                 " Categories: A", "", Item("2", "", "Eggs"), "", "  Beat.", "MMMMM"}));
    ASSERT_EQ(recipes.size(), 3u);
    EXPECT_EQ(recipes[0].ingredients.size(), 200u);
    EXPECT_EQ(recipes[1].problem, "no Title line");
    EXPECT_EQ(recipes[2].title, "Two");
    EXPECT_EQ(recipes[2].problem, "");
}

// Here the recipe is otherwise complete, with an ingredient, directions and an end line. The
// missing title alone is enough for a problem, and the recipe is still returned.
TEST(MealMasterFile, ARecipeWithoutTitleGivesItAProblem) {
    const auto recipes = Read(Join({Head(), "", Item("1", "", "Egg"), "", "  Beat.", "MMMMM"}));
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].problem, "no Title line");
}

TEST(MealMasterFile, NulBytesAndHugeLinesDoNotStopTheReader) {
    // 1 << 20 is 1,048,576 characters in one line, far beyond what a buffer of fixed size for a
    // line would hold.
    const std::string line(1 << 20, 'x');
    // The length 5 is given for the last text because a string made from a plain literal would
    // stop at the zero byte; this way "a", the zero byte and "b" all get into the file.
    const std::string file = Join({Head(), "", "      Title: Nul\0Title", " Categories: A", "",
                                   Item("1", "", "Egg"), "", "  " + line, std::string("  a\0b", 5), "MMMMM"});
    const auto recipes = Read(file);
    ASSERT_EQ(recipes.size(), 1u);
    // The size adds up as the long line, one character between the lines and three for "a", the
    // zero byte and "b", without the two leading spaces of either line. That gives 1,048,580, so
    // nothing was cut at the zero byte.
    EXPECT_EQ(recipes[0].directions.size(), line.size() + 1 + 3);
}

// Lines that could end a recipe aren't enough for the format to be recognised; a head line is
// needed. Without one the reader returns an empty list and not a recipe with a problem.
TEST(MealMasterFile, NotMealMaster) {
    EXPECT_FALSE(exchange::LooksLikeMealMaster("Pancakes\r\n\r\n2 eggs\r\n\r\nMix.\r\n"));
    EXPECT_FALSE(exchange::LooksLikeMealMaster("-----\r\nMMMMM\r\n"));
    EXPECT_TRUE(Read("nothing here\r\n").empty());
}

}  // namespace
