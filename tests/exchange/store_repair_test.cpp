// SPDX-License-Identifier: MIT
// check --repair of a data file cut short, ended at each of its file operations (killed, by a power
// cut, or an operation failing): a repair run again afterwards always ends with a sound store, every
// recipe either in its index with what is left of its texts or kept once in the ".lost" file.
#include <climits>

#include "exchange/store_check.h"
#include "store/record_bytes.h"
#include "tests/exchange/import_support.h"
#include "tests/support/run_in_child.h"

namespace {

// Damages a store's text file, then checks what repair rebuilds and what check reports. The
// parameterized test first counts the file operations of an undisturbed repair, then repeats the
// repair with a fault at each of them, and lets a second, undisturbed repair finish. Repair sets
// the fault plan around a single RepairStore call and resets the store afterwards, so the next
// step starts from the files.
class StoreRepairTest : public ImportTest, public ::testing::WithParamInterface<FaultMode> {
protected:
    bool Repair(FaultPlan plan, long* operations = nullptr) {
        std::vector<std::string> done;
        SetFaultPlan(plan);
        const bool ok = exchange::RepairStore(dir_, done);
        // Read before the plan is cleared, so the count belongs to this run.
        if (operations) *operations = CountedOperations();
        ClearFaultPlan();
        ResetStore();
        return ok;
    }
};

TEST_P(StoreRepairTest, ARepairEndedAnywhereIsFinishedByTheNext) {
    const FaultMode mode = GetParam();
    WriteStoreFiles(dir_, {{"Soups", {{"Corn soup", "corn", "Boil."}, {"Bean soup", "beans", "Soak."},
                                      {"Leek soup", "leeks", "Sweat."}}}});
    // Taken before any repair, while the third recipe's record is still in the index.
    const Bytes index = ReadFileBytes(dir_ + "/Soups.idx");
    // The texts lie end to end, so these 12 bytes hold Corn soup whole and the first 3 bytes of
    // Bean soup's ingredients. Leek soup would start at offset 19, so nothing of it is left.
    WriteFileBytes(dir_ + "/Soups.rcp", BytesOf("cornBoil.bea"));
    const DirSnapshot start = SnapshotDir(dir_);
    const StoreImage repaired = {{"Soups", {{"Corn soup", "corn", "Boil."}, {"Bean soup", "bea", ""}}}};
    // Index records have a fixed size, so the third one starts after two of them and runs to the
    // end.
    const Bytes leek(index.begin() + 2 * kRecipeRecBytes, index.end());
    long operations = 0;
    // A fault set at LONG_MAX is not reached, so this repair completes and yields the number of
    // operations to go through.
    ASSERT_TRUE(Repair({FaultMode::FailOnce, LONG_MAX}, &operations));
    // With a count of zero the loop below would pass without testing anything.
    ASSERT_GT(operations, 0);
    for (long n = 1; n <= operations; ++n) {
        SCOPED_TRACE("fault at operation " + std::to_string(n) + " of " + std::to_string(operations));
        // Every round needs the same damaged files, or operation n would not be the same step as
        // in the counted run.
        RestoreDir(dir_, start);
        if (mode == FaultMode::Crash || mode == FaultMode::PowerCut) {
            // These modes end the process, so the repair runs in a child. Its outcome is ignored:
            // only the state it leaves on disk matters.
            RunInChild([&] { return Repair({mode, n}) ? 0 : 1; });
        } else {
            Repair({mode, n});
        }
        // The default plan lets this second repair run undisturbed, and it must succeed whatever
        // the first one left.
        ASSERT_TRUE(Repair({}));
        EXPECT_EQ(exchange::CheckStore(dir_), std::vector<std::string>{});
        ResetStore();
        EXPECT_EQ(Reopened(), repaired);
        // Comparing the whole file also catches a record saved twice, once by each repair.
        EXPECT_EQ(ReadFileBytes(dir_ + "/Soups.lost"), leek);
    }
}

// What check reports names the file left and the recipe by its place, counted from 1.
TEST_F(ImportTest, CheckNamesLeftoversAndRecipesByTheirPlace) {
    WriteStoreFiles(dir_, {{"Soups", {{"Corn soup", "corn", "Boil."}, {"Bean soup", "beans", "Soak."}}}});
    // Recipe 1 ends at offset 9 and still fits. Recipe 2 needs 10 bytes from there, up to 19, but
    // the file has only 11.
    WriteFileBytes(dir_ + "/Soups.rcp", BytesOf("cornBoil.be"));
    for (const char* leftover : {"Soups.new", "Soups.pnd", "Soups.tmp"}) WriteFileBytes(dir_ + "/" + leftover, BytesOf("x"));
    const std::vector<std::string> problems = exchange::CheckStore(dir_);
    ResetStore();
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "an interrupted write left Soups.new (check --repair finishes or undoes it)",
                            "an interrupted write left Soups.pnd (check --repair finishes or undoes it)",
                            "an interrupted write left Soups.tmp (check --repair finishes or undoes it)",
                            "category 1 (Soups), recipe 2: text at offset 9, length 10 runs past the end of Soups.rcp (11 bytes)",
                        }));
}

INSTANTIATE_TEST_SUITE_P(Modes, StoreRepairTest,
                         ::testing::Values(FaultMode::Crash, FaultMode::PowerCut, FaultMode::FailOnce,
                                           FaultMode::FailFromThenOn, FaultMode::DiskFull),
                         [](const ::testing::TestParamInfo<FaultMode>& info) {
                             switch (info.param) {
                             case FaultMode::Crash: return std::string("Killed");
                             case FaultMode::PowerCut: return std::string("PowerCut");
                             case FaultMode::FailOnce: return std::string("FailOnce");
                             case FaultMode::FailFromThenOn: return std::string("FailFromThenOn");
                             // Stands for DiskFull alone among the listed modes. A mode added
                             // without its own case would get this name too, and GoogleTest
                             // requires unique names.
                             default: return std::string("DiskFull");
                             }
                         });

}  // namespace
