// SPDX-License-Identifier: MIT
// DeleteRecipe and ReplaceRecipeText: the data file is rewritten packed in list order, the index on disk
// follows at once, and every failure leaves the list and the files exactly as they were.
#include <functional>

#include "tests/store/store_fixture.h"
#include "tests/store/store_image.h"

namespace {

const Recipe kApple{"Apple soup", "2 apples\r\n", "Stew."};
const Recipe kBean{"Bean soup", "1 cup beans\r\n1 onion", "Soak overnight, then simmer."};
const Recipe kCorn{"Corn soup", "corn", "Blend it all until smooth."};
// The titles are already in alphabetical order, so list order, index order and data order agree at
// the start. The texts differ in length, so a block at a wrong offset can't pass for another.
const std::vector<Recipe> kThree = {kApple, kBean, kCorn};

// What the list holds, node by node, to show that a failed command changed nothing.
struct ListState {
    // The addresses are kept besides the contents, so a node replaced by an equal copy counts as a
    // change.
    std::vector<const RecipeNode*> nodes;
    std::vector<Bytes> records;
    bool operator==(const ListState&) const = default;
};

ListState CaptureList() {
    ListState s;
    for (RecipeNode* n = Store().RecipeList; n; n = n->Next) {
        s.nodes.push_back(n);
        const char* p = reinterpret_cast<const char*>(&n->Rec);
        // Copies the whole record in memory, including the bytes behind the end of the title.
        s.records.emplace_back(p, p + sizeof n->Rec);
    }
    return s;
}

std::vector<std::string> TitlesOf(const std::vector<Recipe>& recipes) {
    std::vector<std::string> titles;
    for (const Recipe& r : recipes) titles.push_back(r.title);
    return titles;
}

// Brings the list into the form that RecipeIndexBytes takes, so that offsets and lengths in memory
// can be compared with an expected index byte for byte.
std::vector<RecordSpec> ListRecords() {
    std::vector<RecordSpec> out;
    for (RecipeNode* n = Store().RecipeList; n; n = n->Next)
        out.push_back({n->Rec.Title, n->Rec.TextOffset, n->Rec.IngredientsLen, n->Rec.DirectionsLen});
    return out;
}

class CompactionTest : public StoreTest {
protected:
    // Leaves one category, open and selected, with its recipes loaded. It writes the files anew,
    // so a test may call it repeatedly for different recipes.
    void MakeSoups(const std::vector<Recipe>& recipes) {
        WriteStoreFiles(dir_, {{"Soups", recipes}});
        ASSERT_TRUE(OpenStore(dir_));
        ASSERT_TRUE(SelectCategoryAt(0));
    }

    // The files after a successful command: both category files replaced, "category.idx" untouched.
    DirSnapshot Expected(const DirSnapshot& before, const std::vector<RecordSpec>& records, const std::string& data) {
        // Starting from a copy of the old snapshot makes the comparison cover the rest of the
        // directory too: a leftover temporary file or a changed "category.idx" is a mismatch.
        DirSnapshot after = before;
        after["Soups.idx"] = RecipeIndexBytes(records);
        after["Soups.rcp"] = BytesOf(data);
        return after;
    }

    // Makes counted operation n = 1, 2, ... fail in turn until `op` no longer reaches the fault. Each run
    // must either fail with the files (and, for a command that changes the list only on success, the list)
    // untouched, or succeed with exactly the expected files.
    void CheckAllOrNothing(FaultMode mode, const std::function<bool()>& op, const DirSnapshot& after,
                           const std::vector<Recipe>& afterRecipes, bool listStaysOnFailure = true) {
        const DirSnapshot before = SnapshotDir(dir_);
        int failures = 0;
        // If the command makes 12 counted operations, n = 1 to 12 each hit one of them. At n = 13
        // the fault is never reached, that run is still checked as a success, and the loop ends.
        for (long n = 1;; ++n) {
            // Keeps a command whose operation count keeps growing from looping forever.
            ASSERT_LT(n, 1000) << "the command never got past the fault";
            // An earlier run may have succeeded and changed the files, so each starts from the
            // same snapshot. The list is then loaded again to match them.
            RestoreDir(dir_, before);
            ASSERT_TRUE(OpenStore(dir_));
            ASSERT_TRUE(SelectCategoryAt(0));
            // Taken after the reload, since the nodes and their addresses belong to this run.
            const ListState list = CaptureList();
            // The plan covers the command alone: opening the store before it and the snapshots
            // after it must not hit the fault.
            SetFaultPlan({mode, n});
            const bool ok = op();
            // The count is read before the plan is cleared. It decides whether to go on, not
            // whether the run passed: a command may reach the fault and still succeed, and it must
            // then have produced the complete new files.
            const bool reached = CountedOperations() >= n;
            ClearFaultPlan();
            if (!ok) {
                ++failures;
                // Some commands edit the list first and write afterwards; for those only the files
                // are held to the rule.
                if (listStaysOnFailure) {
                    EXPECT_TRUE(CaptureList() == list) << "list changed by a failure at operation " << n;
                }
                EXPECT_EQ(SnapshotDir(dir_), before) << "files changed by a failure at operation " << n;
            } else {
                EXPECT_EQ(SnapshotDir(dir_), after) << "operation " << n;
                EXPECT_EQ(CurrentRecipes(), afterRecipes) << "operation " << n;
                EXPECT_EQ(RecipeChainProblems(), "");
            }
            if (!reached) break;
        }
        // Without a single failure the loop would have proved nothing about failures.
        EXPECT_GT(failures, 0) << "no operation could be made to fail";
    }
};

struct DeleteCase {
    const char* name;
    std::vector<Recipe> recipes;
    int position;
    // The recipes expected afterwards, in list order, which is also the order of their packed
    // blocks.
    std::vector<Recipe> remaining;
};

// Head, interior, tail and sole node each relink the list differently. The last case ends with an
// empty list and empty files.
const DeleteCase kDeleteCases[] = {
    {"first", kThree, 0, {kBean, kCorn}},
    {"middle", kThree, 1, {kApple, kCorn}},
    {"last", kThree, 2, {kApple, kBean}},
    {"only", {kBean}, 0, {}},
};

TEST_F(CompactionTest, DeletingPacksTheRemainingBlocksInListOrder) {
    for (const DeleteCase& c : kDeleteCases) {
        MakeSoups(c.recipes);
        // DeleteRecipe returns 0 for success and 1 for a refusal, unlike the writers, which return
        // true for success.
        ASSERT_EQ(DeleteRecipe(c.position), 0) << c.name;
        EXPECT_EQ(RecipeTitles(), TitlesOf(c.remaining)) << c.name;
        EXPECT_EQ(RecipeChainProblems(), "") << c.name;
        const std::vector<RecordSpec> packed = PackedRecords(c.remaining);
        EXPECT_EQ(RecipeIndexBytes(ListRecords()), RecipeIndexBytes(packed)) << c.name << ": offsets in memory";
        EXPECT_EQ(ReadText("Soups.rcp"), PackedData(c.remaining)) << c.name;
        EXPECT_EQ(ReadBytes("Soups.idx"), RecipeIndexBytes(packed)) << c.name << ": index on disk";
        EXPECT_EQ(CurrentRecipes(), c.remaining) << c.name;
        // DeleteRecipe doesn't lower the category's recipe count. After deleting one of three it
        // still says 3, and the caller has to adjust and save it.
        EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, c.recipes.size()) << "the count is the caller's";
        EXPECT_EQ(FileNames(SnapshotDir(dir_)), (std::vector<std::string>{"Soups.idx", "Soups.rcp", "category.idx"}))
            << c.name;
    }
}

TEST_F(CompactionTest, DeletingTheCurrentRecipeClearsIt) {
    MakeSoups(kThree);
    // Bean is current and is the one deleted, so the pointer would otherwise refer to a node no
    // longer in the list.
    Store().CurrentRecipe = GetRecipe(1);
    ASSERT_EQ(DeleteRecipe(1), 0);
    EXPECT_EQ(Store().CurrentRecipe, nullptr);
    // With Bean gone, Corn has moved from position 2 to 1.
    RecipeNode* corn = GetRecipe(1);
    Store().CurrentRecipe = corn;
    // Deleting another recipe shifts Corn to position 0, but its node is the same and stays
    // current.
    ASSERT_EQ(DeleteRecipe(0), 0);
    EXPECT_EQ(Store().CurrentRecipe, corn);
}

TEST_F(CompactionTest, BlocksNoRecordRefersToDisappear) {
    // Unreferenced bytes stand before, between and after the blocks, so the records' offsets have
    // gaps between them.
    const std::string data = "JUNK1" + BlockOf(kApple) + "JUNK22" + BlockOf(kBean) + BlockOf(kCorn) + "TAIL";
    // Looking the block up gives its true offset behind the junk; this works because each block
    // occurs just once in the data.
    auto at = [&](const Recipe& r) { return static_cast<std::uint32_t>(data.find(BlockOf(r))); };
    auto rec = [&](const Recipe& r) {
        return RecordSpec{r.title, at(r), static_cast<std::uint16_t>(r.ingredients.size()),
                          static_cast<std::uint16_t>(r.directions.size())};
    };
    WriteBytes("category.idx", CategoryIndexBytes({{"Soups", "Soups.idx", "Soups.rcp", 3}}));
    WriteBytes("Soups.idx", RecipeIndexBytes({rec(kApple), rec(kBean), rec(kCorn)}));
    WriteText("Soups.rcp", data);
    ASSERT_TRUE(OpenStore(dir_));
    ASSERT_TRUE(SelectCategoryAt(0));
    // Makes sure the gaps do no harm to reading before the deletion is judged.
    ASSERT_EQ(CurrentRecipes(), kThree);

    ASSERT_EQ(DeleteRecipe(1), 0);
    EXPECT_EQ(ReadText("Soups.rcp"), BlockOf(kApple) + BlockOf(kCorn));
    EXPECT_EQ(CurrentRecipes(), (std::vector<Recipe>{kApple, kCorn}));
}

// Files from a FAT medium carry upper-case names: the compaction replaces them instead of adding others.
TEST_F(CompactionTest, CompactingUpperCaseFilesReplacesThem) {
    WriteStoreFiles(dir_, {{"Soups", kThree}});
    // Renamed before the store is opened, while "category.idx" keeps the names it was written
    // with. The files must therefore be found without regard to case.
    std::filesystem::rename(Path("Soups.idx"), Path("SOUPS.IDX"));
    std::filesystem::rename(Path("Soups.rcp"), Path("SOUPS.RCP"));
    ASSERT_TRUE(OpenStore(dir_));
    ASSERT_TRUE(SelectCategoryAt(0));
    ASSERT_EQ(DeleteRecipe(0), 0);
    // The list is now Bean, Corn. Bean becomes "Bean stew", which still sorts first, so old and
    // new position are both 0.
    ASSERT_NE(ReplaceRecipeText(0, 0, "Bean stew", "beans", 5, "Stew.", 5), nullptr);
    EXPECT_EQ(FileNames(SnapshotDir(dir_)), (std::vector<std::string>{"SOUPS.IDX", "SOUPS.RCP", "category.idx"}));
    const Recipe stew{"Bean stew", "beans", "Stew."};
    // The edited block goes to the end of the data, although its recipe comes first in the list.
    EXPECT_EQ(ReadText("SOUPS.RCP"), BlockOf(kCorn) + BlockOf(stew));
    std::vector<std::string> problems;
    EXPECT_EQ(ReopenStore(dir_, problems), (StoreImage{{"Soups", {stew, kCorn}}}));
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(CompactionTest, DeletingRefusesWhatItCannotDo) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int position;
    };
    const Case cases[] = {
        {"temporary file cannot be created",
         [this] { std::filesystem::create_directory(Path("Soups.tmp")); }, 1},
        {"data file cannot be opened", [this] { std::filesystem::remove(Path("Soups.rcp")); }, 1},
        {"data file is a directory",
         [this] {
             std::filesystem::remove(Path("Soups.rcp"));
             std::filesystem::create_directory(Path("Soups.rcp"));
         },
         1},
        {"no such position", [] {}, 3},
        {"no current category", [] { Store().CurrentCategory = nullptr; }, 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        MakeSoups(kThree);
        c.arrange();
        // Taken after the arrangement, so the damage itself isn't counted as a change made by the
        // command.
        const DirSnapshot before = SnapshotDir(dir_);
        const ListState list = CaptureList();
        EXPECT_EQ(DeleteRecipe(c.position), 1) << c.name;
        EXPECT_TRUE(CaptureList() == list) << c.name;
        EXPECT_EQ(SnapshotDir(dir_), before) << c.name;
        // In the first case "Soups.tmp" is the directory made by the test, so its presence is
        // allowed.
        EXPECT_TRUE(TemporaryFilesIn(dir_).empty() || std::filesystem::is_directory(Path("Soups.tmp"))) << c.name;
    }
}

TEST_F(CompactionTest, DeletingIsAllOrNothingWhateverOperationFails) {
    for (FaultMode mode : {FaultMode::FailOnce, FaultMode::DiskFull}) {
        // The run for the previous mode ended with the recipe deleted, so the second mode starts
        // from a new directory.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        MakeSoups(kThree);
        const std::vector<Recipe> remaining = {kApple, kCorn};
        const DirSnapshot after = Expected(SnapshotDir(dir_), PackedRecords(remaining), PackedData(remaining));
        CheckAllOrNothing(mode, [] { return DeleteRecipe(1) == 0; }, after, remaining);
    }
}

struct ReplaceCase {
    const char* name;
    std::vector<Recipe> recipes;
    int position;
    // Counted in the list without the edited recipe. With Apple taken out of three, Bean and Corn
    // remain, and 2 puts it behind both.
    int newPosition;
    Recipe edited;
};

const ReplaceCase kReplaceCases[] = {
    {"first moves last", kThree, 0, 2, {"Zucchini soup", "3 zucchini", "Roast, then blend."}},
    {"last moves first", kThree, 2, 0, {"Apricot soup", "apricots\r\nsugar", "Chill."}},
    {"middle stays", kThree, 1, 1, {"Bean stew", "beans", "Stew for two hours."}},
    {"texts emptied", kThree, 1, 1, {"Bean soup", "", ""}},
    {"only recipe", {kCorn}, 0, 0, {"Corn chowder", "corn\r\nmilk", "Simmer."}},
};

TEST_F(CompactionTest, ReplacingTextsPutsTheNewBlockLastAndMovesTheNode) {
    for (const ReplaceCase& c : kReplaceCases) {
        MakeSoups(c.recipes);
        // Kept to show that the node is moved and refilled, not replaced, so pointers to it stay
        // valid.
        RecipeNode* node = GetRecipe(c.position);
        std::vector<Recipe> others = c.recipes;
        others.erase(others.begin() + c.position);
        std::vector<Recipe> expected = others;
        expected.insert(expected.begin() + c.newPosition, c.edited);
        // The others are packed from the start of the file in their own order. The edited recipe's
        // offset is therefore their total size, wherever its record lands in the index.
        std::vector<RecordSpec> records = PackedRecords(others);
        const std::string othersData = PackedData(others);
        // The index follows the list while the data has the edited block last. In "last moves
        // first" the first record thus has the highest offset.
        records.insert(records.begin() + c.newPosition,
                       RecordSpec{c.edited.title, static_cast<std::uint32_t>(othersData.size()),
                                  static_cast<std::uint16_t>(c.edited.ingredients.size()),
                                  static_cast<std::uint16_t>(c.edited.directions.size())});

        RecipeNode* result = ReplaceRecipeText(
            c.position, c.newPosition, c.edited.title.c_str(), c.edited.ingredients.c_str(),
            static_cast<std::uint16_t>(c.edited.ingredients.size()), c.edited.directions.c_str(),
            static_cast<std::uint16_t>(c.edited.directions.size()));

        ASSERT_EQ(result, node) << c.name << ": the node itself carries the new texts";
        EXPECT_EQ(GetRecipe(c.newPosition), node) << c.name;
        EXPECT_EQ(RecipeChainProblems(), "") << c.name;
        EXPECT_EQ(ReadText("Soups.rcp"), othersData + BlockOf(c.edited)) << c.name;
        EXPECT_EQ(RecipeIndexBytes(ListRecords()), RecipeIndexBytes(records)) << c.name << ": list";
        EXPECT_EQ(ReadBytes("Soups.idx"), RecipeIndexBytes(records)) << c.name << ": index on disk";
        EXPECT_EQ(CurrentRecipes(), expected) << c.name;
        EXPECT_TRUE(TemporaryFilesIn(dir_).empty()) << c.name;
    }
}

TEST_F(CompactionTest, ReplacingIsAllOrNothingWhateverOperationFails) {
    const Recipe zucchini{"Zucchini soup", "3 zucchini", "Roast, then blend."};
    for (FaultMode mode : {FaultMode::FailOnce, FaultMode::DiskFull}) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        MakeSoups(kThree);
        const std::vector<Recipe> others = {kBean, kCorn};
        std::vector<RecordSpec> records = PackedRecords(others);
        // Zucchini is last both in the list and in the data, so its record is simply appended.
        records.push_back({zucchini.title, static_cast<std::uint32_t>(PackedData(others).size()),
                           static_cast<std::uint16_t>(zucchini.ingredients.size()),
                           static_cast<std::uint16_t>(zucchini.directions.size())});
        const DirSnapshot after = Expected(SnapshotDir(dir_), records, PackedData(others) + BlockOf(zucchini));
        CheckAllOrNothing(
            mode,
            [&] {
                return ReplaceRecipeText(0, 2, zucchini.title.c_str(), zucchini.ingredients.c_str(),
                                         static_cast<std::uint16_t>(zucchini.ingredients.size()),
                                         zucchini.directions.c_str(),
                                         static_cast<std::uint16_t>(zucchini.directions.size())) != nullptr;
            },
            after, {kBean, kCorn, zucchini});
    }
}

TEST_F(CompactionTest, ReplacingRefusesWhenTheDataFileIsMissing) {
    MakeSoups(kThree);
    std::filesystem::remove(Path("Soups.rcp"));
    const DirSnapshot before = SnapshotDir(dir_);
    const ListState list = CaptureList();
    // A refused replacement returns null, and the list and files are compared to show that nothing
    // was started.
    EXPECT_EQ(ReplaceRecipeText(0, 0, "X", "a", 1, "b", 1), nullptr);
    EXPECT_TRUE(CaptureList() == list);
    EXPECT_EQ(SnapshotDir(dir_), before);
}

TEST_F(CompactionTest, IndexWritesAreAllOrNothingWhateverOperationFails) {
    for (FaultMode mode : {FaultMode::FailOnce, FaultMode::DiskFull}) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        MakeSoups(kThree);
        const std::vector<Recipe> renamed = {kApple, kCorn, {"Wax bean soup", kBean.ingredients, kBean.directions}};
        // Begins with the records as packed, renames Bean's and swaps it with Corn's. Each record
        // takes its offset along, so Wax bean, now last, still points to the middle block and
        // "Soups.rcp" needn't change.
        std::vector<RecordSpec> records = PackedRecords(kThree);
        records[1].title = renamed[2].title;
        std::swap(records[1], records[2]);
        DirSnapshot after = SnapshotDir(dir_);
        after["Soups.idx"] = RecipeIndexBytes(records);
        // A title edit that moves the recipe: only the index changes.
        CheckAllOrNothing(
            mode,
            [] {
                // The list is changed before the write, so a failed write leaves the new title in
                // memory. This is why the list check is turned off; the next run loads the old
                // state again.
                SetField(GetRecipe(1)->Rec.Title, "Wax bean soup");
                MoveRecipe(1, 2);
                return WriteRecipeIndexNow();
            },
            after, renamed, false);
    }
}

TEST_F(CompactionTest, CategoryIndexWritesAreAllOrNothingWhateverOperationFails) {
    for (FaultMode mode : {FaultMode::FailOnce, FaultMode::DiskFull}) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        MakeSoups(kThree);
        DirSnapshot after = SnapshotDir(dir_);
        // Renaming a category changes only the name in its record. The files keep the names made
        // from the old one, and the count stays 3.
        after["category.idx"] = CategoryIndexBytes({{"Broths", "Soups.idx", "Soups.rcp", 3}});
        CheckAllOrNothing(
            mode,
            [] {
                // Changed in memory ahead of the write; each run reopens the store and so starts
                // with "Soups" again.
                SetField(GetCategory(0)->Rec.Name, "Broths");
                return WriteCategoryIndexNow();
            },
            after, kThree, false);
    }
}

}  // namespace
