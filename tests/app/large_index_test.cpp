// SPDX-License-Identifier: MIT
// A recipe index of more records than RecipeCount can count (another program's, or a damaged one):
// the category is not opened, the user is told, and the files stay as they are through Exit.
#include <filesystem>
#include <fstream>

#include "tests/store/store_bytes.h"
#include "tests/support/main_window_fixture.h"

namespace {

class LargeIndexTest : public MainWindowTest {};

TEST_F(LargeIndexTest, AnIndexOfMoreThan65535RecipesIsLeftUnopenedAndUntouched) {
    Seed({{"Huge", {{"Only", "a", "b"}}}, {"Small", {{"Soup", "leek", "boil"}}}});
    const std::string index = DataPath("Huge.idx");
    ASSERT_TRUE(FileExists(index));
    std::vector<RecordSpec> records(65536, RecordSpec{"Same title", 0, 1, 1});
    const Bytes bytes = RecipeIndexBytes(records);
    {
        std::ofstream out(index, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    script.ExpectMessage("The Recipe Index File holds more than 65535 recipes. The category is left on disk as it is.",
                         "Error", MB_ICONSTOP);
    Start();
    script.VerifyDone();
    EXPECT_EQ(RecipeEntries(), std::vector<std::string>{});
    EXPECT_EQ(Store().RecipeList, nullptr);
    // Nothing may add to, count or read the recipes of a list that was not read.
    EXPECT_FALSE(ControlEnabled(IDC_ADD_RECIPE));
    EXPECT_FALSE(ControlEnabled(IDC_VIEW_RECIPE));
    EXPECT_FALSE(MenuEnabled(CM_ADD_RECIPE));

    // Another category opens as ever.
    Win().CategoryListBox->SetSelIndex(1);
    Win().CategorySelChange();
    EXPECT_EQ(RecipeEntries(), std::vector<std::string>{"Soup"});
    Exit();
    const std::vector<char> after = ReadFile(index);
    EXPECT_TRUE(after.size() == bytes.size() && std::equal(after.begin(), after.end(), bytes.begin()));
}

}  // namespace
