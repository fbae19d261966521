// SPDX-License-Identifier: MIT
// Reading the store: counts follow the files, leftovers of interrupted writes are resolved, and nodes go
// where the list control put their names.
#include <cctype>
#include <strings.h>
#include <sys/stat.h>

#include "store/list_order.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_image.h"

namespace {

std::vector<RecordSpec> Records(int n) {
    std::vector<RecordSpec> r;
    for (int i = 0; i < n; ++i) r.push_back({"Recipe " + std::to_string(i), 0, 0, 0});
    return r;
}

// A stand-in for a sorted list box: adds a string where a case-insensitive comparison puts it.
struct SortedList {
    std::vector<std::string> items;
    int Add(const char* s) {
        auto at = std::upper_bound(items.begin(), items.end(), std::string(s), [](const std::string& a, const std::string& b) {
            return ::strcasecmp(a.c_str(), b.c_str()) < 0;
        });
        int position = static_cast<int>(at - items.begin());
        items.insert(at, s);
        return position;
    }
};

class LoadTest : public StoreTest {};

// What a list control gets from `write`: the entries its offsets cut the written bytes into (the room
// filled with a mark first, so that bytes left unwritten show).
std::vector<std::string> WrittenEntries(std::size_t count, std::size_t bytes, const ListControl::Writer& write) {
    std::string texts(bytes, '#');
    std::vector<std::uint32_t> ends(count, 0);
    EXPECT_TRUE(write(texts.data(), ends.data()));
    std::vector<std::string> entries;
    std::uint32_t begin = 0;
    for (std::uint32_t end : ends) {
        EXPECT_GE(end, begin);
        EXPECT_LE(end, bytes);
        entries.push_back(texts.substr(begin, end - begin));
        begin = end;
    }
    EXPECT_EQ(begin, bytes) << "every byte announced is written";
    return entries;
}

// Reads the current category's index through a list control ordered by `compare`: the list must be
// `expected` (told apart by the records' offsets), the control must get the same titles in that
// order, and be told their length in all.
void ExpectListOf(const std::vector<RecordSpec>& expected, int (*compare)(std::string_view, std::string_view),
                  const std::string& name) {
    std::vector<std::string> filled;
    std::size_t announced = 0;
    ListControl control{compare, [&](std::size_t count, std::size_t bytes, const ListControl::Writer& write) {
                            announced = bytes;
                            filled = WrittenEntries(count, bytes, write);
                            return true;
                        }};
    ASSERT_EQ(LoadRecipeIndex(control), RecipeLoadResult::Ok) << name;
    std::vector<std::uint32_t> offsets, expectedOffsets;
    for (const RecipeNode* n = Store().RecipeList; n; n = n->Next) offsets.push_back(n->Rec.TextOffset);
    for (const RecordSpec& r : expected) expectedOffsets.push_back(r.offset);
    EXPECT_EQ(offsets, expectedOffsets) << name;
    EXPECT_EQ(filled, RecipeTitles()) << name;
    std::size_t bytes = 0;
    for (const std::string& title : filled) bytes += title.size();
    EXPECT_EQ(announced, bytes) << name;
    EXPECT_EQ(RecipeChainProblems(), "") << name;
}

struct CountCase {
    const char* name;
    std::uint16_t declared;
    int records;            // whole records in the index file; -1: no index file; -2: a named pipe instead
    std::size_t extraBytes;  // a partial record behind them
    std::uint16_t expected;
    bool changed;
};

TEST_F(LoadTest, RecipeCountsFollowTheIndexFilesAtStartUp) {
    const CountCase cases[] = {
        {"in step", 2, 2, 0, 2, false},
        {"index holds more", 1, 3, 0, 3, true},
        {"index holds fewer", 5, 2, 0, 2, true},
        {"count 0 with records", 0, 2, 0, 2, true},
        {"partial record", 3, 2, 50, 2, true},
        {"only a partial record", 1, 0, 127, 0, true},
        {"no index file", 4, -1, 0, 4, false},
        {"a named pipe for an index", 4, -2, 0, 4, false},
    };
    for (const CountCase& c : cases) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        WriteBytes("category.idx", CategoryIndexBytes({{"Pies", "Pies.idx", "Pies.rcp", 0},
                                                       {"Soups", "Soups.idx", "Soups.rcp", c.declared}}));
        WriteText("Pies.idx", "");
        WriteText("Pies.rcp", "");
        WriteText("Soups.rcp", "");
        if (c.records >= 0) WriteBytes("Soups.idx", Concat({RecipeIndexBytes(Records(c.records)), Bytes(c.extraBytes, 'z')}));
        if (c.records == -2) {
            ASSERT_EQ(::mkfifo((dir_ + "/Soups.idx").c_str(), 0600), 0) << c.name;
        }

        ASSERT_TRUE(OpenStore(dir_)) << c.name;
        EXPECT_EQ(GetCategory(1)->Rec.RecipeCount, c.expected) << c.name;
        EXPECT_EQ(Store().CategoriesChanged, c.changed ? 1 : 0) << c.name;
        if (c.records < 0) {
            EXPECT_FALSE(SelectCategoryAt(1)) << c.name;
            continue;
        }
        ASSERT_TRUE(SelectCategoryAt(1)) << c.name;
        EXPECT_EQ(Store().RecipeNodes, c.expected) << c.name;
        // Writing back gives an index of whole records again.
        ASSERT_TRUE(WriteRecipeIndexNow());
        EXPECT_EQ(ReadBytes("Soups.idx"), RecipeIndexBytes(Records(c.expected))) << c.name;
    }
}

// Many categories, their files looked at in pieces (on several threads when nothing is to be recovered,
// one after the other when a leftover of an interrupted write is there): every count follows its own file,
// found under another case when only that is there, and under its own spelling before another that
// matches it ignoring case.
TEST_F(LoadTest, EveryCountOfAManyCategoryStoreFollowsItsOwnIndex) {
    constexpr int kCategories = 70;
    for (const bool leftover : {false, true}) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        std::vector<CategorySpec> specs;
        for (int i = 0; i < kCategories; ++i) {
            const std::string name = "Cat" + std::to_string(100 + i);
            specs.push_back({name, name + ".idx", name + ".rcp", static_cast<std::uint16_t>(i % 3)});
            std::string upper = name + ".idx";
            for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (i % 7 != 6) WriteBytes(i % 10 == 2 ? upper : name + ".idx", RecipeIndexBytes(Records(i % 5)));
            if (i % 10 == 3) WriteBytes(upper, RecipeIndexBytes(Records(9)));
            WriteText(name + ".rcp", "");
        }
        WriteBytes("category.idx", CategoryIndexBytes(specs));
        // A pending index nobody finished: it holds what the index held.
        if (leftover) WriteBytes("Cat168.pnd", RecipeIndexBytes(Records(68 % 5)));
        ASSERT_TRUE(OpenStore(dir_)) << leftover;
        for (int i = 0; i < kCategories; ++i) {
            // No index file: the count stays; only the other spelling there: that one counts.
            const int expected = i % 7 != 6 ? i % 5 : (i % 10 == 3 ? 9 : i % 3);
            EXPECT_EQ(GetCategory(i)->Rec.RecipeCount, expected) << i << " " << leftover;
        }
        EXPECT_EQ(Store().CategoriesChanged, 1) << leftover;
    }
}

TEST_F(LoadTest, AnIndexOfMoreRecipesThanACountCanHoldIsLeftOnDiskUnopened) {
    struct TooMany {
        const char* name;
        int records;
        RecipeLoadResult expected;
    };
    const TooMany cases[] = {
        {"the most a count holds", 65535, RecipeLoadResult::Ok},
        {"one more", 65536, RecipeLoadResult::TooManyRecipes},
        {"many more", 70000, RecipeLoadResult::TooManyRecipes},
    };
    for (const TooMany& c : cases) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        WriteBytes("category.idx", CategoryIndexBytes({{"Soups", "Soups.idx", "Soups.rcp", 65535}}));
        WriteText("Soups.rcp", "");
        const Bytes index = RecipeIndexBytes(Records(c.records));
        WriteBytes("Soups.idx", index);
        ASSERT_TRUE(OpenStore(dir_)) << c.name;
        Store().CurrentCategory = GetCategory(0);
        EXPECT_EQ(LoadRecipeIndex(nullptr), c.expected) << c.name;
        if (c.expected == RecipeLoadResult::Ok) {
            EXPECT_EQ(Store().RecipeNodes, 65535u) << c.name;
            continue;
        }
        EXPECT_EQ(Store().RecipeList, nullptr) << c.name;
        EXPECT_EQ(Store().RecipeNodes, 0u) << c.name;
        // Nothing writes the index back shorter, whatever asks for it.
        EXPECT_FALSE(WriteRecipeIndexNow()) << c.name;
        SaveRecipeIndex(1);
        EXPECT_EQ(ReadBytes("Soups.idx"), index) << c.name;
    }
}

// Orders a list control might have: one character by character, and ones that are not.
int ByBytesDescending(std::string_view a, std::string_view b) { return b.compare(a); }
int ByLengthThenBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}
int IgnoringAllButTheLastByte(std::string_view a, std::string_view b) {
    const int x = a.empty() ? -1 : static_cast<unsigned char>(a.back());
    const int y = b.empty() ? -1 : static_cast<unsigned char>(b.back());
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Letters first, case and accents only between keys of the same letters, as the list box orders.
unsigned char LetterOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
    if (c >= 0xE8 && c <= 0xEB) return 'e';
    if (c >= 0xE0 && c <= 0xE5) return 'a';
    return c;
}
int LettersThenAccentsCalls = 0;
int LettersThenAccents(std::string_view a, std::string_view b) {
    ++LettersThenAccentsCalls;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const unsigned char x = LetterOf(static_cast<unsigned char>(a[i]));
        const unsigned char y = LetterOf(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TEST_F(LoadTest, ASortedLoadIsAStableSortByTheControlsOwnComparison) {
    struct OrderCase {
        const char* name;
        int (*compare)(std::string_view, std::string_view);
    };
    const OrderCase cases[] = {
        {"bytes descending", ByBytesDescending},
        {"length, then bytes", ByLengthThenBytes},
        {"the last byte only", IgnoringAllButTheLastByte},
        {"letters, then case and accents", LettersThenAccents},
    };
    std::vector<RecordSpec> records;
    const char* stems[] = {"pie", "Pie", "tart", "a", "ab", "abc", "b", "zz", "Z", "\xE9" "clair", "eclair"};
    for (int i = 0; i < 500; ++i)
        records.push_back({std::string(stems[(i * 7) % 11]) + (i % 3 ? std::string(1, char('a' + i % 5)) : ""),
                           static_cast<std::uint32_t>(i), 0, 0});
    WriteBytes("category.idx", CategoryIndexBytes({{"Soups", "Soups.idx", "Soups.rcp", 500}}));
    WriteBytes("Soups.idx", RecipeIndexBytes(records));
    WriteText("Soups.rcp", "");
    for (const OrderCase& c : cases) {
        std::vector<RecordSpec> expected = records;
        std::stable_sort(expected.begin(), expected.end(), [&](const RecordSpec& a, const RecordSpec& b) {
            return c.compare(a.title, b.title) < 0;
        });
        ASSERT_TRUE(OpenStore(dir_)) << c.name;
        Store().CurrentCategory = GetCategory(0);
        ExpectListOf(expected, c.compare, c.name);
        SaveRecipeIndex(0);
    }
}

TEST_F(LoadTest, AShuffledIndexIsSortedWithoutComparingEveryPairThroughTheControl) {
    // Keys that differ first in an accent or a case and later in a letter: the later letter decides.
    // The order must come from the cheap stand-in, checked once, not from a sort through the control's
    // comparison (about n log2 n calls).
    constexpr int kRecords = 2000;
    const char* stems[] = {"cr\xE8me ", "Creme ", "cr\xEApe ", "crepe ", "\xE9" "clair ", "Eclair ", "tarte ", "Tart\xE9 "};
    std::vector<RecordSpec> records;
    for (int i = 0; i < kRecords; ++i)
        records.push_back({std::string(stems[(i * 5) % 8]) + std::to_string((i * 7919) % kRecords),
                           static_cast<std::uint32_t>(i), 0, 0});
    WriteBytes("category.idx", CategoryIndexBytes({{"Sweets", "Sweets.idx", "Sweets.rcp", kRecords}}));
    WriteBytes("Sweets.idx", RecipeIndexBytes(records));
    WriteText("Sweets.rcp", "");
    std::vector<RecordSpec> expected = records;
    std::stable_sort(expected.begin(), expected.end(), [](const RecordSpec& a, const RecordSpec& b) {
        return LettersThenAccents(a.title, b.title) < 0;
    });
    ASSERT_TRUE(OpenStore(dir_));
    Store().CurrentCategory = GetCategory(0);
    ListControl control{LettersThenAccents,
                        [](std::size_t count, std::size_t bytes, const ListControl::Writer& write) {
                            WrittenEntries(count, bytes, write);
                            return true;
                        }};
    LettersThenAccentsCalls = 0;
    ASSERT_EQ(LoadRecipeIndex(control), RecipeLoadResult::Ok);
    EXPECT_LT(LettersThenAccentsCalls, kRecords * 11 / 2);
    std::vector<std::uint32_t> offsets, expectedOffsets;
    for (const RecipeNode* n = Store().RecipeList; n; n = n->Next) offsets.push_back(n->Rec.TextOffset);
    for (const RecordSpec& r : expected) expectedOffsets.push_back(r.offset);
    EXPECT_EQ(offsets, expectedOffsets);
    SaveRecipeIndex(0);
}

TEST_F(LoadTest, AnIndexChangedAfterStartUpIsCountedWhenRead) {
    WriteStoreFiles(dir_, {{"Soups", {{"Leek", "a", "b"}}}});
    ASSERT_TRUE(OpenStore(dir_));
    ASSERT_EQ(Store().CategoriesChanged, 0);
    WriteBytes("Soups.idx", RecipeIndexBytes({{"Leek", 0, 1, 1}, {"Leek again", 0, 1, 1}}));
    ASSERT_TRUE(SelectCategoryAt(0));
    EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 2);
    EXPECT_EQ(Store().RecipeNodes, 2u);
    EXPECT_EQ(Store().CategoriesChanged, 1);
}

TEST_F(LoadTest, ACategoryIndexShorterThanItsCountYieldsItsWholeRecords) {
    const Bytes full = CategoryIndexBytes({{"A", "A.idx", "A.rcp", 0}, {"B", "B.idx", "B.rcp", 0}}, 3);
    WriteBytes("category.idx", Concat({full, Bytes(100, 'C')}));
    ASSERT_TRUE(OpenStore(dir_));
    EXPECT_EQ(Store().CategoryCount, 2);
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Store().CategoriesChanged, 1);
    EXPECT_EQ(CategoryChainProblems(), "");
}

TEST_F(LoadTest, NodesGoWhereTheListControlPutsTheirNames) {
    // The file's order is not the control's: node k must still be the name at position k of the control.
    WriteBytes("category.idx", CategoryIndexBytes({{"soups", "soups.idx", "soups.rcp", 3},
                                                   {"Breads", "Breads.idx", "Breads.rcp", 0},
                                                   {"apples", "apples.idx", "apples.rcp", 0}}));
    WriteBytes("soups.idx", RecipeIndexBytes({{"leek", 0, 0, 0}, {"Bean", 0, 0, 0}, {"apple", 0, 0, 0}}));
    WriteText("soups.rcp", "");
    ResetStore(dir_);
    SortedList categories;
    ASSERT_EQ(LoadCategoryIndex([&](const char* name) { return categories.Add(name); }), CategoryLoadResult::Ok);
    EXPECT_EQ(CategoryNames(), categories.items);
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"apples", "Breads", "soups"}));
    EXPECT_EQ(CategoryChainProblems(), "");

    Store().CurrentCategory = GetCategory(2);
    SortedList recipes;
    ASSERT_EQ(LoadRecipeIndex([&](const char* title) { return recipes.Add(title); }), RecipeLoadResult::Ok);
    EXPECT_EQ(RecipeTitles(), (std::vector<std::string>{"apple", "Bean", "leek"}));
    EXPECT_EQ(RecipeTitles(), recipes.items);
    EXPECT_EQ(RecipeChainProblems(), "");

    // A control that puts every name first gives the file's order reversed.
    SaveRecipeIndex(0);
    ASSERT_EQ(LoadRecipeIndex([](const char*) { return 0; }), RecipeLoadResult::Ok);
    EXPECT_EQ(RecipeTitles(), (std::vector<std::string>{"apple", "Bean", "leek"}));
    SaveRecipeIndex(0);
    ASSERT_EQ(LoadRecipeIndex([](const char*) { return 1000; }), RecipeLoadResult::Ok);
    EXPECT_EQ(RecipeTitles(), (std::vector<std::string>{"leek", "Bean", "apple"}));
}

const Recipe kLeek{"Leek soup", "2 leeks", "Sweat, then simmer."};
const Recipe kBean{"Bean soup", "beans", "Soak."};
const Recipe kCorn{"Corn soup", "corn", "Blend."};

// What an interrupted write can leave beside a category's files, and the category it must read as.
struct LeftoverCase {
    const char* name;
    std::map<std::string, Bytes> leftovers;  // written over the store's files
    std::vector<Recipe> expected;
};

TEST_F(LoadTest, LeftoversOfInterruptedWritesAreResolvedAtStartUp) {
    const std::vector<Recipe> before = {kLeek, kBean, kCorn};
    const std::vector<Recipe> after = {kLeek, kCorn};  // Bean soup deleted
    const Bytes compactedIndex = RecipeIndexBytes(PackedRecords(after));
    const Bytes compactedData = BytesOf(PackedData(after));
    const LeftoverCase cases[] = {
        {"plain index write cut short", {{"Soups.new", RecipeIndexBytes(PackedRecords(after))}}, before},
        {"compaction before its data rename",
         {{"Soups.tmp", compactedData}, {"Soups.pnd", compactedIndex}}, before},
        {"compaction after its data rename", {{"Soups.rcp", compactedData}, {"Soups.pnd", compactedIndex}}, after},
        {"compaction with its data file half written", {{"Soups.tmp", Bytes(3, 'x')}}, before},
        {"leftovers in upper case", {{"SOUPS.TMP", compactedData}, {"SOUPS.PND", compactedIndex}}, before},
        {"upper-case pending index after the data rename",
         {{"Soups.rcp", compactedData}, {"SOUPS.PND", compactedIndex}}, after},
        {"category index write cut short", {{"category.new", Bytes(7, 'x')}}, before},
    };
    for (const LeftoverCase& c : cases) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        WriteStoreFiles(dir_, {{"Soups", before}});
        for (const auto& [name, bytes] : c.leftovers) WriteBytes(name, bytes);
        std::vector<std::string> problems;
        EXPECT_EQ(ReopenStore(dir_, problems), (StoreImage{{"Soups", c.expected}})) << c.name;
        EXPECT_EQ(problems, std::vector<std::string>{}) << c.name;
        EXPECT_EQ(FileNames(SnapshotDir(dir_)), (std::vector<std::string>{"Soups.idx", "Soups.rcp", "category.idx"}))
            << c.name;
    }
}

// Start-up itself (before any category is selected) finishes what interrupted writes left, for each
// category that has leftovers among many that have none.
TEST_F(LoadTest, StartUpResolvesTheLeftoversOfEveryCategory) {
    const std::vector<Recipe> before = {kLeek, kBean, kCorn};
    const std::vector<Recipe> after = {kLeek, kCorn};
    WriteStoreFiles(dir_, {{"Pies", before}, {"Soups", before}, {"Stews", before}});
    WriteBytes("Soups.rcp", BytesOf(PackedData(after)));
    WriteBytes("SOUPS.PND", RecipeIndexBytes(PackedRecords(after)));
    WriteBytes("Stews.new", RecipeIndexBytes(PackedRecords(after)));

    ASSERT_TRUE(OpenStore(dir_));
    EXPECT_EQ(TemporaryFilesIn(dir_), std::vector<std::string>{});
    const std::uint16_t counts[] = {3, 2, 3};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(GetCategory(k)->Rec.RecipeCount, counts[k]) << k;
}

// A large index is read in pieces, several at once; the list is what one reading from the start
// gives: every record in order, pieces each in order but not with each other sorted, and the end of
// the file wherever it falls.
TEST_F(LoadTest, AnIndexOfSeveralPiecesLoadsAsOneReadingWould) {
    constexpr int kRecords = 3 * 8192 + 100;
    struct PieceCase {
        const char* name;
        std::string (*title)(int i);
        std::size_t extraBytes;  // a partial record behind the whole ones
    };
    const PieceCase cases[] = {
        {"in list order", [](int i) { return "Recipe " + std::to_string(100000 + i); }, 0},
        // Each piece is in order; the third sorts before the second.
        {"pieces out of order",
         [](int i) {
             const int piece = i / 8192;
             return std::string(1, static_cast<char>('a' + (piece == 1 ? 2 : piece == 2 ? 1 : piece))) +
                    std::to_string(100000 + i);
         },
         0},
        // One title of the last piece sorts before its neighbour only.
        {"one late title out of order",
         [](int i) { return i == kRecords - 7 ? std::string("A late one") : "Recipe " + std::to_string(100000 + i); }, 0},
        {"a partial record at the end", [](int i) { return "Recipe " + std::to_string(100000 + i); }, 77},
    };
    for (const PieceCase& c : cases) {
        std::vector<RecordSpec> records;
        for (int i = 0; i < kRecords; ++i) records.push_back({c.title(i), static_cast<std::uint32_t>(i), 0, 0});
        WriteBytes("category.idx", CategoryIndexBytes({{"Soups", "Soups.idx", "Soups.rcp", kRecords}}));
        WriteBytes("Soups.idx", Concat({RecipeIndexBytes(records), Bytes(c.extraBytes, 'z')}));
        WriteText("Soups.rcp", "");
        std::vector<RecordSpec> expected = records;
        std::stable_sort(expected.begin(), expected.end(), [](const RecordSpec& a, const RecordSpec& b) {
            return CompareListEntries(a.title, b.title) < 0;
        });
        ASSERT_TRUE(OpenStore(dir_)) << c.name;
        Store().CurrentCategory = GetCategory(0);
        ExpectListOf(expected, CompareListEntries, c.name);
        EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, kRecords) << c.name;
        SaveRecipeIndex(0);
    }
}

// A read that fails anywhere in a large index fails the whole list; it is never taken for its end.
TEST_F(LoadTest, AReadThatFailsInAnyPieceIsNeverTheEndOfTheIndex) {
    constexpr int kRecords = 2 * 8192 + 10;
    std::vector<RecordSpec> records;
    for (int i = 0; i < kRecords; ++i) records.push_back({"Recipe " + std::to_string(100000 + i), 0, 0, 0});
    WriteBytes("category.idx", CategoryIndexBytes({{"Soups", "Soups.idx", "Soups.rcp", kRecords}}));
    WriteBytes("Soups.idx", RecipeIndexBytes(records));
    WriteText("Soups.rcp", "");
    ASSERT_TRUE(OpenStore(dir_));
    Store().CurrentCategory = GetCategory(0);
    SetFaultPlan({FaultMode::FailOnce, 1000000});
    ASSERT_EQ(LoadRecipeIndex(nullptr), RecipeLoadResult::Ok);
    const long operations = CountedOperations();
    ClearFaultPlan();
    SaveRecipeIndex(0);
    // At least one read per chunk of 512 records.
    ASSERT_GE(operations, kRecords / 512);
    int failedLoads = 0;
    for (long k = 1; k <= operations; ++k) {
        SetFaultPlan({FaultMode::FailOnce, k});
        const RecipeLoadResult result = LoadRecipeIndex(nullptr);
        ClearFaultPlan();
        if (result == RecipeLoadResult::Ok) {
            EXPECT_EQ(Store().RecipeNodes, static_cast<std::uint32_t>(kRecords)) << "operation " << k;
        } else {
            ++failedLoads;
            EXPECT_EQ(Store().RecipeList, nullptr) << "operation " << k;
        }
        SaveRecipeIndex(0);
        EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, kRecords) << "operation " << k;
    }
    EXPECT_GE(failedLoads, kRecords / 512);
}

}  // namespace
