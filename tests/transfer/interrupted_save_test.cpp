// SPDX-License-Identifier: MIT
// A save that fails at any file operation leaves an export that is whole: its count equals its
// records, every record names copies that are complete, nothing else is left behind, and success is
// reported only when everything was written.
#include <cstring>
#include <map>

#include "platform/scripted_runner.h"
#include "tests/transfer/export_builder.h"

namespace {

// Both tests repeat one save command with the fault moved one file operation further each time,
// until a run ends before the fault is reached. The export directory is rebuilt with one earlier
// entry before every run, so each failure point starts from the same state. RunWithFault drives
// the command and hands back its messages and operation count; the test then reads the index from
// disk and checks it against the files and the last message.
const SeedRecipe kBroth{"Broth", "bones\r\n", "Simmer."};
const SeedRecipe kStew{"Stew", "beef\r\ncarrots\r\n", "Stew it slowly."};

// The count is stored low byte first: bytes 03 01 give 3 + 256 = 259. A file under two bytes
// counts as 0 and then fails the callers' size check, which wants at least the two count bytes.
std::uint16_t CountOf(const Bytes& file) {
    if (file.size() < 2) return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(file[0]) | static_cast<unsigned char>(file[1]) << 8);
}

struct FaultCase {
    const char* what;
    FaultMode mode;
};

class InterruptedSaveTest : public TransferTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // Runs one command with the fault at operation n; messages are collected, not expected.
    std::vector<ShownMessage> RunWithFault(long n, int command, ScriptedRunner::DialogAction fill,
                                           const char* dialog, long* operations) {
        ScriptedRunner runner([](const std::string&) {});
        runner.ExpectDialog(dialog, std::move(fill));
        // The plan is active only around the command, so the fault lands in the save and not in
        // the rebuilding or checking done by the test.
        SetFaultPlan({GetParam().mode, n});
        Command(command);
        *operations = CountedOperations();
        ClearFaultPlan();
        return runner.Messages();
    }
    // Removing the whole directory first keeps leftovers of the previous run from being blamed on
    // this one.
    void FreshExportWith(const ExportedCategory& earlier) {
        std::filesystem::remove_all(ExportDir());
        std::filesystem::create_directory(ExportDir());
        WriteCategoryExport(ExportDir(), {earlier});
    }
};

TEST_P(InterruptedSaveTest, CategoryExportCountAlwaysEqualsItsRecords) {
    Seed({{"Apple", {kBroth}}, {"Mango", {kStew, kBroth}}, {"Pear", {}}});
    Start();
    // Maps a category to its file stem in the data directory. An exported name that was never
    // seeded makes at() throw, which fails the test.
    const std::map<std::string, std::string> stems = {{"Apple", "Apple"}, {"Mango", "Mango"}, {"Pear", "Pear"}};
    bool completed = false;
    // The bound of 1000 only stops a save that never completes; the check after the loop tells the
    // two endings apart.
    for (long n = 1; !completed && n < 1000; ++n) {
        FreshExportWith({"Earlier", "EARLIER", {kStew}});
        long operations = 0;
        auto messages = RunWithFault(
            n, CM_SAVE_CATEGORY,
            [&](TDialog& d) {
                TestScript::Type(d, IDC_SAVECAT_DESTINATION, ExportDir().c_str());
                TestScript::Click(d, IDC_SAVECAT_SELECT_ALL);
                TestScript::Click(d, IDOK);
            },
            "SAVECAT_D", &operations);
        // If a save takes 40 operations, n = 41 is the first run that gets through undisturbed and
        // the last one made.
        completed = operations < n;  // the fault was never reached

        const Bytes index = ReadFile(ExportPath("catgeory.idx"));
        const std::uint16_t count = CountOf(index);
        // This has to stop the test on failure, because the loop below trusts count and would read
        // past the buffer of a shorter index.
        ASSERT_EQ(index.size(), 2 + count * kFormatCategoryRecordBytes) << GetParam().what << " at " << n;
        std::vector<std::string> expectedFiles = {"catgeory.idx"};
        for (std::uint16_t k = 0; k < count; ++k) {
            CategoryRec rec;
            // Records start at offset 2 and lie back to back, so they are copied out instead of
            // being read in place, where a CategoryRec might be misaligned.
            std::memcpy(&rec, index.data() + 2 + k * kFormatCategoryRecordBytes, sizeof rec);
            const std::string name = FieldText(rec.Name), idx = FieldText(rec.IndexFile), rcp = FieldText(rec.DataFile);
            expectedFiles.push_back(idx);
            expectedFiles.push_back(rcp);
            // Earlier was written straight into the export and has no original in the data
            // directory; only the presence of its two files is checked.
            if (name == "Earlier") continue;
            ASSERT_EQ(ReadFile(ExportPath(idx)), ReadFile(DataPath(stems.at(name) + ".idx"))) << n << " " << idx;
            ASSERT_EQ(ReadFile(ExportPath(rcp)), ReadFile(DataPath(stems.at(name) + ".rcp"))) << n << " " << rcp;
        }
        std::sort(expectedFiles.begin(), expectedFiles.end());
        // An exact match catches both sides: a record whose copy is missing, and a partial copy
        // that no record names.
        EXPECT_EQ(FilesIn(ExportDir()), expectedFiles) << GetParam().what << " at " << n;

        ASSERT_FALSE(messages.empty()) << n;
        const bool reportedSaved = messages.back().Text == "Categories have been Saved";
        // Four is Earlier plus the three seeded categories. After an error a smaller count is
        // fine, as long as the records that are there are whole.
        if (reportedSaved) {
            EXPECT_EQ(count, 4) << "success reported with records missing, fault at " << n;
        } else {
            EXPECT_EQ(messages.back().Caption, "Error") << n;
        }
        EXPECT_TRUE(!completed || reportedSaved) << n;
    }
    EXPECT_TRUE(completed);
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Apple", "Mango", "Pear"}));
}

TEST_P(InterruptedSaveTest, RecipeExportRecordsAlwaysPointIntoItsDataFile) {
    Seed({{"Soups", {kStew}}});
    Start();
    bool completed = false;
    for (long n = 1; !completed && n < 1000; ++n) {
        std::filesystem::remove_all(ExportDir());
        std::filesystem::create_directory(ExportDir());
        WriteRecipeExport(ExportDir(), {kBroth});
        long operations = 0;
        auto messages = RunWithFault(
            n, CM_SAVE_RECIPE,
            [&](TDialog& d) {
                TestScript::Type(d, IDC_PATH_FIELD, ExportDir().c_str());
                TestScript::Click(d, IDOK);
            },
            "LOADSAVERCP_D", &operations);
        completed = operations < n;

        const Bytes index = ReadFile(ExportPath("recipe.idx"));
        const Bytes data = ReadFile(ExportPath("recipe.rcp"));
        const std::uint16_t count = CountOf(index);
        ASSERT_EQ(index.size(), 2 + count * kFormatRecipeRecordBytes) << GetParam().what << " at " << n;
        // The recipe that was already in the export must survive every failure.
        ASSERT_GE(count, 1) << n;
        for (std::uint16_t k = 0; k < count; ++k) {
            RecipeRec rec;
            std::memcpy(&rec, index.data() + 2 + k * kFormatRecipeRecordBytes, sizeof rec);
            // The limit is "at most", so text left behind the last record by a failed save is
            // tolerated. Widening the offset first keeps the sum from wrapping where size_t is 64
            // bits.
            EXPECT_LE(std::size_t{rec.TextOffset} + rec.IngredientsLen + rec.DirectionsLen, data.size()) << n;
        }
        // When the new record is counted, its text must be complete: 15 bytes of ingredients
        // followed directly by 15 bytes of directions.
        if (count == 2) {
            RecipeRec rec;
            std::memcpy(&rec, index.data() + 2 + kFormatRecipeRecordBytes, sizeof rec);
            EXPECT_EQ(Bytes(data.begin() + rec.TextOffset, data.begin() + rec.TextOffset + rec.IngredientsLen +
                                                               rec.DirectionsLen),
                      BytesOf(kStew.Ingredients + kStew.Directions))
                << n;
        }
        EXPECT_EQ(FilesIn(ExportDir()), (std::vector<std::string>{"recipe.idx", "recipe.rcp"})) << n;
        ASSERT_FALSE(messages.empty()) << n;
        const bool reportedSaved = messages.back().Text == "Recipe has been Saved";
        // Stricter than the category test: success must be reported exactly when the second record
        // is there, so an error after a completed append fails too.
        EXPECT_EQ(reportedSaved, count == 2) << GetParam().what << " at " << n;
        EXPECT_TRUE(!completed || reportedSaved) << n;
    }
    EXPECT_TRUE(completed);
}

INSTANTIATE_TEST_SUITE_P(Faults, InterruptedSaveTest,
                         ::testing::Values(FaultCase{"one failed operation", FaultMode::FailOnce},
                                           FaultCase{"disk full", FaultMode::DiskFull}),
                         [](const auto& info) {
                             // The suffix comes from the mode because the descriptive text
                             // contains spaces, which GoogleTest does not accept in test names.
                             return std::string(info.param.mode == FaultMode::FailOnce ? "FailOnce" : "DiskFull");
                         });

}  // namespace
