// SPDX-License-Identifier: MIT
// Files that lie: cut short, counts beyond the records, lengths beyond the buffers, offsets beyond the
// data, names reaching out of the directory or lacking terminators. What is sound loads; nothing is read
// or written outside the buffers (the sanitizer build watches) or outside the data directory.
#include <cstring>

#include "tests/store/store_fixture.h"
#include "tests/store/store_image.h"

namespace {

// The data directory is a subdirectory, so that ".." names a directory the test can watch.
class HostileFilesTest : public StoreTest {
protected:
    // The base SetUp runs first, then the store is pointed at recipes instead of dir_. A single
    // create_directories call makes both levels; sub later holds bait below the data directory.
    void SetUp() override {
        StoreTest::SetUp();
        data_ = Path("recipes");
        std::filesystem::create_directories(data_ + "/sub");
        ResetStore(data_);
    }
    // Joins without checking the name, so a test can also place files under sub/ with it.
    std::string Data(const std::string& name) const { return data_ + "/" + name; }
    void WriteData(const std::string& name, const Bytes& bytes) const { WriteFileBytes(Data(name), bytes); }

    // Set in SetUp. The fixture's dir_ stays the parent, so Path() names files beside the data
    // directory and Data() names files inside it.
    std::string data_;
};

// Buffers of exactly the program's sizes, so the sanitizer sees a write past either of them.
struct TextBuffers {
    // Filled with 'x', so a buffer that a read leaves untouched shows up as text instead of
    // passing for an empty string.
    std::vector<char> ingredients = std::vector<char>(kIngredientsBufferSize, 'x');
    std::vector<char> directions = std::vector<char>(kDirectionsBufferSize, 'x');
    bool Read(const char* dataFile, const RecipeRec& rec) {
        return ReadTextBlock(dataFile, rec, ingredients.data(), directions.data());
    }
    // strnlen keeps the scan inside the buffer: a missing terminator yields an overlong string
    // that fails the comparison, not a read past the end.
    std::string Ingredients() const { return std::string(ingredients.data(), strnlen(ingredients.data(), ingredients.size())); }
    std::string Directions() const { return std::string(directions.data(), strnlen(directions.data(), directions.size())); }
};

// The record starts zeroed; only the offset and the two lengths matter to the reads that use it.
RecipeRec Rec(std::uint32_t offset, std::uint16_t ingredientsLen, std::uint16_t directionsLen) {
    RecipeRec r{};
    SetField(r.Title, "R");
    r.TextOffset = offset;
    r.IngredientsLen = ingredientsLen;
    r.DirectionsLen = directionsLen;
    return r;
}

struct TruncationCase {
    const char* name;
    std::size_t keep;  // bytes of a two-category file that remain
    std::vector<std::string> expected;
    // Expected CategoriesChanged after loading: true once the count of 2 can be read but fewer
    // records follow it. A file too short for the count itself loads as empty and unchanged.
    bool changed;
};

// A cut file is not an error: each prefix must load with Ok and yield only the records it holds
// entirely. One byte missing from the second record leaves just Pies.
TEST_F(HostileFilesTest, ATruncatedCategoryIndexLoadsItsWholeRecords) {
    const Bytes full = CategoryIndexBytes({{"Pies", "Pies.idx", "Pies.rcp", 0}, {"Soups", "Soups.idx", "Soups.rcp", 0}});
    const TruncationCase cases[] = {
        {"empty file", 0, {}, false},
        {"half a count", 1, {}, false},
        {"count only", 2, {}, true},
        {"inside the first record", 2 + 100, {}, true},
        {"first record whole", 2 + kFormatCategoryRecordBytes, {"Pies"}, true},
        {"inside the second record", 2 + 2 * kFormatCategoryRecordBytes - 1, {"Pies"}, true},
        {"whole file", full.size(), {"Pies", "Soups"}, false},
    };
    for (const TruncationCase& c : cases) {
        WriteData("category.idx", Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.keep)));
        ResetStore(data_);
        ASSERT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok) << c.name;
        EXPECT_EQ(CategoryNames(), c.expected) << c.name;
        EXPECT_EQ(Store().CategoryCount, c.expected.size()) << c.name;
        EXPECT_EQ(Store().CategoriesChanged, c.changed ? 1 : 0) << c.name;
        EXPECT_EQ(CategoryChainProblems(), "") << c.name;
    }
}

// Both counts claim 65535, the category count in the file and the recipe count in the record,
// while one record of each exists. OpenStore must bring both down to 1, the recipe count even
// before the category is selected.
TEST_F(HostileFilesTest, CountsBeyondTheRecordsAreCut) {
    WriteData("category.idx", CategoryIndexBytes({{"Soups", "Soups.idx", "Soups.rcp", 65535}}, 65535));
    WriteData("Soups.idx", RecipeIndexBytes({{"Leek", 0, 1, 1}}));
    WriteData("Soups.rcp", BytesOf("ab"));
    ASSERT_TRUE(OpenStore(data_));
    EXPECT_EQ(Store().CategoryCount, 1);
    EXPECT_EQ(GetCategory(0)->Rec.RecipeCount, 1);
    ASSERT_TRUE(SelectCategoryAt(0));
    EXPECT_EQ(CurrentRecipes(), (std::vector<Recipe>{{"Leek", "a", "b"}}));
}

// The expected 2047 and 4095 are the buffer sizes less one byte for the terminator. Directions
// start after the recorded ingredients length, not the cut one: with 3000 recorded they begin at
// byte 3000 and are all 'd', whereas starting at 2047 would bring in 953 bytes of 'i'. With 65535
// recorded they would begin past the 8000-byte file, so they read as empty.
TEST_F(HostileFilesTest, LengthsBeyondTheBuffersAreCutToThem) {
    // Ingredients of 3000 bytes, directions of 5000 behind them; and lengths reaching past the file.
    const std::string ingredients(3000, 'i');
    const std::string directions(5000, 'd');
    WriteData("Soups.rcp", BytesOf(ingredients + directions));
    const struct {
        const char* name;
        RecipeRec rec;
        std::string ingredients;
        std::string directions;
    } cases[] = {
        {"both above the buffers", Rec(0, 3000, 5000), std::string(2047, 'i'), std::string(4095, 'd')},
        {"largest lengths", Rec(0, 65535, 65535), ingredients.substr(0, 2047), ""},
        {"directions only", Rec(3000, 0, 65535), "", std::string(4095, 'd')},
    };
    for (const auto& c : cases) {
        TextBuffers b;
        ASSERT_TRUE(b.Read("Soups.rcp", c.rec)) << c.name;
        EXPECT_EQ(b.Ingredients(), c.ingredients) << c.name;
        EXPECT_EQ(b.Directions(), c.directions) << c.name;
        // The program's own buffers, which lie side by side in memory.
        ReadTextBlock("Soups.rcp", c.rec, Store().IngredientsBuffer, Store().DirectionsBuffer);
        // Building the string from the bare pointer relies on the terminator; without one, the
        // ingredients would run on into the directions and the comparison would fail.
        EXPECT_EQ(std::string(Store().IngredientsBuffer), c.ingredients) << c.name;
        EXPECT_EQ(std::string(Store().DirectionsBuffer), c.directions) << c.name;
    }
}

// The data file has 10 bytes. A block at 8 with lengths 5 and 5 gets "ij", and its directions, due
// at 13, are empty. At 0xFFFFFFF0 adding 100 passes the 32-bit range and would wrap to 84. The
// huge block at 2 gets the remaining 8 bytes, and its directions at 60002 are empty.
TEST_F(HostileFilesTest, BlocksBeyondTheDataFileReadAsFarAsTheyGoAndCompactSoundly) {
    WriteData("category.idx", CategoryIndexBytes({{"Soups", "Soups.idx", "Soups.rcp", 5}}));
    WriteData("Soups.rcp", BytesOf("abcdefghij"));
    WriteData("Soups.idx", RecipeIndexBytes({
                               {"Sound", 0, 3, 3},
                               {"Past the end", 100, 5, 5},
                               {"Across the end", 8, 5, 5},
                               {"Near 4 GiB", 0xFFFFFFF0u, 100, 100},
                               {"Huge", 2, 60000, 60000},
                           }));
    ASSERT_TRUE(OpenStore(data_));
    ASSERT_TRUE(SelectCategoryAt(0));
    const std::vector<Recipe> expected = {
        {"Sound", "abc", "def"},
        {"Past the end", "", ""},
        {"Across the end", "ij", ""},
        {"Near 4 GiB", "", ""},
        {"Huge", "cdefghij", ""},
    };
    ASSERT_EQ(CurrentRecipes(), expected);

    // The compaction keeps what exists of each block and leaves every block inside the new file.
    ASSERT_EQ(DeleteRecipe(0), 0);
    // DeleteRecipe leaves the category's count to its caller, so it is lowered here and written
    // out before the store is reopened.
    --Store().CurrentCategory->Rec.RecipeCount;
    ASSERT_TRUE(WriteCategoryIndexNow());
    std::vector<std::string> problems;
    const StoreImage image = ReopenStore(data_, problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_EQ(image, (StoreImage{{"Soups", std::vector<Recipe>(expected.begin() + 1, expected.end())}}));
    // The blocks are packed in list order: nothing, "ij", nothing, "cdefghij". The last two bytes
    // appear twice because two records referred to them, and "ab" is gone with the deleted recipe.
    EXPECT_EQ(ReadFileBytes(Data("Soups.rcp")), BytesOf("ijcdefghij"));
}

// Record names that are not bare names inside the data directory.
const char* const kUnsafeNames[] = {
    "../evil.idx", "..", ".", "", "sub/x.idx", "sub\\x.idx", "C:evil.idx",
};

// Each name is tried twice, as both files and as the data file beside a sound Good.idx, so the
// second round shows that a good index does not rescue a category with a bad data name.
TEST_F(HostileFilesTest, NamesReachingOutOfTheDirectoryNameNoFile) {
    // Bait beside and below the data directory: three records, so a count taken from it would show.
    const Bytes bait = RecipeIndexBytes({{"Evil", 0, 1, 1}, {"Evil", 0, 1, 1}, {"Evil", 0, 1, 1}});
    WriteFileBytes(Path("evil.idx"), bait);
    WriteFileBytes(Path("evil.rcp"), BytesOf("xy"));
    WriteData("sub/x.idx", bait);
    WriteData("Good.idx", RecipeIndexBytes({{"Leek", 0, 1, 1}}));
    WriteData("Good.rcp", BytesOf("ab"));

    for (const char* name : kUnsafeNames) {
        for (bool indexToo : {true, false}) {
            const std::string what = std::string("\"") + name + (indexToo ? "\" as both files" : "\" as data file");
            const std::string indexFile = indexToo ? name : "Good.idx";
            // The count of 2 matches neither the bait's three records nor the one in Good.idx, so
            // finding it unchanged after opening shows that no count was taken from either.
            WriteData("category.idx", CategoryIndexBytes({{"Bad", indexFile, name, 2}}));
            // Taken after category.idx is written and before the store is opened, so later
            // differences come from the calls under test.
            const DirSnapshot outside = SnapshotDir(dir_);
            const DirSnapshot inside = SnapshotDir(data_);
            const DirSnapshot below = SnapshotDir(data_ + "/sub");

            ASSERT_TRUE(OpenStore(data_)) << what;
            ASSERT_EQ(CategoryNames(), std::vector<std::string>{"Bad"}) << what;
            // One unusable name makes the whole category one whose files cannot be opened.
            EXPECT_EQ(GetCategory(0)->Rec.RecipeCount, 2) << what;
            Store().CurrentCategory = GetCategory(0);
            EXPECT_EQ(LoadRecipeIndex(nullptr), RecipeLoadResult::CannotOpen) << what;
            // One recipe in memory gives the write, delete and replace calls below something to
            // act on, so their refusal cannot be put down to an empty list.
            RecipeNode* n = AppendRecipe();
            SetField(n->Rec.Title, "Leek");
            n->Rec.IngredientsLen = n->Rec.DirectionsLen = 1;
            EXPECT_FALSE(WriteRecipeIndexNow()) << what;

            TextBuffers b;
            // A refused read must still leave both buffers as empty strings, not with their 'x'
            // filling.
            EXPECT_FALSE(b.Read(name, GetRecipe(0)->Rec)) << what;
            EXPECT_EQ(b.Ingredients(), "") << what;
            EXPECT_EQ(b.Directions(), "") << what;
            std::uint32_t offset = 0;
            EXPECT_FALSE(AppendTextBlock(name, "a", 1, "b", 1, &offset)) << what;
            EXPECT_EQ(DeleteRecipe(0), 1) << what;
            EXPECT_EQ(ReplaceRecipeText(0, 0, "X", "a", 1, "b", 1), nullptr) << what;
            // Its outcome is judged by the directory snapshots below.
            SaveRecipeIndex(1);
            ASSERT_TRUE(WriteCategoryIndexNow());

            EXPECT_EQ(SnapshotDir(dir_), outside) << what;
            EXPECT_EQ(SnapshotDir(data_ + "/sub"), below) << what;
            DirSnapshot now = SnapshotDir(data_);
            // The category index was rewritten on purpose just above, so it is left out on both
            // sides of the comparison.
            now.erase("category.idx");
            DirSnapshot was = inside;
            was.erase("category.idx");
            EXPECT_EQ(now, was) << what;
        }
    }
}

// Names fill all 120 bytes of their field, so the last byte has to give way to a terminator and
// 119 characters remain. The sound Soups record behind them shows that the overfull one does not
// disturb its neighbour.
TEST_F(HostileFilesTest, NamesWithoutTerminatorsEndAtTheirField) {
    Bytes category = CategoryRecordBytes({std::string(kFormatNameBytes, 'N'), std::string(kFormatFileNameBytes, 'I'),
                                          std::string(kFormatFileNameBytes, 'D'), 0});
    Bytes soups = CategoryRecordBytes({"Soups", "Soups.idx", "Soups.rcp", 1});
    Bytes file;
    // The records are built one by one here, so the count in front of them is written by hand.
    PutLE16(file, 2);
    file = Concat({file, category, soups});
    WriteData("category.idx", file);
    WriteData("Soups.idx", RecipeIndexBytes({{std::string(kFormatNameBytes, 'T'), 0, 1, 1}}));
    WriteData("Soups.rcp", BytesOf("ab"));

    ResetStore(data_);
    std::vector<std::size_t> lengths;
    // Measures each name as the loader hands it over, where a missing terminator would give a
    // longer length, and returns a running number starting at 1.
    auto place = [&](const char* s) {
        lengths.push_back(std::strlen(s));
        return static_cast<int>(lengths.size());
    };
    ASSERT_EQ(LoadCategoryIndex(place), CategoryLoadResult::Ok);
    EXPECT_EQ(lengths, (std::vector<std::size_t>{119, 5}));
    EXPECT_EQ(GetCategory(0)->Rec.Name, std::string(119, 'N'));
    EXPECT_EQ(std::strlen(GetCategory(0)->Rec.IndexFile), kFormatFileNameBytes - 1);
    EXPECT_EQ(std::strlen(GetCategory(0)->Rec.DataFile), kFormatFileNameBytes - 1);
    Store().CurrentCategory = GetCategory(0);
    EXPECT_EQ(LoadRecipeIndex(nullptr), RecipeLoadResult::CannotOpen);

    lengths.clear();
    Store().CurrentCategory = GetCategory(1);
    ASSERT_EQ(LoadRecipeIndex(place), RecipeLoadResult::Ok);
    EXPECT_EQ(lengths, (std::vector<std::size_t>{119}));
    EXPECT_EQ(CurrentRecipes(), (std::vector<Recipe>{{std::string(119, 'T'), "a", "b"}}));
}

// Whatever bytes a category name holds, the file name made from it is a bare 8.3 name.
TEST_F(HostileFilesTest, FileNamesMadeFromAnyNameStayInsideAndFitEightDotThree) {
    // Starts at 1 because a zero byte would end the name. The byte stands twice on each side of an
    // "x", so a dot, for example, gives "..x..".
    for (int c = 1; c < 256; ++c) {
        const std::string name = std::string(2, static_cast<char>(c)) + "x" + std::string(2, static_cast<char>(c));
        char out[kFormatFileNameBytes] = {};
        MakeIndexFileName(name.c_str(), out, data_.c_str());
        const std::string made = out;
        // Must hold before the substr calls, since size() - 4 would wrap around for a shorter
        // name.
        ASSERT_GE(made.size(), 4u) << c;
        const std::string stem = made.substr(0, made.size() - 4);
        EXPECT_EQ(made.substr(made.size() - 4), ".idx") << c;
        EXPECT_TRUE(IsBareFileName(made)) << c;
        EXPECT_LE(stem.size(), 8u) << c;
        EXPECT_EQ(stem.find_first_of("\"*+,./:;<=>?[\\]| "), std::string::npos) << "byte " << c << " gives " << made;
        // Compared as unsigned, because bytes from 0x80 up would be negative where char is signed
        // and fail the check.
        for (char s : stem) EXPECT_GE(static_cast<unsigned char>(s), 0x20) << c;
    }
    // A name filling its whole field without a terminator is read no further than the field.
    char unterminated[kFormatNameBytes];
    std::memset(unterminated, 'A', sizeof unterminated);
    char out[kFormatFileNameBytes] = {};
    MakeIndexFileName(unterminated, out, data_.c_str());
    EXPECT_STREQ(out, "AAAAAAAA.idx");
}

}  // namespace

namespace {

// A record may not name the store's own files: the category index or a temporary file of a write.
TEST_F(StoreTest, RecordNamingTheStoresOwnFilesIsNeverOpened) {
    struct Case {
        const char* indexFile;
        const char* dataFile;
    };
    // The upper-case entries require the check to ignore case; in the last pair, index and data
    // name differ only in case.
    const Case cases[] = {{"category.idx", "a.rcp"}, {"CATEGORY.IDX", "a.rcp"}, {"a.idx", "a.tmp"},
                          {"a.new", "a.rcp"},        {"a.pnd", "a.rcp"},        {"a.idx", "A.TMP"},
                          {"a.idx", "A.IDX"}};
    for (const Case& c : cases) {
        ResetStore(dir_);
        // The files exist with known contents, so refusing them cannot be due to their absence,
        // and any overwriting shows. They are written anew for each case.
        WriteText("a.tmp", "precious");
        WriteText("a.new", "precious");
        WriteText("a.pnd", "precious");
        CategoryNode* node = AppendCategory();
        SetField(node->Rec.Name, "Trap");
        SetField(node->Rec.IndexFile, c.indexFile);
        SetField(node->Rec.DataFile, c.dataFile);
        node->Rec.RecipeCount = 1;
        // AppendCategory is followed by setting the count by hand, so that the written index
        // covers the record.
        Store().CategoryCount = 1;
        ASSERT_TRUE(WriteCategoryIndexNow());
        const auto categoryIndex = ReadBytes("category.idx");

        // Starting over makes the names come from the file on disk, not from the node built above.
        ResetStore(dir_);
        ASSERT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok) << c.indexFile;
        Store().CurrentCategory = Store().CategoryList;
        EXPECT_EQ(LoadRecipeIndex(nullptr), RecipeLoadResult::CannotOpen) << c.indexFile << " " << c.dataFile;
        EXPECT_FALSE(WriteRecipeIndexNow()) << c.indexFile;
        char ingredients[kIngredientsBufferSize], directions[kDirectionsBufferSize];
        // The zeroed record asks for no text at all, so the false result is about the file and not
        // about missing bytes. No a.rcp is written here, so that name fails too.
        EXPECT_FALSE(ReadTextBlock(c.dataFile, RecipeRec{}, ingredients, directions)) << c.dataFile;
        EXPECT_EQ(ReadBytes("category.idx"), categoryIndex) << c.indexFile;
        for (const char* f : {"a.tmp", "a.new", "a.pnd"}) EXPECT_EQ(ReadText(f), "precious") << c.indexFile << " " << f;
    }
}

}  // namespace
