// SPDX-License-Identifier: MIT
#include "tests/store/store_fixture.h"

#include <cctype>

namespace {

struct NameCase {
    const char* name;
    std::vector<std::string> existing;
    const char* expected;
};

// Shown in test names and failure messages instead of the object's bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.name << "\" with " << c.existing.size() << " taken";
}

class MakeIndexFileNameTest : public StoreTest, public ::testing::WithParamInterface<NameCase> {};

std::vector<std::string> Range(const std::string& stem, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(stem + std::to_string(i) + ".idx");
    return names;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// "3_Vegetables_11Taken": the case's number, its name made printable, how many names are taken.
std::string NameCaseName(const ::testing::TestParamInfo<NameCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.name; *c; ++c)
        name += (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
    return name + "_" + std::to_string(info.param.existing.size()) + "Taken";
}

TEST_P(MakeIndexFileNameTest, GivesTheFirstFreeName) {
    const NameCase& c = GetParam();
    for (const auto& f : c.existing) WriteText(f, "");
    char out[16] = {};
    MakeIndexFileName(c.name, out);
    EXPECT_STREQ(out, c.expected) << "name \"" << c.name << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, MakeIndexFileNameTest,
    ::testing::Values(
        NameCase{"Soups", {}, "Soups.idx"},
        NameCase{"Main Dishes", {}, "Main.idx"},
        NameCase{"Main Dishes", {"Main.idx"}, "Main0.idx"},
        NameCase{"Vegetables", {}, "Vegetabl.idx"},
        NameCase{"Vegetables", {"Vegetabl.idx"}, "Vegetab0.idx"},
        NameCase{"Vegetables", Join({"Vegetabl.idx"}, Range("Vegetab", 0, 9)), "Vegeta10.idx"},
        NameCase{"Vegetables", Join(Join({"Vegetabl.idx"}, Range("Vegetab", 0, 9)), Range("Vegeta", 10, 99)),
                 "Veget100.idx"},
        NameCase{"Soups", Join({"Soups.idx"}, Range("Soups", 0, 99)), "Soups100.idx"},
        NameCase{"Dessert", {"Dessert.idx"}, "Dessert0.idx"},
        NameCase{"Dessert", Join({"Dessert.idx"}, Range("Dessert", 0, 9)), "Desser10.idx"},
        NameCase{" Leading", {}, ".idx"},
        NameCase{" Leading", {".idx"}, "0.idx"},
        NameCase{" Leading", {".idx", "0.idx"}, "1.idx"},
        // Existence ignores letter case, as on a FAT medium.
        NameCase{"Soups", {"SOUPS.IDX"}, "Soups0.idx"},
        // An orphaned data file is not overwritten by a new category.
        NameCase{"Soups", {"Soups.rcp"}, "Soups0.idx"},
        // Characters that could leave the directory or are not allowed in a DOS name become "_".
        NameCase{"../etc", {}, "___etc.idx"},
        NameCase{"a/b", {}, "a_b.idx"},
        NameCase{"C:x", {}, "C_x.idx"},
        NameCase{"Pies*?", {}, "Pies__.idx"},
        NameCase{"..", {}, "__.idx"},
        // Past 999 the stem keeps shortening so the name stays 8.3.
        NameCase{"Soups", Join(Join(Join({"Soups.idx"}, Range("Soups", 0, 99)), Range("Soups", 100, 999)), {}),
                 "Soup1000.idx"}),
    NameCaseName);

TEST_F(StoreTest, MakeIndexFileNameTestsTheGivenDirectory) {
    std::filesystem::create_directory(Path("export"));
    WriteText("export/Soups.idx", "");
    char out[16] = {};
    MakeIndexFileName("Soups", out, Path("export").c_str());
    EXPECT_STREQ(out, "Soups0.idx");
    MakeIndexFileName("Soups", out);
    EXPECT_STREQ(out, "Soups.idx");
}

struct ContainsCase {
    const char* text;
    const char* pattern;
    int expected;
};

TEST(ContainsTextTest, Table) {
    const ContainsCase cases[] = {
        {"Chicken Soup", "SOUP", 1}, {"Soup", "Soups", 0},     {"abc", "", 1},
        {"", "a", 0},                {"", "", 0},              {"Apple Pie", "pie", 1},
        {"PIECRUST", "pie", 1},      {"Cr\xe8me", "CR\xe8ME", 1}, {"Cr\xe8me", "CR\xc8ME", 0},
        {"abcab", "cab", 1},         {"aab", "ab", 1},         {"ab", "abc", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContainsText(c.text, c.pattern), c.expected) << c.text << " / " << c.pattern;
}

// Texts longer than a few blocks of bytes, the pattern placed at every position: found where it is,
// in either case, and not where only its first and last bytes are.
TEST(ContainsTextTest, EveryPlaceInALongText) {
    struct PlaceCase {
        const char* name;
        std::string placed;   // put into the text
        std::string pattern;  // looked for
        bool found;
    };
    const PlaceCase cases[] = {
        {"the same case", "garlic", "garlic", true},
        {"the other case", "GaRLiC", "gARlic", true},
        {"one byte", "Q", "q", true},
        {"two bytes", "Ox", "oX", true},
        {"a middle byte differs", "garlyc", "garlic", false},
        {"a letter's other case is no other byte", "@`[{", "`@{[", false},
        {"signs match only themselves", "@`[{", "@`[{", true},
        {"accented capitals fold to nothing", "\xC9" "CLAIR", "\xE9" "clair", false},
        {"accented letters match themselves", "\xE9" "CLAIR", "\xE9" "clair", true},
    };
    const std::string filler = "Salt, pepper, 2 cups of water; bake 20 min. ";
    for (const PlaceCase& c : cases) {
        for (std::size_t at = 0; at <= 2 * filler.size(); ++at) {
            const std::string text = (filler + filler).substr(0, at) + c.placed + filler.substr(0, at % 19);
            EXPECT_EQ(ContainsTextBytes(text.data(), text.size(), c.pattern.data(), c.pattern.size()), c.found)
                << c.name << " at " << at;
        }
    }
}

}  // namespace
