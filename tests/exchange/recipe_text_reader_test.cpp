// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "exchange/recipe_text_blocks.h"
#include "exchange/recipe_text_reader.h"

namespace {

// Hands the bytes on unchanged, so the expected texts can be compared with the file directly.
const exchange::TextDecoder kAsIs = [](std::string_view b) { return std::string(b); };

// When problem is true, only the recognition, the problem and the verbatim copy are checked, not
// the title or texts of the row.
struct TextCase {
    const char* name;
    const char* file;
    bool looksLike;
    const char* title;
    std::vector<std::string> ingredients;
    const char* directions;
    bool problem;
};

const TextCase kCases[] = {
    // As "Load Recipe From Text File" reads them: the ingredients end with a line end (an empty last
    // line), the directions with what follows them up to a blank line.
    {"CrLf", "Pancakes\r\n\r\n2 eggs\r\nmilk\r\n\r\nMix.\r\nFry.\r\n", true, "Pancakes", {"2 eggs", "milk", ""}, "Mix.\nFry.\n", false},
    {"Lf", "Pancakes\n\n2 eggs\n\nMix.\n\nServe.\n\n\n", true, "Pancakes", {"2 eggs", ""}, "Mix.", false},
    {"NoDirections", "Pancakes\n\n2 eggs\n", false, "Pancakes", {"2 eggs"}, "", true},
    {"NoBlankAfterTitle", "Pancakes\n2 eggs\n\nMix.\n", false, "Pancakes", {}, "", true},
};

class RecipeTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecipeTextTest, TitleBlankIngredientsBlankDirections) {
    const TextCase& c = GetParam();
    EXPECT_EQ(exchange::LooksLikeRecipeText(c.file), c.looksLike);
    const auto recipes = exchange::ReadRecipeText(c.file, kAsIs);
    // A file that is not recognized still yields one recipe when read, with a problem and all its
    // bytes.
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].problem.empty(), !c.problem);
    EXPECT_EQ(recipes[0].verbatim, c.file);
    if (!c.problem) {
        EXPECT_EQ(recipes[0].title, c.title);
        EXPECT_EQ(recipes[0].ingredients, c.ingredients);
        EXPECT_EQ(recipes[0].directions, c.directions);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RecipeTextTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file the editor would not fill whole is rejected with the reason, never stored cut.
TEST(RecipeText, WhatTheEditorWouldNotTakeWholeIsTheRecipesProblem) {
    std::string longIngredients, longDirections;
    while (longIngredients.size() <= 2047) longIngredients += "1 cup of flour\r\n";
    while (longDirections.size() <= 4095) longDirections += "Stir and stir again.\r\n";
    const std::pair<std::string, std::string> cases[] = {
        {"Pancakes\r\n2 eggs\r\nMix.", "no title followed by a blank line in the first 256 bytes"},
        {"\r\n\r\n2 eggs\r\n\r\nMix.", "no title followed by a blank line in the first 256 bytes"},
        {"Pancakes\r\n\r\n2 eggs\r\nMix.", "no ingredients followed by a blank line"},
        {"Pancakes\r\n\r\n" + longIngredients + "\r\nMix.", "ingredients over 2047 bytes"},
        {"Pancakes\r\n\r\n2 eggs\r\n\r\n" + longDirections, "directions over 4095 bytes"},
        {"Pancakes\r\n\r\n2 eggs\r\n\r\n\r\n\r\nMix.", "no directions after the ingredients' blank line"},
    };
    for (const auto& [file, problem] : cases) {
        const auto recipes = exchange::ReadRecipeText(file, kAsIs);
        ASSERT_EQ(recipes.size(), 1u);
        EXPECT_EQ(recipes[0].problem, problem) << file.substr(0, 40);
        EXPECT_EQ(recipes[0].verbatim, file);
    }
    // At the limits exactly, the blocks are taken whole.
    std::string ingredients;
    while (ingredients.size() + 17 <= 2047) ingredients += "1 cup of flour\r\n";
    ingredients += std::string(2047 - ingredients.size() - 2, 'x') + "\r\n";
    const auto fits = exchange::ReadRecipeText("T\r\n\r\n" + ingredients + "\r\n" + std::string(4095, 'd'), kAsIs);
    ASSERT_EQ(fits.size(), 1u);
    EXPECT_EQ(fits[0].problem, "");
    EXPECT_EQ(fits[0].directions, std::string(4095, 'd'));
}

// UTF-8 as the program's text: a character cut in two by the end of a read is dropped, a whole
// one kept, a broken one (not at a cut) replaced; decomposed accents composed; LF as CR LF.
TEST(RecipeText, Utf8AsTheProgramsText) {
    struct Case {
        std::string utf8;
        bool cut;
        std::string text;
    };
    const Case cases[] = {
        {"Cr\xC3\xA8me\xC3", true, "Cr\xE8me"},
        {"Cr\xC3\xA8me\xE2\x82", true, "Cr\xE8me"},
        {"Cr\xC3\xA8me\xF0\x9F\x8D", true, "Cr\xE8me"},
        {"\xE2\x82\xAC", true, "\x80"},
        {"\x80\x80", true, "??"},
        {"\xC3", true, ""},
        {"Cr\xC3\xA8me\xC3", false, "Cr\xE8me?"},
        {"Cafe\xCC\x81\nNin\xCC\x83o\nA\xCC\x8A S\xCC\x8C Y\xCC\x88 c\xCC\xA7", false,
         "Caf\xE9\r\nNi\xF1o\r\n\xC5 \x8A \x9F \xE7"},
        {"x\xCC\x81", false, "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(exchange::Utf8RecipeTextAsProgramText(c.utf8, c.cut), c.text) << c.utf8;
    std::size_t replaced = 0;
    exchange::Utf8RecipeTextAsProgramText("\xE2\x85\x93 x\xCC\x81 e\xCC\x81", false, &replaced);
    EXPECT_EQ(replaced, 2u);
}

TEST(RecipeText, BinaryIsNoRecipeText) {
    // The blank lines are where a recipe text has them, so the NUL is what rules it out. The
    // length is given because a plain literal would stop there.
    EXPECT_FALSE(exchange::LooksLikeRecipeText(std::string("a\n\nb\0\n\nc\n", 10)));
}

}  // namespace
