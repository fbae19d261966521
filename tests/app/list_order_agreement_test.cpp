// SPDX-License-Identifier: MIT
// zestory-cli writes indexes in the order the list boxes keep, with a comparison of its own (it has
// no windows): the two must agree on every pair of characters and on names that differ late.
#include <gtest/gtest.h>

#include <string>

#include "exchange/store_order.h"
#include "platform/listbox.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(ListOrderAgreement, TheImportSortsAsTheListBoxDoes) {
    for (int a = 1; a < 256; ++a)
        for (int b = 1; b < 256; ++b) {
            const std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
            ASSERT_EQ(Sign(exchange::CompareListOrder(x, y)), Sign(TListBox::Compare(x, y))) << a << " " << b;
            const std::string lx = "e" + x + "z", ly = "E" + y + "a";
            ASSERT_EQ(Sign(exchange::CompareListOrder(lx, ly)), Sign(TListBox::Compare(lx, ly))) << a << " " << b;
            ASSERT_EQ(Sign(exchange::CompareListOrder(x + "b", y)), Sign(TListBox::Compare(x + "b", y))) << a << " " << b;
        }
}

}  // namespace
