// SPDX-License-Identifier: MIT
// Recovery of an interrupted compaction against a failure of each of its operations: a category is read
// only once its index and data file belong together again (rolled back or forward), and the files stay
// such that a later reading finishes the job the same way.
#include "tests/store/store_fixture.h"
#include "tests/store/store_image.h"

namespace {

struct FaultCase {
    const char* name;
    FaultMode mode;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const Recipe kBean{"Bean soup", "beans\r\n", "Soak."};
const Recipe kLeek{"Leek soup", "2 leeks\r\n", "Simmer."};

struct Leftover {
    const char* name;
    bool dataRenamed;  // the compaction got past putting its data file in place
};

class RecoveryFaultTest : public StoreTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RecoveryFaultTest, ACategoryIsReadOnlyOnceItsCompactionIsUndoneOrFinished) {
    const std::vector<Recipe> before = {kBean, kLeek};
    const std::vector<Recipe> after = {kLeek};
    for (const Leftover& left : {Leftover{"roll back", false}, Leftover{"roll forward", true}}) {
        const StoreImage expected = {{"Soups", left.dataRenamed ? after : before}};
        for (long n = 1;; ++n) {
            ASSERT_LT(n, 1000) << left.name;
            std::filesystem::remove_all(dir_);
            std::filesystem::create_directory(dir_);
            WriteStoreFiles(dir_, {{"Soups", before}});
            ASSERT_TRUE(OpenStore(dir_));
            // What deleting Bean soup leaves when it is cut short on either side of its data file's rename,
            // found when the category is selected.
            WriteBytes("Soups.pnd", RecipeIndexBytes(PackedRecords(after)));
            WriteText(left.dataRenamed ? "Soups.rcp" : "Soups.tmp", PackedData(after));

            SetFaultPlan({GetParam().mode, n});
            const bool read = SelectCategoryAt(0);
            const long operations = CountedOperations();
            ClearFaultPlan();
            if (read) {
                EXPECT_EQ(CurrentRecipes(), expected[0].recipes) << left.name << ", failure at operation " << n;
            }
            std::vector<std::string> problems;
            EXPECT_EQ(ReopenStore(dir_, problems), expected) << left.name << ", failure at operation " << n;
            EXPECT_EQ(problems, std::vector<std::string>{}) << left.name << ", failure at operation " << n;
            if (operations < n) {
                EXPECT_TRUE(read) << left.name;
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RecoveryFaultTest,
                         ::testing::Values(FaultCase{"FailOnce", FaultMode::FailOnce},
                                           FaultCase{"FailFromThenOn", FaultMode::FailFromThenOn}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
