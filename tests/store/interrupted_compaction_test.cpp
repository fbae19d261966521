// SPDX-License-Identifier: MIT
// What other installations leave behind: a compaction that deleted the data file before renaming its
// compacted copy, a category index cut inside a record, a data file cut short with stale bytes in it.
// Nothing that was on disk is lost to the program's own recovery or write-back.
#include "tests/store/store_fixture.h"
#include "tests/store/store_image.h"

namespace {

const Recipe kLeek{"Leek soup", "2 leeks\r\n", "Sweat, then simmer."};
const Recipe kBean{"Bean soup", "beans\r\n", "Soak overnight."};
const Recipe kCorn{"Corn soup", "corn\r\n", "Blend."};

class InterruptedCompactionTest : public StoreTest {
protected:
    // Soups as it stands after a compaction of the old kind was cut between deleting Soups.rcp and
    // renaming Soups.tmp: the index on disk, the compacted copy, no data file.
    void LeaveDataFileDeleted(const std::vector<Recipe>& indexed, const Bytes& copy) {
        WriteStoreFiles(dir_, {{"Pies", {kCorn}}, {"Soups", indexed}});
        std::filesystem::remove(Path("Soups.rcp"));
        WriteBytes("Soups.tmp", copy);
    }
};

TEST_F(InterruptedCompactionTest, ACopyHoldingEveryRecordTakesTheDataFilesPlace) {
    const std::vector<Recipe> soups = {kBean, kLeek};
    const Bytes copy = BytesOf(PackedData(soups));
    LeaveDataFileDeleted(soups, copy);
    ASSERT_TRUE(OpenStore(dir_));
    EXPECT_EQ(Store().UnrecoveredCategories, std::vector<std::string>{});
    EXPECT_EQ(ReadBytes("Soups.rcp"), copy);
    EXPECT_FALSE(Exists("Soups.tmp"));
    std::vector<std::string> problems;
    EXPECT_EQ(ReopenStore(dir_, problems), (StoreImage{{"Pies", {kCorn}}, {"Soups", soups}}));
    EXPECT_EQ(problems, std::vector<std::string>{});
}

// The copy must hold the last byte of the last block: one byte short is not enough.
TEST_F(InterruptedCompactionTest, ACopyTooShortForTheIndexIsKeptAndTheCategoryIsNamed) {
    const std::vector<Recipe> soups = {kBean, kLeek};
    Bytes copy = BytesOf(PackedData(soups));
    copy.pop_back();
    LeaveDataFileDeleted(soups, copy);
    const Bytes index = ReadBytes("Soups.idx");
    ASSERT_TRUE(OpenStore(dir_));
    EXPECT_EQ(Store().UnrecoveredCategories, std::vector<std::string>{"Soups"});
    EXPECT_EQ(ReadBytes("Soups.tmp"), copy);
    EXPECT_FALSE(Exists("Soups.rcp"));
    // Neither reading nor writing the category touches its files while they stay so.
    EXPECT_FALSE(SelectCategoryAt(1));
    Store().CurrentCategory = GetCategory(1);
    EXPECT_FALSE(WriteRecipeIndexNow());
    EXPECT_EQ(ReadBytes("Soups.tmp"), copy);
    EXPECT_EQ(ReadBytes("Soups.idx"), index);
    EXPECT_FALSE(Exists("Soups.rcp"));
    // Pies, without leftovers, is read as always.
    EXPECT_TRUE(SelectCategoryAt(0));
    EXPECT_EQ(CurrentRecipes(), std::vector<Recipe>{kCorn});
}

// A pending index beside the copy describes the copy: both are put in place together.
TEST_F(InterruptedCompactionTest, APendingIndexIsRolledForwardWithItsCopy) {
    const std::vector<Recipe> before = {kBean, kCorn, kLeek};
    const std::vector<Recipe> after = {kBean, kLeek};
    LeaveDataFileDeleted(before, BytesOf(PackedData(after)));
    WriteBytes("Soups.pnd", RecipeIndexBytes(PackedRecords(after)));
    std::vector<std::string> problems;
    EXPECT_EQ(ReopenStore(dir_, problems), (StoreImage{{"Pies", {kCorn}}, {"Soups", after}}));
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(StoreTest, ACategoryIndexCutInsideARecordWithNoMemoryLeftIsNotWrittenBack) {
    WriteStoreFiles(dir_, {{"Breads", {}}, {"Pies", {}}, {"Soups", {}}, {"Stews", {}}});
    Bytes index = ReadBytes("category.idx");
    index.resize(index.size() - 20);  // the last record cut short
    WriteBytes("category.idx", index);
    FailCategoryNodeAllocationForTesting(1);
    ResetStore(dir_);
    EXPECT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::NoMemory);
    FailCategoryNodeAllocationForTesting(-1);
    // The count stays in step with the list, which holds fewer categories than the file.
    EXPECT_EQ(Store().CategoryCount, Store().CategoryNodes);
    EXPECT_LT(Store().CategoryCount, 3);
    // What Exit writes back: nothing, since the list lacks categories the file holds.
    EXPECT_FALSE(WriteCategoryIndexNow());
    SaveCategoryIndex();
    EXPECT_EQ(ReadBytes("category.idx"), index);
    // With memory, the same file loads its whole records and may be written back with them.
    ResetStore(dir_);
    EXPECT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok);
    EXPECT_EQ(Store().CategoryCount, 3);
    EXPECT_TRUE(WriteCategoryIndexNow());
}

// A data file cut short inside its last block, with bytes no record refers to between two blocks: a
// block is read as far as it goes, and a compaction keeps exactly the blocks' bytes that exist.
TEST_F(StoreTest, ATruncatedDataFileWithStaleBytesCompactsToWhatItHolds) {
    const std::string stale = "left over from a deleted recipe";
    const std::string data = BlockOf(kBean) + stale + "corn\r\nBle";  // Corn soup cut inside its directions
    WriteBytes("Soups.rcp", BytesOf(data));
    const auto corn = static_cast<std::uint32_t>(BlockOf(kBean).size() + stale.size());
    WriteBytes("Soups.idx", RecipeIndexBytes({{kBean.title, 0, 7, 15}, {kCorn.title, corn, 6, 6}, {kLeek.title, 0, 9, 19}}));
    WriteBytes("category.idx", CategoryIndexBytes({{"Soups", "Soups.idx", "Soups.rcp", 3}}));
    ASSERT_TRUE(OpenStore(dir_));
    ASSERT_TRUE(SelectCategoryAt(0));
    EXPECT_EQ(CurrentRecipes()[1], (Recipe{kCorn.title, "corn\r\n", "Ble"}));

    ASSERT_EQ(DeleteRecipe(2), 0);  // Leek soup, whose record points into Bean soup's bytes
    EXPECT_EQ(ReadBytes("Soups.rcp"), BytesOf(BlockOf(kBean) + "corn\r\nBle"));
    const RecipeNode* second = Store().RecipeList->Next;
    EXPECT_EQ(second->Rec.TextOffset, BlockOf(kBean).size());
    EXPECT_EQ(second->Rec.IngredientsLen, 6);
    EXPECT_EQ(second->Rec.DirectionsLen, 3);
    EXPECT_EQ(CurrentRecipes(), (std::vector<Recipe>{kBean, {kCorn.title, "corn\r\n", "Ble"}}));
}

}  // namespace
