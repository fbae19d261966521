// SPDX-License-Identifier: MIT
// Indexes that are not in list order (written by an import or another installation) are read by a sort
// and one fill of the list box. The order must be exactly the one that adding each name to the sorted
// list box in file order gives, ties and case variants included: that is what the files were shown in
// before, and what every position of the lists relies on.
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/store/store_bytes.h"
#include "tests/support/main_window_fixture.h"

namespace {

struct OrderCase {
    const char* name;
    std::vector<std::string> fileOrder;  // names or titles as the index holds them
};

// One node as it stands in a list: its text and the record it came from (its place in the file).
using Placed = std::vector<std::pair<std::string, std::uint32_t>>;

Placed RecipeOrder() {
    Placed placed;
    for (const RecipeNode* n = Store().RecipeList; n; n = n->Next) placed.emplace_back(n->Rec.Title, n->Rec.TextOffset);
    return placed;
}

Placed CategoryOrder() {
    Placed placed;
    for (const CategoryNode* n = Store().CategoryList; n; n = n->Next)
        placed.emplace_back(n->Rec.Name, std::stoul(FieldText(n->Rec.IndexFile).substr(1)));
    return placed;
}

std::vector<std::string> TextsOf(const Placed& placed) {
    std::vector<std::string> texts;
    for (const auto& p : placed) texts.push_back(p.first);
    return texts;
}

// Names drawn from a few stems in every case, with accents (Windows-1252) and shared prefixes, so that a
// long list has many ties of every kind.
std::vector<std::string> ManyWithTies(std::size_t n) {
    const std::vector<std::string> stems = {"apple",   "Apple",   "APPLE", "apple pie", "Apple Pie", "\xE9" "clair",
                                            "\xC9" "CLAIR", "eclair",  "b",     "B",         "ba",        "",
                                            "z",       "Z\xFF",    "1 cake", "10 cakes", "_x",        "~y"};
    std::mt19937 random(7);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < n; ++i) {
        std::string s = stems[random() % stems.size()];
        if (random() % 3 == 0) s += static_cast<char>('a' + random() % 3);
        if (s.empty()) s = "x";
        names.push_back(s);
    }
    return names;
}

const OrderCase kCases[] = {
    {"already in list order", {"Apple", "bean", "Carrot", "dill"}},
    {"reversed", {"dill", "Carrot", "bean", "Apple"}},
    {"case variants of one name keep the file's order", {"apple", "APPLE", "Apple", "aPPle", "apple"}},
    {"case variants among others", {"Leek", "apple", "LEEK", "Apple", "leek", "APPLE"}},
    {"prefixes sort first", {"abc", "ab", "ABC", "a", "AB", "A"}},
    {"accented letters", {"\xE9" "lan", "Elan", "ecole", "\xC9" "cole", "zoo", "Zoo"}},
    {"digits and punctuation", {"10 cakes", "1 cake", "_x", "~y", " space", "!bang"}},
    {"high bytes", {"\xFF", "\xC9", "\xE9", "\x80", "\x9F", "A"}},
    {"one name", {"Only"}},
    {"many names with ties of every kind", ManyWithTies(3000)},
};

class ListOrderTest : public MainWindowTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    // A store of one category per name (in the given order) and, in the first one, one recipe per name;
    // a record's offset, and the number in a category's file names, say where it stood in its file.
    void WriteOutOfOrderStore(const std::vector<std::string>& names) {
        std::filesystem::create_directories(DataDir());
        std::vector<CategorySpec> categories;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string stem = "C" + std::to_string(i);
            const std::uint16_t recipes = i == 0 ? static_cast<std::uint16_t>(names.size()) : 0;
            categories.push_back({names[i], stem + ".idx", stem + ".rcp", recipes});
            std::vector<RecordSpec> records;
            for (std::size_t r = 0; i == 0 && r < names.size(); ++r)
                records.push_back({names[r], static_cast<std::uint32_t>(r), 0, 0});
            Write(stem + ".idx", RecipeIndexBytes(records));
            Write(stem + ".rcp", {});
        }
        Write("category.idx", CategoryIndexBytes(categories));
    }

    void Write(const std::string& name, const Bytes& bytes) {
        std::ofstream out(DataPath(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_P(ListOrderTest, SortedLoadGivesTheOrderOfAddingEachNameInTurn) {
    const OrderCase& c = GetParam();
    const std::vector<std::string>& names = c.fileOrder;
    WriteOutOfOrderStore(names);
    Start();
    const Placed categories = CategoryOrder();
    const std::vector<std::string> categoryEntries = CategoryEntries();
    // The first category in the list is selected; load the first category of the file instead.
    CategoryNode* first = nullptr;
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next)
        if (FieldText(n->Rec.IndexFile) == "C0.idx") first = n;
    ASSERT_NE(first, nullptr) << c.name;
    Win().CategoryListBox->SetSelIndex(CategoryPosition(first));
    Win().CategorySelChange();
    const Placed recipes = RecipeOrder();
    const std::vector<std::string> recipeEntries = RecipeEntries();

    // The reference: each name added to the same sorted list box in file order, its node linked where
    // the list box reports it.
    SaveRecipeIndex(0);
    Win().RecipeListBox->ClearList();
    ASSERT_EQ(LoadRecipeIndex([&](const char* title) { return Win().RecipeListBox->AddString(title); }),
              RecipeLoadResult::Ok);
    EXPECT_EQ(recipes, RecipeOrder()) << c.name;
    EXPECT_EQ(recipeEntries, RecipeEntries()) << c.name;
    EXPECT_EQ(recipeEntries, TextsOf(recipes)) << c.name;
    EXPECT_EQ(recipes.size(), names.size()) << c.name;

    SaveRecipeIndex(0);
    const std::string dataDir = Store().DataDir;
    ResetStore(dataDir);
    Win().CategoryListBox->ClearList();
    ASSERT_EQ(LoadCategoryIndex([&](const char* name) { return Win().CategoryListBox->AddString(name); }),
              CategoryLoadResult::Ok);
    EXPECT_EQ(categories, CategoryOrder()) << c.name;
    EXPECT_EQ(categoryEntries, CategoryEntries()) << c.name;
    EXPECT_EQ(categoryEntries, TextsOf(categories)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ListOrderTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OrderCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
