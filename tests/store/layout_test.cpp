// SPDX-License-Identifier: MIT
// The bytes of "category.idx", recipe indexes and data files, written by the store and compared with
// files built from the format by hand (and read back from such files).
#include "tests/store/store_fixture.h"
#include "tests/store/store_image.h"

namespace {

// With the terminating zero this fills all 120 bytes, so an off-by-one in copying or terminating
// shows at once. It serves both as a category name and as a recipe title.
const std::string kLongestName(119, 'N');  // the longest name a 120-byte field holds

// Fills a freshly inserted node the way the store would hold it. The store's count is raised here
// as well, because the index writer goes by that count and not by the nodes alone: nodes beyond it
// are not written.
CategoryNode* AddCategory(int position, const std::string& name, const std::string& stem, std::uint16_t count) {
    CategoryNode* n = InsertCategory(position);
    SetField(n->Rec.Name, name);
    SetField(n->Rec.IndexFile, stem + ".idx");
    SetField(n->Rec.DataFile, stem + ".rcp");
    n->Rec.RecipeCount = count;
    ++Store().CategoryCount;
    return n;
}

// Leaves the current category's RecipeCount alone. The tests set that through MakeCurrentCategory,
// so the number of nodes and the number of records to write can differ on purpose.
RecipeNode* AddRecord(int position, const RecordSpec& r) {
    RecipeNode* n = InsertRecipe(position);
    SetField(n->Rec.Title, r.title);
    n->Rec.TextOffset = r.offset;
    n->Rec.IngredientsLen = r.ingredientsLen;
    n->Rec.DirectionsLen = r.directionsLen;
    return n;
}

class LayoutTest : public StoreTest {
protected:
    // A current category "Soups" whose files exist (empty) and whose count is `count`.
    CategoryNode* MakeCurrentCategory(std::uint16_t count) {
        WriteText("Soups.idx", "");
        WriteText("Soups.rcp", "");
        CategoryNode* n = AddCategory(0, "Soups", "Soups", count);
        // The recipe index calls take no file name; they work on the files named in the record of
        // the current category, so this has to be set before any of them.
        Store().CurrentCategory = n;
        return n;
    }
};

// The expected image for both directions, writing and loading. The second entry has a name of full
// length and a count whose two bytes differ, so an overrun or a swapped byte order cannot go
// unnoticed.
const std::vector<CategorySpec> kTwoCategories = {
    {"Soups", "Soups.idx", "Soups.rcp", 3},
    {kLongestName, "NNNNNNNN.idx", "NNNNNNNN.rcp", 0x1234},
};

TEST_F(LayoutTest, CategoryIndexIsTheCountThenWholeRecords) {
    AddCategory(0, "Soups", "Soups", 3);
    // A name replaced by a shorter one leaves zeros, not remains, behind the terminator.
    CategoryNode* second = AddCategory(1, std::string(100, 'x'), "NNNNNNNN", 0x1234);
    SetField(second->Rec.Name, kLongestName);
    // The first name has 15 characters, the second 12. The second ends with its terminator at byte
    // 12, so a plain string copy would leave ".x" in bytes 13 and 14 and the comparison of the
    // whole file would fail.
    SetField(second->Rec.IndexFile, "a-much-longer.x");
    SetField(second->Rec.IndexFile, "NNNNNNNN.idx");

    ASSERT_TRUE(WriteCategoryIndexNow());

    const Bytes b = ReadBytes("category.idx");
    EXPECT_EQ(b, CategoryIndexBytes(kTwoCategories));
    // An ASSERT, since the single bytes read below would lie outside a shorter buffer.
    ASSERT_EQ(b.size(), 2 + 2 * kFormatCategoryRecordBytes);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[1], 0);
    // The second record begins behind the two count bytes and one whole record; the offsets added
    // to it below are offsets within a record.
    const std::size_t rec = 2 + kFormatCategoryRecordBytes;
    EXPECT_EQ(b[rec + 118], 'N');
    EXPECT_EQ(b[rec + 119], '\0') << "terminator of a 119-character name";
    EXPECT_EQ(b[rec + 120], 'N') << "IndexFile starts at offset 120";
    EXPECT_EQ(b[rec + 152], 0x34) << "RecipeCount little-endian";
    EXPECT_EQ(b[rec + 153], 0x12);
    EXPECT_EQ(CategoryNames().size(), 2u) << "writing now keeps the list";
    EXPECT_TRUE(TemporaryFilesIn(dir_).empty());
}

TEST_F(LayoutTest, SaveCategoryIndexWritesTheSameBytesAndReleasesTheList) {
    AddCategory(0, "Soups", "Soups", 3);
    // The current category is set so that the check for null below means something: the node it
    // points to goes with the list, and the pointer must not outlive it.
    Store().CurrentCategory = AddCategory(1, kLongestName, "NNNNNNNN", 0x1234);
    SaveCategoryIndex();
    EXPECT_EQ(ReadBytes("category.idx"), CategoryIndexBytes(kTwoCategories));
    EXPECT_EQ(Store().CategoryList, nullptr);
    EXPECT_EQ(Store().CurrentCategory, nullptr);
    EXPECT_TRUE(TemporaryFilesIn(dir_).empty());
}

TEST_F(LayoutTest, SaveCategoryIndexKeepsTheListWhenTheFileCannotBeReplaced) {
    // A directory under the index's name makes the final replacement fail. The list must then
    // survive, as it is the only copy of the unsaved categories, and the temporary file must still
    // be cleared away.
    std::filesystem::create_directory(Path("category.idx"));
    AddCategory(0, "Soups", "Soups", 3);
    SaveCategoryIndex();
    EXPECT_EQ(CategoryNames(), std::vector<std::string>{"Soups"});
    EXPECT_TRUE(TemporaryFilesIn(dir_).empty());
}

// The records written are the smaller of the two numbers: 3 nodes with a count of 2 give 2
// records, and so do 2 nodes with a count of 3.
struct CountCase {
    const char* name;
    int nodes;
    std::uint16_t categoryCount;
    int recordsWritten;
};

TEST_F(LayoutTest, CategoryIndexHoldsCategoryCountRecordsButNeverClaimsMissingOnes) {
    const CountCase cases[] = {
        {"no categories", 0, 0, 0},
        {"count below the nodes", 3, 2, 2},
        {"count above the nodes", 2, 3, 2},
    };
    for (const CountCase& c : cases) {
        // Writing keeps the list, so without a reset the nodes of one case would still be there in
        // the next.
        ResetStore(dir_);
        std::vector<CategorySpec> specs;
        for (int i = 0; i < c.nodes; ++i) {
            std::string stem = "Cat" + std::to_string(i);
            AddCategory(i, stem, stem, static_cast<std::uint16_t>(i));
            if (i < c.recordsWritten) specs.push_back({stem, stem + ".idx", stem + ".rcp", static_cast<std::uint16_t>(i)});
        }
        // Replaces the count that AddCategory has added up, so it must follow the loop.
        Store().CategoryCount = c.categoryCount;
        ASSERT_TRUE(WriteCategoryIndexNow()) << c.name;
        EXPECT_EQ(ReadBytes("category.idx"), CategoryIndexBytes(specs)) << c.name;
    }
}

TEST_F(LayoutTest, AMissingCategoryIndexIsCreatedAsAnEmptyStore) {
    ASSERT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok);
    EXPECT_EQ(ReadBytes("category.idx"), (Bytes{0, 0}));
    EXPECT_EQ(Store().CategoryCount, 0);
    EXPECT_EQ(Store().CategoryList, nullptr);
    ASSERT_TRUE(WriteCategoryIndexNow());
    EXPECT_EQ(ReadBytes("category.idx"), (Bytes{0, 0}));
}

TEST_F(LayoutTest, AnUnusableDataDirectoryIsReported) {
    // The two failures differ: in a directory that does not exist the index cannot be made, while
    // a directory standing in the index's place exists but cannot be read as a file.
    ResetStore(Path("missing"));
    EXPECT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::CannotCreate);
    ResetStore(dir_);
    std::filesystem::create_directory(Path("category.idx"));
    EXPECT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::CannotOpen);
}

TEST_F(LayoutTest, HandBuiltCategoryIndexLoadsFieldByField) {
    WriteBytes("category.idx", CategoryIndexBytes(kTwoCategories));
    // Without a list control the nodes keep the order of the file: "Soups" stays first although
    // the other name sorts before it.
    ASSERT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok);
    ASSERT_EQ(Store().CategoryCount, 2);
    const CategoryRec& a = GetCategory(0)->Rec;
    const CategoryRec& b = GetCategory(1)->Rec;
    EXPECT_STREQ(a.Name, "Soups");
    EXPECT_STREQ(a.IndexFile, "Soups.idx");
    EXPECT_STREQ(a.DataFile, "Soups.rcp");
    EXPECT_EQ(b.Name, kLongestName);
    EXPECT_STREQ(b.IndexFile, "NNNNNNNN.idx");
    EXPECT_STREQ(b.DataFile, "NNNNNNNN.rcp");
    // Neither category has files, so the counts stand as stored.
    EXPECT_EQ(a.RecipeCount, 3);
    EXPECT_EQ(b.RecipeCount, 0x1234);
    // The flag is raised when loading corrects a count; here nothing was corrected, so nothing
    // needs writing back.
    EXPECT_EQ(Store().CategoriesChanged, 0);
}

const std::vector<RecordSpec> kTwoRecords = {
    {kLongestName, 0x01020304, 0x0123, 0x0456},
    {"Pie", 7, 3, 4},
};

TEST_F(LayoutTest, RecipeIndexIsWholeRecordsWithLittleEndianFields) {
    MakeCurrentCategory(2);
    AddRecord(0, kTwoRecords[0]);
    // The title starts as 60 letters and is then cut to "Pie", so the comparison also shows that
    // the bytes behind the shorter title are zero.
    RecipeNode* pie = AddRecord(1, {std::string(60, 'p'), 7, 3, 4});
    SetField(pie->Rec.Title, "Pie");

    ASSERT_TRUE(WriteRecipeIndexNow());

    const Bytes b = ReadBytes("Soups.idx");
    EXPECT_EQ(b, RecipeIndexBytes(kTwoRecords));
    ASSERT_EQ(b.size(), 2 * kFormatRecipeRecordBytes);
    EXPECT_EQ(b[119], '\0');
    // The offset takes bytes 120 to 123, lowest byte first: 0x01020304 begins with 0x04 and ends
    // with 0x01. The two lengths follow at 124 and 126.
    EXPECT_EQ(b[120], 0x04);
    EXPECT_EQ(b[123], 0x01);
    EXPECT_EQ(b[124], 0x23);
    EXPECT_EQ(b[125], 0x01);
    EXPECT_EQ(b[126], 0x56);
    EXPECT_EQ(b[127], 0x04);
    EXPECT_EQ(RecipeTitles().size(), 2u) << "writing now keeps the list";
    EXPECT_TRUE(TemporaryFilesIn(dir_).empty());
}

TEST_F(LayoutTest, SaveRecipeIndexWritesOnlyWhenAskedAndAlwaysReleases) {
    MakeCurrentCategory(2);
    for (int write : {0, 1}) {
        // Three bytes that are no record, so an index left alone and one rewritten cannot be
        // confused.
        WriteText("Soups.idx", "old");
        // The nodes are built anew in each pass because the save releases them even when it writes
        // nothing; the current category stays for both passes.
        Store().CurrentRecipe = AddRecord(0, kTwoRecords[0]);
        AddRecord(1, kTwoRecords[1]);
        SaveRecipeIndex(write);
        EXPECT_EQ(ReadBytes("Soups.idx"), write ? RecipeIndexBytes(kTwoRecords) : BytesOf("old")) << write;
        EXPECT_EQ(Store().RecipeList, nullptr);
        EXPECT_EQ(Store().CurrentRecipe, nullptr);
        EXPECT_EQ(Store().RecipeNodes, 0u);
    }
}

TEST_F(LayoutTest, RecipeIndexHoldsRecipeCountRecords) {
    for (std::uint16_t count : {0, 1, 2}) {
        ResetStore(dir_);
        MakeCurrentCategory(count);
        AddRecord(0, kTwoRecords[0]);
        AddRecord(1, kTwoRecords[1]);
        // Lies beyond every count tried, so it must never reach the file.
        AddRecord(2, {"Extra", 0, 0, 0});
        ASSERT_TRUE(WriteRecipeIndexNow());
        EXPECT_EQ(ReadBytes("Soups.idx"),
                  RecipeIndexBytes(std::vector<RecordSpec>(kTwoRecords.begin(), kTwoRecords.begin() + count)))
            << count;
    }
}

TEST_F(LayoutTest, HandBuiltRecipeIndexLoadsFieldByField) {
    MakeCurrentCategory(2);
    // Must come after MakeCurrentCategory, which leaves an empty file under this name.
    WriteBytes("Soups.idx", RecipeIndexBytes(kTwoRecords));
    ASSERT_EQ(LoadRecipeIndex(nullptr), RecipeLoadResult::Ok);
    ASSERT_EQ(Store().RecipeNodes, 2u);
    const RecipeRec& a = GetRecipe(0)->Rec;
    EXPECT_EQ(a.Title, kLongestName);
    EXPECT_EQ(a.TextOffset, 0x01020304u);
    EXPECT_EQ(a.IngredientsLen, 0x0123);
    EXPECT_EQ(a.DirectionsLen, 0x0456);
    EXPECT_STREQ(GetRecipe(1)->Rec.Title, "Pie");
}

TEST_F(LayoutTest, AppendedBlockIsIngredientsThenDirectionsAtTheOldEnd) {
    WriteText("Soups.rcp", "XYZ");
    std::uint32_t offset = 0;
    ASSERT_TRUE(AppendTextBlock("Soups.rcp", "1 leek\r\n", 8, "Boil.", 5, &offset));
    EXPECT_EQ(offset, 3u);
    EXPECT_EQ(ReadText("Soups.rcp"), "XYZ1 leek\r\nBoil.");

    RecipeRec rec{};
    // The directions have no offset of their own; they start where the ingredients end. Here the
    // ingredients take bytes 3 to 10 and the directions bytes 11 to 15.
    rec.TextOffset = offset;
    rec.IngredientsLen = 8;
    rec.DirectionsLen = 5;
    Recipe r = ReadRecipe(rec, "Soups.rcp");
    EXPECT_EQ(r.ingredients, "1 leek\r\n");
    EXPECT_EQ(r.directions, "Boil.");
}

TEST_F(LayoutTest, AppendingToAMissingDataFileFails) {
    // An arbitrary value that shows whether a failed append touches the caller's offset.
    std::uint32_t offset = 99;
    EXPECT_FALSE(AppendTextBlock("Soups.rcp", "a", 1, "b", 1, &offset));
    EXPECT_EQ(offset, 99u);
    EXPECT_FALSE(Exists("Soups.rcp"));
}

// Files copied from a FAT medium carry upper-case names; the store reads and replaces those files rather
// than creating second ones beside them.
TEST_F(LayoutTest, UpperCaseFilesAreReadAndReplacedInPlace) {
    // The record inside still spells its files "Soups.idx" and "Soups.rcp", so both must be found
    // by ignoring case.
    WriteBytes("CATEGORY.IDX", CategoryIndexBytes({{"Soups", "Soups.idx", "Soups.rcp", 1}}));
    WriteBytes("SOUPS.IDX", RecipeIndexBytes({{"Leek", 0, 1, 1}}));
    WriteText("SOUPS.RCP", "ab");
    ASSERT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok);
    ASSERT_EQ(CategoryNames(), std::vector<std::string>{"Soups"});
    Store().CurrentCategory = GetCategory(0);
    ASSERT_EQ(LoadRecipeIndex(nullptr), RecipeLoadResult::Ok);
    EXPECT_EQ(CurrentRecipes(), (std::vector<Recipe>{{"Leek", "a", "b"}}));

    SetField(GetRecipe(0)->Rec.Title, "Onion");
    // Renaming a category changes only its Name field; its files keep their names.
    SetField(GetCategory(0)->Rec.Name, "Broths");
    ASSERT_TRUE(WriteRecipeIndexNow());
    ASSERT_TRUE(WriteCategoryIndexNow());
    // Exactly three names: neither a lower-case twin nor a temporary file is left beside them.
    EXPECT_EQ(FileNames(SnapshotDir(dir_)), (std::vector<std::string>{"CATEGORY.IDX", "SOUPS.IDX", "SOUPS.RCP"}));
    EXPECT_EQ(ReadBytes("SOUPS.IDX"), RecipeIndexBytes({{"Onion", 0, 1, 1}}));
    EXPECT_EQ(ReadBytes("CATEGORY.IDX"), CategoryIndexBytes({{"Broths", "Soups.idx", "Soups.rcp", 1}}));
}

}  // namespace
