// SPDX-License-Identifier: MIT
// Gourmand, a recipe manager people move to, imports Zestory's Meal-Master export with its own
// importer and finds every recipe whole: title, servings, each ingredient's amount, unit and text,
// the directions as paragraphs. Gourmand's own export of those recipes is read back by Zestory's
// reader with the same contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "exchange/json_parser.h"
#include "exchange/mealmaster.h"
#include "exchange/store_export.h"
#include "exchange/text_encoding.h"
#include "store/store.h"
#include "tests/exchange/import_support.h"

namespace {

// Serves both as the expected value in the table below and as what ParseStored reads back. An
// amount of NAN means none, and since NAN never equals itself, amounts must be compared through
// std::isnan first.
struct PeerIngredient {
    double amount;     // NAN: none
    std::string unit;  // as Gourmand names the unit code
    std::string item;
};
// Pairs a recipe in the store's Windows-1252 bytes with the UTF-8 values expected back. Only the
// received side goes through Squeezed before comparing, so expected items and instructions must
// already have single spaces and no blanks at either end.
struct PeerRecipe {
    std::string category;
    Recipe recipe;  // in the store's bytes
    // Comes from a servings line at the head of the directions, such as 8 for "Servings: 8", and
    // that line is then absent from the expected instructions. Recipes without such a line expect
    // 1.
    double yields;
    std::vector<PeerIngredient> ingredients;
    std::string instructions;  // as Gourmand keeps them, white space aside
};

// Order matters: the test opens a new category whenever the name differs from the one before, so
// recipes of one category must stand together, and results are matched to this table by index. For
// a range the expected amount is the lower end ("1-2 lb" gives 1), a mixed number is summed ("1
// 1/2 ts" gives 1.5), and a heading such as "TOPPING:" is an ingredient without an amount.
const std::vector<PeerRecipe>& Recipes() {
    // Literals are split after some hex escapes, as in "\xB0" "C", because a hex escape runs on
    // over every hex digit that follows and would swallow the C.
    static const std::vector<PeerRecipe> recipes = {
        {"Baking",
         {"Scones", "2 c flour\r\n1 tb baking powder\r\nsalt\r\n\r\nTOPPING:\r\n1 lg egg; beaten\r\n",
          "Servings: 8\r\n\r\nRub in the butter, cut out the scones, brush them with the egg and bake them for "
          "twelve minutes in a hot oven until they have risen and are golden."},
         8,
         {{2, "c", "flour"}, {1, "Tbs", "baking powder"}, {NAN, "", "salt"}, {NAN, "", "TOPPING:"},
          {1, "large", "egg; beaten"}},
         "Rub in the butter, cut out the scones, brush them with the egg and bake them for twelve minutes in a hot "
         "oven until they have risen and are golden."},
        {"Baking",
         {"Brot", "500 g Mehl\r\n7 g Hefe\r\n300 ml Wasser",
          "Das Mehl mit der Hefe und dem Wasser zu einem glatten Teig kneten, zugedeckt eine Stunde gehen lassen, "
          "dann zu einem Laib formen, noch einmal eine halbe Stunde gehen lassen und bei 220 \xB0" "C etwa vierzig "
          "Minuten backen, bis er hohl klingt, wenn man auf den Boden klopft."},
         1,
         {{500, "g", "Mehl"}, {7, "g", "Hefe"}, {300, "ml", "Wasser"}},
         "Das Mehl mit der Hefe und dem Wasser zu einem glatten Teig kneten, zugedeckt eine Stunde gehen lassen, dann "
         "zu einem Laib formen, noch einmal eine halbe Stunde gehen lassen und bei 220 \xC2\xB0" "C etwa vierzig "
         "Minuten backen, bis er hohl klingt, wenn man auf den Boden klopft."},
        {"Drinks",
         {"Tea", "1 ts tea\r\n1 c water\r\n", "Boil the water.  Pour it over the tea. "},
         1,
         {{1, "tsp", "tea"}, {1, "c", "water"}},
         "Boil the water. Pour it over the tea."},
        {"Soups",
         {"Cr\xE8me de l\xE9gumes",
          "2 tb butter\r\n1 c cr\xE8me fra\xEE" "che\r\n1 c vegetable stock, or water with stock cubes, brought to "
          "the boil before it goes in\r\n",
          "Sweat the vegetables in the butter.\r\n\r\nAdd the stock and the cr\xE8me."},
         1,
         {{2, "Tbs", "butter"}, {1, "c", "cr\xC3\xA8me fra\xC3\xAE" "che"},
          {1, "c", "vegetable stock, or water with stock cubes, brought to the boil before it goes in"}},
         "Sweat the vegetables in the butter. Add the stock and the cr\xC3\xA8me."},
        {"Soups",
         {"Potato Leek Soup", "1-2 lb potatoes; peeled\r\n8-10 c water\r\n1 1/2 ts salt\r\n2 leeks\r\n1/2 c cream\r\n",
          "Yield: 4 servings\r\n\r\nSimmer the potatoes and the leeks in the salted water until they are soft, "
          "which takes about half an hour, then blend them and stir in the cream.\r\n\r\n1. Serve hot.\r\n"
          "2. Garnish with chives."},
         4,
         {{1, "lb", "potatoes; peeled"}, {8, "c", "water"}, {1.5, "tsp", "salt"}, {2, "", "leeks"},
          {0.5, "c", "cream"}},
         "Simmer the potatoes and the leeks in the salted water until they are soft, which takes about half an hour, "
         "then blend them and stir in the cream. 1. Serve hot. 2. Garnish with chives."},
    };
    return recipes;
}

// Reduces each run of blanks to one space and drops blanks at both ends, so "water.  Pour it. "
// becomes "water. Pour it." A paragraph break also becomes one space, so comparisons made through
// this ignore where lines and paragraphs end.
std::string Squeezed(std::string_view s) {
    std::string out;
    for (char c : s) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (blank) {
            // A space is added only after text and never after another space, which removes
            // leading blanks. A trailing run still leaves one space, which the loop at the end
            // takes off.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Reads the bytes unchanged, leaving decoding to the caller. A file that cannot be opened yields
// an empty string rather than an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What Gourmand stored, parsed from the peer script's JSON.
struct Stored {
    std::string title;
    double yields = NAN;
    std::vector<PeerIngredient> ingredients;
    std::string instructions;
    // Filled from the "modifications" member of the JSON.
    std::string notes;
    std::string source;
};

// Expects an array of recipe objects. The parser keeps its nodes in one vector linked by index:
// first is a node's first child, next its following sibling, and kNone ends a chain.
std::vector<Stored> ParseStored(const std::string& text) {
    exchange::json::Json json;
    exchange::json::Parser parser(text, json);
    const std::uint32_t root = parser.Value(0);
    // A non-fatal check, because gtest's ASSERT macros can only be used in functions returning
    // void. The whole text is printed, since it may hold something other than JSON.
    EXPECT_FALSE(parser.Failed()) << parser.Error() << "\n" << text;
    std::vector<Stored> out;
    if (root == exchange::json::kNone) return out;
    // Anything but a JSON number, including null or an absent member, becomes NAN. For yields that
    // makes the later EXPECT_EQ fail, as NAN equals nothing.
    auto number = [&](std::uint32_t n) {
        return n != exchange::json::kNone && json.nodes[n].kind == exchange::json::Kind::Number
                   ? std::strtod(json.Text(n).c_str(), nullptr)
                   : NAN;
    };
    for (std::uint32_t r = json.nodes[root].first; r != exchange::json::kNone; r = json.nodes[r].next) {
        Stored s;
        s.title = json.Text(json.Member(r, "title"));
        s.yields = number(json.Member(r, "yields"));
        s.instructions = json.Text(json.Member(r, "instructions"));
        s.notes = json.Text(json.Member(r, "modifications"));
        s.source = json.Text(json.Member(r, "source"));
        const std::uint32_t ings = json.Member(r, "ingredients");
        // Without an "ingredients" member the loop starts at kNone and ends at once, instead of
        // using kNone as an index.
        for (std::uint32_t i = ings == exchange::json::kNone ? exchange::json::kNone : json.nodes[ings].first;
             i != exchange::json::kNone; i = json.nodes[i].next) {
            // Each ingredient is an array of amount, range, unit and item, in that order. The
            // range is read only to step past it to the unit. Every step indexes with the result
            // of the one before, so the peer script has to write all four, with null for an empty
            // one.
            const std::uint32_t amount = json.nodes[i].first;
            const std::uint32_t range = json.nodes[amount].next;
            const std::uint32_t unit = json.nodes[range].next;
            const std::uint32_t item = json.nodes[unit].next;
            s.ingredients.push_back({number(amount), json.Text(unit), json.Text(item)});
        }
        out.push_back(std::move(s));
    }
    return out;
}

// RunPeer must come first in a test: it produces theirs_ and stored_, which
// ExpectOurReaderTakesGourmandsExport compares with each other.
class GourmandPeerTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        ours_ = input_ + "/zestory.mmf";
        theirs_ = input_ + "/gourmand.mmf";
    }
    void TearDown() override {
        // Setting the variable to any value, even an empty one, keeps the files for inspection.
        // The copy is made before the base class tears down. It is not recursive, so it takes the
        // files directly in input_ but not the contents of subdirectories.
        if (std::getenv("ZESTORY_KEEP_PEER_FILES")) std::filesystem::copy(input_, input_ + "-kept");
        ImportTest::TearDown();
    }

    // Exports the store in `dir` as Meal-Master, has Gourmand import the file and export what it
    // stored again.
    void RunPeer(const std::string& dir, std::size_t recipes) {
        // Missing programs fail the test rather than skip it, so a run cannot pass without having
        // exercised Gourmand.
        if (!std::filesystem::exists("/usr/lib/python3/dist-packages/gourmand") ||
            !std::filesystem::exists("/usr/bin/xvfb-run"))
            FAIL() << "Gourmand or xvfb-run is not installed (scripts/install-deps.sh installs them)";
        ASSERT_TRUE(exchange::OpenStoreReadOnly(dir));
        const exchange::ExportResult exported = exchange::ExportStore(ours_, exchange::ExportFormat::MealMaster, {});
        // Stands before the checks on the export because those return from the function on
        // failure, and the reset has to happen then too.
        ResetStore();
        ASSERT_TRUE(exported.ok) << exported.error;
        ASSERT_EQ(exported.recipes, recipes);
        // xvfb-run starts a private virtual screen for Gourmand's toolkit and stops it again.
        const std::string command = "xvfb-run -a /usr/bin/python3 '" GOURMAND_PEER_SCRIPT "' import '" + ours_ + "' '" +
                                    theirs_ + "' > '" + input_ + "/stored.json' 2> '" + input_ + "/gourmand.log'";
        // Standard output holds only the JSON and standard error goes to a log of its own, so
        // messages from Gourmand cannot spoil the parse. The log becomes the failure text when the
        // command returns anything but 0.
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(input_ + "/gourmand.log");
        stored_ = ParseStored(ReadAll(input_ + "/stored.json"));
    }

    // Gourmand's export of what it stored, read by our reader: the same recipes.
    void ExpectOurReaderTakesGourmandsExport() {
        const std::vector<exchange::SourceRecipe> back = exchange::ReadMealMaster(
            ReadAll(theirs_), [](std::string_view b) { return exchange::DecodeText(b, exchange::Encoding::Windows1252); });
        // Fatal, because the loop pairs both lists by index and would otherwise run past the end
        // of stored_.
        ASSERT_EQ(back.size(), stored_.size());
        for (std::size_t i = 0; i < back.size(); ++i) {
            const Stored& g = stored_[i];
            EXPECT_EQ(back[i].problem, "") << g.title;
            EXPECT_EQ(back[i].title, g.title);
            // Gourmand writes the source and then its notes after the directions.
            const std::string source = g.source.empty() ? "" : " Source: " + g.source;
            // Empty source or notes leave only extra spaces in the joined text, which Squeezed
            // removes.
            EXPECT_EQ(Squeezed(back[i].directions), Squeezed(g.instructions + source + " " + g.notes)) << g.title;
            ASSERT_EQ(back[i].ingredients.size(), g.ingredients.size()) << g.title;
            for (std::size_t k = 0; k < g.ingredients.size(); ++k) {
                const std::string& line = back[i].ingredients[k];
                const std::string item = Squeezed(g.ingredients[k].item);
                // The line read back carries amount and unit ahead of the item, so only its end is
                // compared: "2 c flour" has to end in "flour". The size test comes first because
                // the subtraction is unsigned and would wrap for a line shorter than the item.
                EXPECT_TRUE(line.size() >= item.size() && line.compare(line.size() - item.size(), item.size(), item) == 0)
                    << line << " / " << item;
                // An amount must be present exactly when the line begins with a digit. An empty
                // line is fine here, as index 0 of an empty string reads as a null character.
                EXPECT_EQ(!std::isnan(g.ingredients[k].amount), line[0] >= '0' && line[0] <= '9') << line;
            }
        }
    }

    std::string ours_, theirs_;
    // In the order of the exported recipes, which the tests rely on when they match by index.
    std::vector<Stored> stored_;
};

TEST_F(GourmandPeerTest, GourmandImportsOurExportWholeAndOursReadsGourmandsExport) {
    StoreImage image;
    for (const PeerRecipe& p : Recipes()) {
        // With the table above this gives three categories: Baking with two recipes, Drinks with
        // one and Soups with two.
        if (image.empty() || image.back().name != p.category) image.push_back({p.category, {}});
        image.back().recipes.push_back(p.recipe);
    }
    const std::string source = input_ + "/source";
    std::filesystem::create_directories(source);
    WriteStoreFiles(source, image);
    RunPeer(source, Recipes().size());
    // A fatal failure inside RunPeer returns only from RunPeer, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    // Our export, as Gourmand imported it.
    ASSERT_EQ(stored_.size(), Recipes().size());
    std::size_t whole = 0;
    for (std::size_t i = 0; i < stored_.size(); ++i) {
        const PeerRecipe& want = Recipes()[i];
        const Stored& got = stored_[i];
        const std::string title = exchange::Windows1252ToUtf8(want.recipe.title);
        EXPECT_EQ(got.title, title);
        EXPECT_EQ(got.yields, want.yields) << title;
        EXPECT_EQ(Squeezed(got.instructions), want.instructions) << title;
        ASSERT_EQ(got.ingredients.size(), want.ingredients.size()) << title;
        // Feeds only the printed tally, while the EXPECT lines decide whether the test passes. The
        // tally covers title, instructions, units and items, not yields or amounts.
        bool same = got.title == title && Squeezed(got.instructions) == want.instructions;
        for (std::size_t k = 0; k < got.ingredients.size(); ++k) {
            const PeerIngredient& w = want.ingredients[k];
            const PeerIngredient& g = got.ingredients[k];
            EXPECT_TRUE(std::isnan(w.amount) ? std::isnan(g.amount) : g.amount == w.amount) << title << " " << w.item;
            EXPECT_EQ(g.unit, w.unit) << title << " " << w.item;
            EXPECT_EQ(Squeezed(g.item), w.item) << title;
            same = same && g.unit == w.unit && Squeezed(g.item) == w.item;
        }
        whole += same ? 1 : 0;
    }
    std::cout << "Gourmand: " << whole << "/" << Recipes().size() << " recipes imported whole\n";

    ExpectOurReaderTakesGourmandsExport();
}

// Gourmand's importer takes a line that starts with one of its labels for a field of the recipe,
// wherever it stands.
bool GourmandField(std::string_view line) {
    static constexpr std::string_view kLabels[] = {"Title", "Name", "Categories", "Category", "Serves", "Servings",
                                                   "Source", "Recipe by", "Yield", "Preparation Time"};
    for (std::string_view label : kLabels)
        if (line.substr(0, label.size()) == label && line.substr(label.size(), 1) == ":") return true;
    // The label must match in case and be followed directly by a colon: "Servings: 8" counts as a
    // field, "Serves 4" does not.
    return false;
}

// Every Meal-Master fixture, imported by Zestory and exported again: Gourmand finds each recipe
// with its title, every ingredient's text and the directions.
TEST_F(GourmandPeerTest, TheFixturesOfOtherProgramsGoOnToGourmand) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ZESTORY_EXCHANGE_FIXTURES))
        if (entry.path().extension() == ".mmf") files.push_back(entry.path().string());
    // Directory iteration has no defined order, so sorting keeps the import order the same from
    // run to run.
    std::sort(files.begin(), files.end());
    const exchange::ImportSummary s = ImportPaths(files);
    ASSERT_EQ(s.rejected, 0u);
    const StoreImage image = Reopened();
    std::vector<Recipe> ours;
    // Flattens the categories in store order, the order in which the exported recipes are expected
    // to come back.
    for (const CategoryImage& c : image) ours.insert(ours.end(), c.recipes.begin(), c.recipes.end());
    RunPeer(dir_, ours.size());
    if (HasFatalFailure()) return;
    ASSERT_EQ(stored_.size(), ours.size());
    std::size_t whole = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const Stored& got = stored_[i];
        const std::string title = exchange::Windows1252ToUtf8(ours[i].title);
        std::vector<std::string> ingredients, directions;
        std::string text = exchange::Windows1252ToUtf8(ours[i].ingredients);
        // Takes one line per round and then erases it with its line break, or erases the rest when
        // no break follows. For "salt\r\n\r\nTOPPING:\r\n" at is 4, 0 and 8, erasing 6, 2 and 10
        // characters. The blank line at 0 is passed over, leaving two ingredients.
        for (std::size_t at; !text.empty(); text.erase(0, at == std::string::npos ? text.size() : at + 2)) {
            at = text.find("\r\n");
            if (at != 0) ingredients.push_back(Squeezed(text.substr(0, at)));
        }
        text = exchange::Windows1252ToUtf8(ours[i].directions);
        std::string want;
        for (std::size_t at; !text.empty(); text.erase(0, at == std::string::npos ? text.size() : at + 2)) {
            at = text.find("\r\n");
            // Lines that Gourmand would take as fields are left out of the expected text, since
            // they do not arrive as directions.
            if (!GourmandField(text.substr(0, at))) want += text.substr(0, at) + " ";
        }
        // Instructions and notes are joined before comparing, so a recipe's text counts as whole
        // even when Gourmand has put part of it in the notes.
        bool same = got.title == title && Squeezed(got.instructions + " " + got.notes) == Squeezed(want) &&
                    got.ingredients.size() == ingredients.size();
        EXPECT_EQ(got.title, title);
        EXPECT_EQ(Squeezed(got.instructions + " " + got.notes), Squeezed(want)) << title;
        ASSERT_EQ(got.ingredients.size(), ingredients.size()) << title;
        for (std::size_t k = 0; k < ingredients.size(); ++k) {
            const std::string item = Squeezed(got.ingredients[k].item);
            const bool ends = ingredients[k].size() >= item.size() &&
                              ingredients[k].compare(ingredients[k].size() - item.size(), item.size(), item) == 0;
            // An empty item would match the end of any line, so it is ruled out separately.
            EXPECT_TRUE(ends && !item.empty()) << title << ": " << ingredients[k] << " / " << item;
            same = same && ends;
        }
        whole += same ? 1 : 0;
    }
    std::cout << "Gourmand: " << whole << "/" << ours.size() << " recipes of the fixtures imported whole\n";
    ExpectOurReaderTakesGourmandsExport();
}

}  // namespace
