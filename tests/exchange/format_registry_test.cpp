// SPDX-License-Identifier: MIT
// The format of a file is decided by its content, in the registry's order.
#include <gtest/gtest.h>

#include <string>

#include "exchange/format_registry.h"

namespace {

struct FormatCase {
    const char* name;
    std::string head;
    const char* format;  // null: no format takes it
};

const FormatCase kFormats[] = {
    {"MealMasterAfterChatter", "From: x\r\n\r\nMMMMM----- Recipe via Meal-Master (tm) v8.02\r\n", "Meal-Master"},
    {"MealMasterDashHead", "---------- Recipe via Meal-Master (tm) v7.04\n", "Meal-Master"},
    // A Meal-Master recipe also has blank lines between blocks: the stronger mark wins.
    {"MealMasterLooksLikeTextToo", "Title\n\nMMMMM----- Recipe via Meal-Master\n\n      Title: x\n", "Meal-Master"},
    {"RecipeText", "Pancakes\r\n\r\n2 eggs\r\n\r\nMix.\r\n", "recipe text"},
    {"Binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), nullptr},
    {"Empty", "", nullptr},
    {"ProseWithoutBlocks", "Just one line of text\n", nullptr},
};

TEST(FormatRegistry, ContentDecidesTheFormat) {
    for (const FormatCase& c : kFormats) {
        const exchange::InputFormat* f = exchange::FormatOf(c.head);
        if (!c.format) {
            EXPECT_EQ(f, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_STREQ(f->name, c.format) << c.name;
    }
}

TEST(FormatRegistry, ThePlainTextFormatIsTriedLast) {
    const auto& formats = exchange::InputFormats();
    ASSERT_FALSE(formats.empty());
    EXPECT_STREQ(formats.back().name, "recipe text");
    for (const exchange::InputFormat& f : formats) {
        EXPECT_NE(f.looksLike, nullptr) << f.name;
        EXPECT_NE(f.read, nullptr) << f.name;
    }
}

}  // namespace
