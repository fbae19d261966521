// SPDX-License-Identifier: MIT
// The order of the sorted lists, by which the import too puts recipes and categories in place.
#include <gtest/gtest.h>

#include "store/list_order.h"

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
    {"AccentedLettersSortWithTheirBaseLetters", "\xC4pfel", "zucchini"},
    {"TheAccentOnlyBreaksATie", "apfel", "\xC4pfel"},
    {"DigitsBeforeLetters", "10 minute soup", "apple"},
};

TEST(ListOrder, SortsAsTheListsDo) {
    for (const OrderCase& c : kOrder) {
        EXPECT_LT(CompareListEntries(c.before, c.after), 0) << c.name;
        EXPECT_GT(CompareListEntries(c.after, c.before), 0) << c.name;
    }
    EXPECT_EQ(CompareListEntries("SOUP", "soup"), 0);
    EXPECT_EQ(CompareListEntries("\xC9t\xE9", "\xE9T\xC9"), 0);
}

}  // namespace
