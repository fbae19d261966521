// SPDX-License-Identifier: MIT
// The import in the crash and I/O-fault campaign: ended at each of its file operations (killed, or by
// a power cut that also loses every unsynced write), or failing at each of them (once, from then on,
// with the disk full), it leaves every category as it was before or with all of its new recipes.
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "tests/exchange/import_support.h"
#include "tests/support/run_in_child.h"

namespace {

const Recipe kCorn{"Corn soup", "corn", "Boil."};
const Recipe kApple{"Apple pie", "6 apples", "Bake."};
const StoreImage kBefore = {{"Pies", {kApple}}, {"Soups", {kCorn}}};

// Two recipes for an existing category and two for a new one.
const std::vector<MmRecipe> kInput = {
    {"Bean soup", "Soups", {MmItem("1", "c", "Beans")}, {"Soak overnight."}},
    {"Rye bread", "Breads", {MmItem("2", "c", "Rye")}, {"Knead."}},
    {"Leek soup", "Soups", {MmItem("2", "", "Leeks")}, {"Sweat."}},
    {"Corn bread", "Breads", {MmItem("1", "c", "Corn meal")}, {"Bake."}},
};
const CategoryImage kBreadsAfter{"Breads", {{"Corn bread", "1 c Corn meal", "Bake."}, {"Rye bread", "2 c Rye", "Knead."}}};
const CategoryImage kSoupsAfter{"Soups", {{"Bean soup", "1 c Beans", "Soak overnight."}, kCorn, {"Leek soup", "2 Leeks", "Sweat."}}};

// Each category of `image` is the one before or the one after.
bool EachCategoryBeforeOrAfter(const StoreImage& image, bool& soupsDone, bool& breadsDone) {
    soupsDone = breadsDone = false;
    bool pies = false, soups = false;
    for (const CategoryImage& c : image) {
        if (c == kBefore[0]) pies = true;
        else if (c == kBefore[1]) soups = true;
        else if (c == kSoupsAfter) soups = soupsDone = true;
        else if (c == kBreadsAfter) breadsDone = true;
        else return false;
    }
    return pies && soups && image.size() == (breadsDone ? 3u : 2u);
}

class ImportCrashTest : public ImportTest, public ::testing::WithParamInterface<FaultMode> {
protected:
    // Runs the import with `plan` armed; `operations` receives the file operations it made.
    exchange::ImportSummary Armed(FaultPlan plan, long* operations = nullptr) {
        ResetStore(dir_);
        if (LoadCategoryIndex(nullptr) != CategoryLoadResult::Ok) return {};
        exchange::ImportRequest request;
        request.paths = {file_};
        SetFaultPlan(plan);
        exchange::ImportSummary s = exchange::RunImport(request, {});
        if (operations) *operations = CountedOperations();
        ClearFaultPlan();
        ResetStore();
        return s;
    }
    std::string file_;
};

TEST_P(ImportCrashTest, EveryCategoryIsAsBeforeOrComplete) {
    const FaultMode mode = GetParam();
    file_ = Input("in.mmf", MmFile(kInput));
    WriteStoreFiles(dir_, kBefore);
    const DirSnapshot start = SnapshotDir(dir_);
    long operations = 0;
    // A fault planned past the end counts the operations without firing.
    ASSERT_FALSE(Armed({FaultMode::FailOnce, LONG_MAX}, &operations).stopped);
    ASSERT_GT(operations, 0);
    const bool crashing = mode == FaultMode::Crash || mode == FaultMode::PowerCut;
    int stopped = 0;
    for (long n = 1; n <= operations + 1; ++n) {
        RestoreDir(dir_, start);
        bool finished = false;
        if (crashing) {
            const int code = RunInChild([&] { return Armed({mode, n}).stopped ? 1 : 0; });
            finished = code != kCrashExitCode;
            if (finished) {
                EXPECT_EQ(code, 0) << "the import failed without a fault, at " << n;
            }
        } else {
            const exchange::ImportSummary s = Armed({mode, n});
            finished = !s.stopped;
            if (!finished) {
                EXPECT_FALSE(s.error.empty());
            }
        }
        if (!finished) ++stopped;
        const StoreImage image = Reopened();
        bool soups = false, breads = false;
        EXPECT_TRUE(EachCategoryBeforeOrAfter(image, soups, breads))
            << "operation " << n << " of " << operations << " left:" << Describe(image);
        if (finished) {
            EXPECT_TRUE(soups && breads) << "a finished import, fault at " << n << ", left:" << Describe(image);
        }
        if (n == operations + 1) {
            EXPECT_TRUE(finished) << "the import makes more operations than it made unarmed";
        }
    }
    EXPECT_GT(stopped, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ImportCrashTest,
                         ::testing::Values(FaultMode::Crash, FaultMode::PowerCut, FaultMode::FailOnce,
                                           FaultMode::FailFromThenOn, FaultMode::DiskFull),
                         [](const ::testing::TestParamInfo<FaultMode>& info) {
                             switch (info.param) {
                             case FaultMode::Crash: return std::string("Killed");
                             case FaultMode::PowerCut: return std::string("PowerCut");
                             case FaultMode::FailOnce: return std::string("FailOnce");
                             case FaultMode::FailFromThenOn: return std::string("FailFromThenOn");
                             default: return std::string("DiskFull");
                             }
                         });

}  // namespace
