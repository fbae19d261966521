// SPDX-License-Identifier: MIT
// Where an export is written and found, by how its directory is typed.
#include "tests/transfer/export_builder.h"

namespace {

struct TypedCase {
    const char* typed;     // as the user types it
    const char* where;     // directory it names: "medium", or relative to the data directory
    const char* index;     // the exported category index written there
    const char* otherForm; // the same directory typed the other way
};

class TypedPathTest : public TransferTest, public ::testing::WithParamInterface<TypedCase> {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        // The medium is a directory inside the media directory: files saved to the floppy drive
        // are expected in media/floppy, not in media itself.
        std::filesystem::create_directories(StartDir() + "/media/floppy");
        SetRemovableMediaDirForTesting(QString::fromStdString(StartDir() + "/media"));
        std::filesystem::create_directories(DataPath("dir"));
    }
    // The word "medium" is a marker for the floppy directory; anything else is taken relative to
    // the data directory.
    std::string Directory(const TypedCase& c) const {
        return std::string(c.where) == "medium" ? StartDir() + "/media/floppy" : DataPath(c.where);
    }
};

TEST_P(TypedPathTest, CategoryExportIsNamedAndFoundByTheTypedForm) {
    const TypedCase& c = GetParam();
    Seed({{"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    SaveCategories(c.typed, {0});
    const std::string dir = Directory(c);
    std::vector<std::string> expected = {c.index, "Soups.idx", "Soups.rcp"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(dir), expected) << c.typed;

    // Typed either way, the load finds the export: under the name the typed form gives, else the other.
    for (const char* typed : {c.typed, c.otherForm}) {
        std::vector<std::string> listed;
        ExpectLoadCategorySource(typed);
        ExpectLoadCategoryList({0}, false, &listed);
        Command(CM_LOAD_CATEGORY);
        EXPECT_EQ(listed, (std::vector<std::string>{"Soups"})) << typed;
    }
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Soups", "Soups", "Soups"}));
    EXPECT_EQ(FilesIn(dir), expected) << "a load writes nothing into the export";
}

TEST_P(TypedPathTest, RecipeExportLiesInTheDirectoryEitherWay) {
    const TypedCase& c = GetParam();
    Seed({{"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    SaveRecipe(c.typed, 0);
    // The second save uses the other spelling and must reach the same two files, adding a record
    // to them and not starting anew.
    SaveRecipe(c.otherForm, 0);
    const std::string dir = Directory(c);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"recipe.idx", "recipe.rcp"})) << c.typed;
    // Each saved recipe takes 14 bytes of data, 7 for "bones\r\n" and 7 for "Simmer.", so the
    // second record starts at offset 14. The count in front of the records is 2.
    EXPECT_EQ(ReadFile(dir + "/recipe.idx"),
              RecipeExportIndexBytes({{"Broth", 0, 7, 7}, {"Broth", 14, 7, 7}}));
    // Position 1 is the record added by the second save, so this also proves that its offset leads
    // to a readable recipe.
    LoadRecipes(c.otherForm, {1});
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Broth", "Broth"})) << c.otherForm;
}

// Slash and backslash both count as a closing separator, and the drive letter is accepted in
// either case. The tests are named Form0 to Form5 by row, because the paths contain characters
// that a test name may not have.
INSTANTIATE_TEST_SUITE_P(Forms, TypedPathTest,
                         ::testing::Values(TypedCase{"A:\\", "medium", "category.idx", "A:"},
                                           TypedCase{"A:", "medium", "catgeory.idx", "A:\\"},
                                           TypedCase{"a:/", "medium", "category.idx", "a:"},
                                           TypedCase{"dir", "dir", "catgeory.idx", "dir/"},
                                           TypedCase{"dir/", "dir", "category.idx", "dir"},
                                           TypedCase{"dir\\", "dir", "category.idx", "dir"}),
                         [](const auto& info) { return "Form" + std::to_string(info.index); });

// A directory that holds both exported indexes (saves typed both ways) offers the one the typed
// form names, not the other.
TEST_F(TransferTest, WithBothExportIndexesTheTypedFormChoosesWhichIsLoaded) {
    WriteCategoryExport(ExportDir(), {{"Soups", "SOUPS", {}}}, "category.idx");
    WriteCategoryExport(ExportDir(), {{"Cakes", "CAKES", {}}}, "catgeory.idx");
    Start();
    for (const auto& [typed, offered] : {std::pair{ExportDir() + "/", "Soups"}, std::pair{ExportDir(), "Cakes"}}) {
        std::vector<std::string> listed;
        ExpectLoadCategorySource(typed);
        ExpectLoadCategoryList({}, false, &listed);
        Command(CM_LOAD_CATEGORY);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(listed, std::vector<std::string>{offered}) << typed;
    }
}

TEST_F(TransferTest, OnlyTheFirst119CharactersOfAPathAreTaken) {
    // 119 characters name the directory; the 120th, a separator, is cut off with the rest.
    const std::string dir = StartDir() + "/" + std::string(118 - StartDir().size(), 'd');
    // The length adds up whatever the start directory is, as long as it has at most 118
    // characters: with 30 it is 30 + 1 for the slash + 88 letters = 119.
    ASSERT_EQ(dir.size(), 119u);
    std::filesystem::create_directory(dir);
    Seed({{"Soups", {}}});
    Start();
    // The typed text has 120 characters. Once the closing slash is cut off, the path counts as
    // typed without a separator, which is why catgeory.idx is the index expected.
    SaveCategories(dir + "/", {0});
    EXPECT_TRUE(FileExists(dir + "/catgeory.idx"));
    EXPECT_FALSE(FileExists(dir + "/category.idx"));
}

TEST_F(TransferTest, WithoutMediumTheFloppyDriveCannotBeWritten) {
    // This directory is never created, so the drive has no medium to lead to.
    SetRemovableMediaDirForTesting(QString::fromStdString(StartDir() + "/no-media-here"));
    Seed({{"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    // SaveCategories would queue the success message, so the dialog is queued on its own and
    // followed by the error.
    ExpectSaveCategoryDialog("A:\\", {0});
    script.ExpectMessage("Unable to Create Category Index", "Error", MB_ICONSTOP);
    Command(CM_SAVE_CATEGORY);
    // The recipe save uses the spelling without a separator, so both forms of the drive are tried
    // without a medium.
    ExpectPathDialog("A:");
    script.ExpectMessage("Unable to create data file", "Error", MB_ICONSTOP);
    Command(CM_SAVE_RECIPE);
}

}  // namespace
