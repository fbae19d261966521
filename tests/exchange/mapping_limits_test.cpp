// SPDX-License-Identifier: MIT
// A recipe of another program against the store's limits, on both sides of each: a category name
// and a title of 119 characters, ingredients of 2047 bytes and directions of 4095 go in; one more
// character or byte and the recipe is rejected, saying which limit, and nothing is cut.
#include <gtest/gtest.h>

#include "exchange/store_mapping.h"

namespace {

exchange::SourceRecipe Recipe(std::size_t title, std::size_t ingredients, std::size_t directions) {
    exchange::SourceRecipe r;
    r.title = std::string(title, 't');
    r.ingredients = {std::string(ingredients, 'i')};
    r.directions = std::string(directions, 'd');
    return r;
}

TEST(MappingLimits, EachLimitHoldsOnBothSides) {
    struct Case {
        const char* what;
        std::size_t category, title, ingredients, directions;
        const char* problem;
    };
    const Case cases[] = {
        {"all at their limits", 119, 119, 2047, 4095, ""},
        {"one-character texts", 1, 1, 1, 1, ""},
        {"category one over", 120, 119, 2047, 4095, "category name over 119 characters"},
        {"title one over", 119, 120, 2047, 4095, "title over 119 characters"},
        {"ingredients one over", 119, 119, 2048, 4095, "ingredients over 2047 bytes"},
        {"directions one over", 119, 119, 2047, 4096, "directions over 4095 bytes"},
        {"no directions", 1, 1, 1, 0, "no directions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const exchange::MappedRecipe m =
            exchange::MapRecipe(Recipe(c.title, c.ingredients, c.directions), std::string(c.category, 'c'));
        EXPECT_EQ(m.problem, c.problem);
        EXPECT_EQ(m.category.size(), c.category);
        EXPECT_EQ(m.title.size(), c.title);
        EXPECT_EQ(m.ingredients.size(), c.ingredients);
        EXPECT_EQ(m.directions.size(), c.directions);
    }
}

}  // namespace
