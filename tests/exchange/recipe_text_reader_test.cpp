// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "exchange/recipe_text_reader.h"

namespace {

const exchange::TextDecoder kAsIs = [](std::string_view b) { return std::string(b); };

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

TEST(RecipeText, BinaryIsNoRecipeText) {
    EXPECT_FALSE(exchange::LooksLikeRecipeText(std::string("a\n\nb\0\n\nc\n", 10)));
}

}  // namespace
