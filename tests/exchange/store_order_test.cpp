// SPDX-License-Identifier: MIT
// The import puts recipes and categories where the program's sorted lists put them.
#include <gtest/gtest.h>

#include "exchange/store_order.h"

namespace {

// Each row is a pair of strings that must compare strictly in the given order. The test asks for
// both directions, so a comparison that gave the same sign either way would fail.
struct OrderCase {
    const char* name;
    const char* before;
    const char* after;
};

const OrderCase kOrder[] = {
    {"CaseIsIgnored", "apple", "Banana"},
    {"ShorterFirst", "Soup", "soups"},
    {"AccentedLettersFoldToo", "\xE0" "b", "\xC0" "c"},
    {"AccentedLettersSortWithTheirBaseLetters", "\xC4pfel", "zucchini"},
    {"TheAccentOnlyBreaksATie", "apfel", "\xC4pfel"},
    {"DigitsBeforeLetters", "10 minute soup", "apple"},
};

TEST(StoreOrder, SortsAsTheListsDo) {
    for (const OrderCase& c : kOrder) {
        EXPECT_LT(exchange::CompareListOrder(c.before, c.after), 0) << c.name;
        EXPECT_GT(exchange::CompareListOrder(c.after, c.before), 0) << c.name;
    }
    // Strings that differ only in case compare as equal, accented letters included: 0xC9 and 0xE9
    // are one letter in two cases.
    EXPECT_EQ(exchange::CompareListOrder("SOUP", "soup"), 0);
    EXPECT_EQ(exchange::CompareListOrder("\xC9t\xE9", "\xE9T\xC9"), 0);
}

}  // namespace
