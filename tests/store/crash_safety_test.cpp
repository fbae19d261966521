// SPDX-License-Identifier: MIT
// A child process runs a command and is ended at its Nth file operation (as by a kill, or by a power cut
// that also loses every unsynced write), for every N the command makes. The parent then opens the store
// as the program does: it must load cleanly and show each category as before or as after the command.
#include <sys/wait.h>
#include <unistd.h>

#include "tests/store/store_fixture.h"
#include "tests/store/store_image.h"
#include "tests/support/run_in_child.h"

// Shown in test names and messages; the fault modes live in the global namespace.
static void PrintTo(FaultMode mode, std::ostream* os) { *os << (mode == FaultMode::Crash ? "killed" : "power cut"); }

namespace {

const Recipe kLeek{"Leek soup", "2 leeks\r\n1 potato", "Sweat the leeks, add the potato, simmer."};
const Recipe kBean{"Bean soup", "1 cup beans", "Soak overnight."};
const Recipe kCorn{"Corn soup", "4 ears of corn\r\nmilk", "Blend until smooth."};
const Recipe kZucchini{"Zucchini soup", "3 zucchini", "Roast, then blend."};
const Recipe kApple{"Apple pie", "6 apples\r\ndough", "Bake for an hour."};

const StoreImage kBefore = {{"Soups", {kLeek, kBean, kCorn}}, {"Pies", {kApple}}};

StoreImage WithSoups(std::vector<Recipe> soups, std::string name = "Soups") {
    return {{std::move(name), std::move(soups)}, kBefore[1]};
}

std::uint16_t Len(const std::string& s) { return static_cast<std::uint16_t>(s.size()); }

// Each command as the program runs it on the first category, ending with the store complete on disk.
bool DeleteBean() {
    if (DeleteRecipe(1) != 0) return false;
    --Store().CurrentCategory->Rec.RecipeCount;
    Store().CategoriesChanged = 1;
    return WriteCategoryIndexNow();
}

bool DeleteOnly() {
    if (DeleteRecipe(0) != 0) return false;
    --Store().CurrentCategory->Rec.RecipeCount;
    return WriteCategoryIndexNow();
}

bool ReplaceLeekByZucchini() {
    return ReplaceRecipeText(0, 2, kZucchini.title.c_str(), kZucchini.ingredients.c_str(), Len(kZucchini.ingredients),
                             kZucchini.directions.c_str(), Len(kZucchini.directions)) != nullptr;
}

bool AddZucchini() {
    std::uint32_t offset = 0;
    const char* data = Store().CurrentCategory->Rec.DataFile;
    if (!AppendTextBlock(data, kZucchini.ingredients.c_str(), Len(kZucchini.ingredients),
                         kZucchini.directions.c_str(), Len(kZucchini.directions), &offset))
        return false;
    RecipeNode* n = InsertRecipe(3);
    SetField(n->Rec.Title, kZucchini.title);
    n->Rec.TextOffset = offset;
    n->Rec.IngredientsLen = Len(kZucchini.ingredients);
    n->Rec.DirectionsLen = Len(kZucchini.directions);
    ++Store().CurrentCategory->Rec.RecipeCount;
    return WriteRecipeIndexNow() && WriteCategoryIndexNow();
}

bool RetitleLeek() {
    SetField(GetRecipe(0)->Rec.Title, "White soup");
    MoveRecipe(0, 2);
    return WriteRecipeIndexNow();
}

bool RenameCategory() {
    SetField(GetCategory(0)->Rec.Name, "Broths");
    return WriteCategoryIndexNow();
}

struct CrashCase {
    const char* name;
    StoreImage before;
    bool (*command)();
    StoreImage after;
};

const CrashCase kCrashCases[] = {
    {"DeleteRecipe", kBefore, DeleteBean, WithSoups({kLeek, kCorn})},
    {"DeleteOnlyRecipe", WithSoups({kBean}), DeleteOnly, WithSoups({})},
    {"ReplaceRecipeText", kBefore, ReplaceLeekByZucchini, WithSoups({kBean, kCorn, kZucchini})},
    {"AddRecipe", kBefore, AddZucchini, WithSoups({kLeek, kBean, kCorn, kZucchini})},
    {"RecipeIndexWrite", kBefore, RetitleLeek,
     WithSoups({kBean, kCorn, {"White soup", kLeek.ingredients, kLeek.directions}})},
    {"CategoryIndexWrite", kBefore, RenameCategory, WithSoups({kLeek, kBean, kCorn}, "Broths")},
};

struct CrashParam {
    const CrashCase* scenario;
    FaultMode mode;
};

void PrintTo(const CrashParam& p, std::ostream* os) {
    *os << p.scenario->name << (p.mode == FaultMode::Crash ? " killed" : " power cut");
}

std::vector<CrashParam> AllCrashParams() {
    std::vector<CrashParam> params;
    for (const CrashCase& c : kCrashCases)
        for (FaultMode mode : {FaultMode::Crash, FaultMode::PowerCut}) params.push_back({&c, mode});
    return params;
}

std::string CrashParamName(const ::testing::TestParamInfo<CrashParam>& info) {
    return std::string(info.param.scenario->name) + (info.param.mode == FaultMode::Crash ? "_Killed" : "_PowerCut");
}

enum ChildResult { kDone = 0, kCommandFailed = 1, kCouldNotOpen = 2 };

class CrashSafetyTest : public StoreTest, public ::testing::WithParamInterface<CrashParam> {};

TEST_P(CrashSafetyTest, EveryCrashLeavesTheStoreAsBeforeOrAsAfter) {
    const CrashCase& c = *GetParam().scenario;
    const FaultMode mode = GetParam().mode;
    WriteStoreFiles(dir_, c.before);
    const DirSnapshot start = SnapshotDir(dir_);
    int crashes = 0, sawAfter = 0;
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 2000) << "the command never finished";
        RestoreDir(dir_, start);
        const int code = RunInChild([&] {
            if (!OpenStore(dir_) || !SelectCategoryAt(0)) return static_cast<int>(kCouldNotOpen);
            SetFaultPlan({mode, n});
            return static_cast<int>(c.command() ? kDone : kCommandFailed);
        });
        std::vector<std::string> problems;
        const StoreImage image = ReopenStore(dir_, problems);
        EXPECT_EQ(problems, std::vector<std::string>{}) << "ended at operation " << n;
        if (code != kCrashExitCode) {
            EXPECT_EQ(code, kDone) << "the command failed without a fault";
            EXPECT_EQ(image, c.after) << "after the command finished:" << Describe(image);
            break;
        }
        ++crashes;
        if (image == c.after) ++sawAfter;
        EXPECT_TRUE(image == c.before || image == c.after)
            << "ended at operation " << n << ", the store reads:" << Describe(image) << "\nbefore:"
            << Describe(c.before) << "\nafter:" << Describe(c.after);
    }
    EXPECT_GT(crashes, 0) << "the command made no file operation";
    // A kill after the last rename leaves the new state: the loop reached the end of the command.
    if (mode == FaultMode::Crash) {
        EXPECT_GT(sawAfter, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, CrashSafetyTest, ::testing::ValuesIn(AllCrashParams()), CrashParamName);

// Recovery itself may be cut short: started again, it must still reach the same result.
struct RecoveryCase {
    const char* name;
    bool dataRenamed;  // the compaction got past renaming its data file
};

class RecoveryCrashTest : public StoreTest, public ::testing::WithParamInterface<FaultMode> {};

TEST_P(RecoveryCrashTest, InterruptedRecoveryStillRollsBackOrForward) {
    const std::vector<Recipe> before = {kLeek, kBean, kCorn};
    const std::vector<Recipe> after = {kLeek, kCorn};
    for (const RecoveryCase& rc : {RecoveryCase{"roll back", false}, RecoveryCase{"roll forward", true}}) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        WriteStoreFiles(dir_, {{"Soups", before}});
        // What a compaction deleting Bean soup leaves when it is cut short on either side of its data rename.
        WriteBytes("Soups.pnd", RecipeIndexBytes(PackedRecords(after)));
        WriteText(rc.dataRenamed ? "Soups.rcp" : "Soups.tmp", PackedData(after));
        const DirSnapshot start = SnapshotDir(dir_);
        const StoreImage expected = {{"Soups", rc.dataRenamed ? after : before}};
        for (long n = 1;; ++n) {
            ASSERT_LT(n, 1000) << rc.name;
            RestoreDir(dir_, start);
            const int code = RunInChild([&] {
                SetFaultPlan({GetParam(), n});
                return static_cast<int>(OpenStore(dir_) && SelectCategoryAt(0) ? kDone : kCouldNotOpen);
            });
            std::vector<std::string> problems;
            const StoreImage image = ReopenStore(dir_, problems);
            EXPECT_EQ(problems, std::vector<std::string>{}) << rc.name << ", ended at operation " << n;
            EXPECT_EQ(image, expected) << rc.name << ", ended at operation " << n << ":" << Describe(image);
            if (code != kCrashExitCode) {
                EXPECT_EQ(code, kDone) << rc.name;
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RecoveryCrashTest, ::testing::Values(FaultMode::Crash, FaultMode::PowerCut),
                         [](const ::testing::TestParamInfo<FaultMode>& info) {
                             return std::string(info.param == FaultMode::Crash ? "Killed" : "PowerCut");
                         });

}  // namespace
