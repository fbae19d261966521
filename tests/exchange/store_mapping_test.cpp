// SPDX-License-Identifier: MIT
// The mapping onto the store's texts: the lines put before the directions give way to the
// directions, never the other way round.
#include <gtest/gtest.h>

#include "exchange/store_mapping.h"
#include "store/limits.h"

namespace {

using exchange::MapRecipe;
using exchange::SourceRecipe;

// Maps small recipes onto the store's texts and checks which extras survive when the directions
// field runs out of room. This helper builds each source recipe around a fixed title and
// ingredient, so that only directions, extras and categories vary. Each result of MapRecipe is
// then compared on its stored text, its problem and its counts of shortened and omitted extras.
// Directions too long by themselves produce a problem instead of a cut text.
SourceRecipe Recipe(std::string directions, std::vector<std::pair<std::string, std::string>> extras,
                    std::vector<std::string> categories = {}) {
    SourceRecipe r;
    r.title = "Stew";
    r.ingredients = {"1 onion"};
    r.directions = std::move(directions);
    r.extras = std::move(extras);
    r.categories = std::move(categories);
    return r;
}

// Cuts the repeated phrase to an exact byte count, possibly inside a word: 3000 bytes are 214
// phrases of 14 and then "simm". The text is ASCII without line breaks, so no replacement or CR LF
// changes its size.
std::string Words(std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += "simmer gently ";
    out.resize(bytes);
    return out;
}

TEST(StoreMappingTest, ExtrasThatFitStayWhole) {
    const auto m = MapRecipe(Recipe("Cook.\nServe.", {{"Yield", "4"}, {"Description", "Hearty."}}, {"Main", "Winter"}),
                             std::nullopt);
    EXPECT_EQ(m.problem, "");
    // Categories lead, extras follow in the order given, and a blank line parts them from the
    // directions, whose bare LF becomes CR LF.
    EXPECT_EQ(m.directions, "Categories: Main, Winter\r\nYield: 4\r\nDescription: Hearty.\r\n\r\nCook.\r\nServe.");
    EXPECT_EQ(m.extrasShortened + m.extrasLeftOut, 0u);
}

struct GiveWayCase {
    const char* name;
    std::size_t ownBytes;  // of the directions, all on one line
    std::vector<std::pair<std::string, std::string>> extras;
    // An empty string stands for a shortened line, checked by its shape instead of its exact text.
    // An empty list means that nothing may precede the directions.
    std::vector<std::string> kept;  // the head lines, as stored, without their CR LF
    std::size_t shortened, leftOut;
};

TEST(StoreMappingTest, ExtrasGiveWayToDirectionsThatFit) {
    const std::string longText = Words(3000);
    // Room for head lines is 4095 less the directions and the 2 bytes of the blank line. With 3000
    // bytes of directions that is 1093: Yield takes 10 and Source 34, CR LF included, leaving 1049
    // for the description. With 4053 bytes it is 40, and the 30 left after Yield are too few for a
    // shortened description. At 4094 even the blank line does not fit.
    const GiveWayCase cases[] = {
        {"a long description is shortened, the short extras stay", 3000,
         {{"Yield", "4"}, {"Description", longText}, {"Source", "https://example.org/stew"}},
         {"Yield: 4", "", "Source: https://example.org/stew"}, 1, 0},
        {"two long extras are shortened to one length", 3000,
         {{"Description", longText}, {"Notes", longText}}, {"", ""}, 2, 0},
        {"too little room: the longest is left out, the rest kept", 4095 - 2 - 40,
         {{"Yield", "4"}, {"Description", longText}}, {"Yield: 4"}, 0, 1},
        {"no room at all: every extra is left out", 4095 - 2, {{"Yield", "4"}, {"Description", longText}}, {}, 0, 2},
        {"the blank line would not fit", 4094, {{"Yield", "4"}}, {}, 0, 1},
        {"directions of exactly the limit", 4095, {{"Yield", "4"}}, {}, 0, 1},
    };
    for (const GiveWayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string own = Words(c.ownBytes);
        const auto m = MapRecipe(Recipe(own, c.extras), std::nullopt);
        ASSERT_EQ(m.problem, "");
        EXPECT_LE(m.directions.size(), kMaxDirectionsLen);
        // The recipe's own directions come whole, at the end.
        ASSERT_GE(m.directions.size(), own.size());
        EXPECT_EQ(m.directions.substr(m.directions.size() - own.size()), own);
        EXPECT_EQ(m.extrasShortened, c.shortened);
        EXPECT_EQ(m.extrasLeftOut, c.leftOut);
        std::vector<std::string> head;
        const std::string before = m.directions.substr(0, m.directions.size() - own.size());
        if (!c.kept.empty()) {
            // Must stop the test here, as the subtraction below would wrap on a shorter text.
            ASSERT_GE(before.size(), 4u);
            EXPECT_EQ(before.substr(before.size() - 4), "\r\n\r\n");
        } else {
            EXPECT_EQ(before, "");
        }
        // Stops before the last CR LF, which is the blank line and not a head line. For "Yield: 4"
        // the text is 12 bytes, the next start is 10, and the loop ends. Adding to the index also
        // keeps an empty text from wrapping.
        for (std::size_t at = 0; at + 2 < before.size();) {
            const std::size_t end = before.find("\r\n", at);
            head.push_back(before.substr(at, end - at));
            at = end + 2;
        }
        ASSERT_EQ(head.size(), c.kept.size());
        for (std::size_t i = 0; i < head.size(); ++i) {
            if (!c.kept[i].empty()) {
                EXPECT_EQ(head[i], c.kept[i]);
            } else {
                // Shortened: its start as it was, cut at a word, "..." at its end.
                EXPECT_EQ(head[i].substr(head[i].size() - 3), "...");
                EXPECT_NE(head[i][head[i].size() - 4], ' ');
                EXPECT_GE(head[i].size(), 40u);
                // The label is split off because only what follows it, up to the dots, comes from
                // the long text.
                const std::string label = head[i].substr(0, head[i].find(": ") + 2);
                EXPECT_EQ(longText.compare(0, head[i].size() - 3 - label.size(), head[i], label.size(),
                                           head[i].size() - 3 - label.size()), 0);
            }
        }
    }
}

// Characters replaced in a line left out are not counted; those of the lines kept are.
TEST(StoreMappingTest, OnlyTheReplacementsOfWhatIsKeptCount) {
    // Leaves 50 bytes for head lines: the Yield line takes 17 once its fraction is written as 1/3,
    // and the remaining 33 do not hold the description. Its arrow therefore must not add to the
    // count.
    const std::string own = Words(4095 - 2 - 50);
    const auto m = MapRecipe(Recipe(own, {{"Yield", "\xE2\x85\x93 loaf"}, {"Description", "\xE2\x86\x92 " + Words(3000)}}),
                             std::nullopt);
    ASSERT_EQ(m.problem, "");
    EXPECT_EQ(m.directions, "Yield: 1/3 loaf\r\n\r\n" + own);
    EXPECT_EQ(m.replaced, 1u);
    EXPECT_EQ(m.extrasLeftOut, 1u);
    // Only a head, no directions of its own: the head takes the whole field.
    SourceRecipe headOnly = Recipe("", {{"Description", Words(5000)}});
    const auto h = MapRecipe(headOnly, std::nullopt);
    EXPECT_LE(h.directions.size(), kMaxDirectionsLen);
    // Cutting at a word may leave a few bytes unused, so the size is checked as a range.
    EXPECT_GE(h.directions.size(), kMaxDirectionsLen - 16);
    EXPECT_EQ(h.directions.substr(h.directions.size() - 5), "...\r\n");
    EXPECT_EQ(h.extrasShortened, 1u);
}

TEST(StoreMappingTest, DirectionsOverTheLimitOnTheirOwnAreStillRejected) {
    // One byte over the limit. Dropping the extra could not make these directions fit.
    const auto m = MapRecipe(Recipe(Words(4096), {{"Yield", "4"}}), std::nullopt);
    EXPECT_EQ(m.problem, "directions over 4095 bytes");
}

}  // namespace
