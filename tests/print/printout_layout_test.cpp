// SPDX-License-Identifier: MIT
// The printed page against a recording device: every position the layout gives, line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/recording_printer.h"
#include "print/printout_layout.h"

namespace {

using Lines = std::vector<std::string>;

// Narrow characters make titles of odd and even widths; every other character is 10 wide, so a
// page 300 wide wraps the directions above 28 characters into lines of at most 10.
int TestCharWidth(unsigned char c) {
    switch (c) {
    case 'i': return 5;
    case 'j': return 4;
    default: return 10;
    }
}

TRecordingMetrics Metrics(int pageHeight = 2000) {
    TRecordingMetrics m;
    m.PageWidth = 300;
    m.PageHeight = pageHeight;
    m.LineHeight = 20;
    m.CharWidth = TestCharWidth;
    return m;
}

std::string Describe(const TPrinterCall& call) {
    switch (call.What) {
    case TPrinterCall::Kind::StartDoc: return "start " + call.Text;
    case TPrinterCall::Kind::TextOut: return std::to_string(call.X) + "," + std::to_string(call.Y) + " " + call.Text;
    case TPrinterCall::Kind::NewFrame: return "new page";
    case TPrinterCall::Kind::EndDoc: return "end";
    }
    return "?";
}

// The calls of one printout; the job's frame (start, last page's end, end) is checked here once.
Lines Printout(const char* title, const char* ingredients, const char* directions, TRecordingMetrics metrics) {
    std::vector<TPrinterCall> log;
    TRecordingPrinter printer(log, std::move(metrics));
    EXPECT_TRUE(PrintRecipeOn(printer, title, ingredients, directions));
    Lines out;
    for (const TPrinterCall& call : log)
        out.push_back(Describe(call));
    if (out.size() < 3 || out.front() != "start Recipe Printout" || out[out.size() - 2] != "new page" ||
        out.back() != "end") {
        ADD_FAILURE() << "not one job ending with its page: " << ::testing::PrintToString(out);
        return out;
    }
    return Lines(out.begin() + 1, out.end() - 2);
}

struct LayoutCase {
    const char* name;
    const char* title;
    const char* ingredients;
    const char* directions;
    int pageHeight;
    Lines expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class PrintoutLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PrintoutLayoutTest, LinesStandWhereTheLayoutPutsThem) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(Printout(c.title, c.ingredients, c.directions, Metrics(c.pageHeight)), c.expected);
}

// Title at y 5H = 100, ingredients from 8H = 160, x 10; the page is 300 wide.
INSTANTIATE_TEST_SUITE_P(
    Layout, PrintoutLayoutTest,
    ::testing::Values(
        LayoutCase{"title_of_even_width_is_centred", "Pje", "1 egg", "Mix.", 2000,
                   {"138,100 Pje", "10,160 1 egg", "10,180 Mix."}},
        LayoutCase{"title_of_odd_width_stands_one_unit_further_left", "Pie", "1 egg", "Mix.", 2000,
                   {"137,100 Pie", "10,160 1 egg", "10,180 Mix."}},
        LayoutCase{"ingredients_with_closing_line_end_leave_an_empty_line", "Pie", "2 eggs\r\n1 cup milk\r\n",
                   "Stir.", 2000, {"137,100 Pie", "10,160 2 eggs", "10,180 1 cup milk", "10,220 Stir."}},
        LayoutCase{"ingredients_without_closing_line_end_are_followed_at_once", "Pie", "2 eggs\r\n1 cup milk",
                   "Stir.", 2000, {"137,100 Pie", "10,160 2 eggs", "10,180 1 cup milk", "10,200 Stir."}},
        LayoutCase{"empty_ingredients_line_stays_empty", "Pie", "2 eggs\r\n\r\nsalt", "Stir.", 2000,
                   {"137,100 Pie", "10,160 2 eggs", "10,200 salt", "10,220 Stir."}},
        LayoutCase{"closing_line_end_of_the_directions_is_not_drawn", "Pie", "1 egg", "Stir well.\r\n", 2000,
                   {"137,100 Pie", "10,160 1 egg", "10,180 Stir well."}},
        LayoutCase{"directions_wrap_at_spaces_and_no_line_begins_with_the_break",
                   "Pie", "1 egg", "aaaa bbbb cccc dddd eeee ffff gggg", 2000,
                   {"137,100 Pie", "10,160 1 egg", "10,180 aaaa bbbb", "10,200 cccc dddd eeee ffff gggg"}},
        // 'i' is 5 wide: the same 34 characters now count 170 and fit on one line.
        LayoutCase{"first_directions_character_sizes_them_all", "Pie", "1 egg",
                   "iaaa bbbb cccc dddd eeee ffff gggg", 2000,
                   {"137,100 Pie", "10,160 1 egg", "10,180 iaaa bbbb cccc dddd eeee ffff gggg"}},
        LayoutCase{"line_break_in_the_directions_starts_a_new_line", "Pie", "1 egg", "Mix.\r\nBake.\r\n\r\nServe.",
                   2000, {"137,100 Pie", "10,160 1 egg", "10,180 Mix.", "10,200 Bake.", "10,240 Serve."}},
        LayoutCase{"stretch_without_a_space_is_cut_at_the_line_length", "Pie", "1 egg",
                   "abcdefghijklmnopqrstuvwxyz0123456789ABCD", 2000,
                   {"137,100 Pie", "10,160 1 egg", "10,180 abcdefghij", "10,200 klmnopqrst",
                    "10,220 uvwxyz0123456789ABCD"}},
        // After "ab" the next line starts behind the space; no search goes back to it.
        LayoutCase{"search_for_a_space_stops_at_the_line_start", "Pie", "1 egg",
                   "ab cdefghijklmnopqrstuvwxyz0123456789", 2000,
                   {"137,100 Pie", "10,160 1 egg", "10,180 ab", "10,200 cdefghijkl",
                    "10,220 mnopqrstuvwxyz0123456789"}},
        // 29 characters end at 300, the printable edge; 35 would run past it.
        LayoutCase{"ingredients_line_wider_than_the_page_is_wrapped", "Pie",
                   "aaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\nbbbb cccc dddd eeee ffff gggg hhh", "Mix.", 2000,
                   {"137,100 Pie", "10,160 aaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "10,180 bbbb cccc",
                    "10,200 dddd eeee ffff gggg hhh", "10,220 Mix."}},
        LayoutCase{"title_wider_than_the_page_is_broken_into_centred_lines", "Beef and barley soup with herbs",
                   "1 egg", "Mix.", 2000, {"27,100 Beef and barley soup with", "125,120 herbs", "10,180 1 egg",
                                           "10,200 Mix."}},
        // The page is 300 wide less 20: 28 characters of 10 fill the directions' line exactly, 29 do not.
        LayoutCase{"directions_as_wide_as_the_width_less_the_allowance_stay_whole", "Pie", "1 egg",
                   "aaaa bbbb cccc dddd eeee fff", 2000,
                   {"137,100 Pie", "10,160 1 egg", "10,180 aaaa bbbb cccc dddd eeee fff"}},
        LayoutCase{"directions_just_wider_than_the_width_less_the_allowance_wrap", "Pie", "1 egg",
                   "aaaa bbbb cccc dddd eeee ffff", 2000,
                   {"137,100 Pie", "10,160 1 egg", "10,180 aaaa bbbb", "10,200 cccc dddd eeee ffff"}},
        // An ingredients line of 30 ends at 310, one character past the printable edge.
        LayoutCase{"ingredients_line_just_past_the_edge_is_wrapped", "Pie", "aaaa bbbb cccc dddd eeee ffffg",
                   "Mix.", 2000,
                   {"137,100 Pie", "10,160 aaaa bbbb", "10,180 cccc dddd eeee ffffg", "10,200 Mix."}},
        // A page 260 high holds lines down to y 240; the rest continues at the top margin (100).
        LayoutCase{"printout_longer_than_a_page_continues_on_the_next", "Pie", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7",
                   "Mix.\r\nBake.", 260,
                   {"137,100 Pie", "10,160 1", "10,180 2", "10,200 3", "10,220 4", "10,240 5", "new page",
                    "10,100 6", "10,120 7", "10,140 Mix.", "10,160 Bake."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintoutJobTest, RefusedJobDrawsNothing) {
    std::vector<TPrinterCall> log;
    TRecordingMetrics metrics = Metrics();
    metrics.RefuseStartDoc = true;
    TRecordingPrinter printer(log, metrics);
    EXPECT_FALSE(PrintRecipeOn(printer, "Pie", "1 egg", "Mix."));
    EXPECT_TRUE(log.empty());
}

}  // namespace
