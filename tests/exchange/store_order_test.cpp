// SPDX-License-Identifier: MIT
// The import puts recipes and categories where the program's sorted lists put them.
#include <gtest/gtest.h>

#include "exchange/store_order.h"

namespace {

struct OrderCase {
    const char* name;
    const char* before;
    const char* after;
};

const OrderCase kOrder[] = {
    {"CaseIsIgnored", "apple", "Banana"},
    {"ShorterFirst", "Soup", "soups"},
    {"AccentedLettersFoldToo", "\xE0" "b", "\xC0" "c"},
    {"AccentedAfterPlainLetters", "zucchini", "\xC4pfel"},
    {"DigitsBeforeLetters", "10 minute soup", "apple"},
};

TEST(StoreOrder, SortsAsTheListsDo) {
    for (const OrderCase& c : kOrder) {
        EXPECT_LT(exchange::CompareFolded(c.before, c.after), 0) << c.name;
        EXPECT_GT(exchange::CompareFolded(c.after, c.before), 0) << c.name;
    }
    EXPECT_EQ(exchange::CompareFolded("SOUP", "soup"), 0);
    EXPECT_EQ(exchange::CompareFolded("\xC9t\xE9", "\xE9T\xC9"), 0);
}

}  // namespace
