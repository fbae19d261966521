// SPDX-License-Identifier: MIT
// Copy Recipe: the dialog, where the copy goes, the controls, and the files on disk.
#include <filesystem>

#include "platform/listbox.h"
#include "tests/editing/view_delete_copy_support.h"

namespace {

namespace vdc = view_delete_copy;

// Copies a recipe between seeded categories through the main window and checks that it reaches the
// one picked in the dialog. A test seeds, starts, makes the source category current and queues the
// pick, and then issues the command, which moves the selection to the destination. Results are
// read twice: from the window and store, and straight from the files through the helpers in `vdc`,
// so that a copy held only in memory would not pass. Two parameterized suites cover categories
// with alike names and missing data files.
const SeedRecipe kLeekSoup{"Leek Soup", "2 leeks\r\n1 l water\r\n", "Simmer for an hour."};

class CopyRecipeTest : public MainWindowTest {
protected:
    // Calls the selection handler after setting the index, so that the store's current category
    // changes along with the highlight.
    void SelectCategoryAt(int position) {
        Win().CategoryListBox->SetSelIndex(position);
        Win().CategorySelChange();
    }
    // Picks entry `entry` of the destination list and presses OK.
    void ExpectPick(int entry) {
        // `entry` counts along the dialog's list, which leaves out the source category, so it can
        // differ from the store position. With the source at 1 of three, entry 1 is the category
        // at position 2.
        script.ExpectDialog("COPYRECIPE_D", [entry](TDialog& d) {
            d.GetListBox(IDC_COPY_TO_LIST)->SetSelIndex(entry);
            TestScript::Click(d, IDOK);
        });
    }
    // Static, so that dialog handlers that capture nothing can call it.
    static std::vector<std::string> EntriesOf(TDialog& d) { return Entries(*d.GetListBox(IDC_COPY_TO_LIST)); }
    // Finds the index file through the catalog on disk, not through the store. A position beyond
    // the catalog makes at() throw, which fails the test.
    std::vector<std::string> TitlesOnDiskAt(int position) {
        return vdc::TitlesOf(vdc::RecipesOnDisk(DataDir(), vdc::CategoriesOnDisk(DataDir()).at(position).IndexFile));
    }
};

TEST_F(CopyRecipeTest, DialogListsEveryOtherCategoryInOrder) {
    Seed({{"Breads", {}}, {"Cakes", {{"Apple Pie", "3 apples", "Bake."}}}, {"Soups", {}}});
    Start();
    // The source stands in the middle, so the list has to skip it and still offer the entries on
    // both sides.
    SelectCategoryAt(1);
    const std::vector<char> categories = ReadFile(DataPath("category.idx"));
    script.ExpectDialog("COPYRECIPE_D", [](TDialog& d) {
        EXPECT_EQ(vdc::TextOf(d, IDC_COPY_FROM_CATEGORY), "Cakes");
        EXPECT_EQ(vdc::TextOf(d, IDC_COPY_TITLE), "Apple Pie");
        EXPECT_EQ(EntriesOf(d), (std::vector<std::string>{"Breads", "Soups"}));
        // The first entry is chosen in advance, so OK has a destination even if the user picks
        // nothing.
        EXPECT_EQ(d.GetListBox(IDC_COPY_TO_LIST)->GetSelIndex(), 0);
        TestScript::Click(d, IDCANCEL);
    });
    Command(IDC_COPY_RECIPE);
    EXPECT_EQ(FieldText(Store().CurrentCategory->Rec.Name), "Cakes");
    EXPECT_EQ(ReadFile(DataPath("category.idx")), categories);
}

TEST_F(CopyRecipeTest, CopyIntoAnEmptyCategoryEnablesTheRecipeControls) {
    Seed({{"Soups", {kLeekSoup}}, {"Stews", {}}});
    Start();
    // Entry 0 is "Stews", which stands at position 1 in the store, because "Soups" is the source.
    ExpectPick(0);
    Command(CM_COPY_RECIPE);

    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), 1);
    EXPECT_EQ(FieldText(Store().CurrentCategory->Rec.Name), "Stews");
    EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 1);
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Leek Soup"}));
    EXPECT_EQ(Win().RecipeListBox->GetSelIndex(), 0);
    ASSERT_NE(Store().CurrentRecipe, nullptr);
    const SeedRecipe copied = StoredRecipe(*Store().CurrentRecipe);
    EXPECT_EQ(copied.Ingredients + copied.Directions, kLeekSoup.Ingredients + kLeekSoup.Directions);
    // These were disabled for a category without recipes; the first recipe in it must turn them
    // on.
    for (int id : {IDC_RECIPE_LIST, IDC_VIEW_RECIPE, IDC_DELETE_RECIPE, IDC_EDIT_RECIPE, IDC_COPY_RECIPE,
                   IDC_PRINT_RECIPE})
        EXPECT_TRUE(ControlEnabled(id)) << id;
    // On disk at once: the destination's index and count, the source as it was.
    const std::vector<vdc::DiskCategory> disk = vdc::CategoriesOnDisk(DataDir());
    EXPECT_EQ(disk.at(0).Count, 1);
    EXPECT_EQ(disk.at(1).Count, 1);
    EXPECT_EQ(TitlesOnDiskAt(0), (std::vector<std::string>{"Leek Soup"}));
    const std::vector<RecipeRec> copy = vdc::RecipesOnDisk(DataDir(), disk.at(1).IndexFile);
    ASSERT_EQ(copy.size(), 1u);
    // The copied record has to point at the text in the destination's own data file, so the block
    // is read from there.
    EXPECT_EQ(vdc::BlockAt(DataDir(), disk.at(1).DataFile, copy[0]), kLeekSoup.Ingredients + kLeekSoup.Directions);
}

struct AlikeCase {
    const char* name;
    std::vector<SeedCategory> store;
    int current;      // category position the copy starts from
    int entry;        // entry picked in the dialog
    int destination;  // category position that must receive the copy
};

// Lets GoogleTest print the case by name in a failure rather than as raw bytes.
void PrintTo(const AlikeCase& c, std::ostream* os) { *os << c.name; }

class CopyToAlikeNamesTest : public CopyRecipeTest, public ::testing::WithParamInterface<AlikeCase> {};

TEST_P(CopyToAlikeNamesTest, CopyGoesWhereTheUserPicked) {
    const AlikeCase& c = GetParam();
    Seed(c.store);
    Start();
    SelectCategoryAt(c.current);
    ExpectPick(c.entry);
    Command(IDC_COPY_RECIPE);
    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), c.destination);
    // Nodes are compared, not names, since the names here differ only in case.
    EXPECT_EQ(Store().CurrentCategory, GetCategory(c.destination));
    const std::vector<vdc::DiskCategory> disk = vdc::CategoriesOnDisk(DataDir());
    for (int i = 0; i < static_cast<int>(disk.size()); ++i) {
        // The source keeps its recipe and the destination gains one. For a copy from 1 to 2 the
        // expected counts are 0, 1 and 1, so a copy that went to the wrong twin shows up twice.
        const int expected = (i == c.current || i == c.destination) ? 1 : 0;
        EXPECT_EQ(disk[static_cast<std::size_t>(i)].Count, expected) << "category " << i;
        EXPECT_EQ(TitlesOnDiskAt(i).size(), static_cast<std::size_t>(expected)) << "category " << i;
    }
}

// In the three-way cases the source is at 1 and the dialog offers positions 0 and 2, so entry 0
// leads to 0 and entry 1 to 2. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Copy, CopyToAlikeNamesTest,
    ::testing::Values(
        // A search by name from the top would find the source itself.
        AlikeCase{"other_of_two_alike", {{"Soups", {kLeekSoup}}, {"soups", {}}}, 0, 0, 1},
        AlikeCase{"last_of_three_alike", {{"soups", {}}, {"Soups", {kLeekSoup}}, {"SOUPS", {}}}, 1, 1, 2},
        AlikeCase{"first_of_three_alike", {{"soups", {}}, {"Soups", {kLeekSoup}}, {"SOUPS", {}}}, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyRecipeTest, WithNoOtherCategoryNoDialogOpens) {
    Seed({{"Soups", {kLeekSoup}}});
    Start();
    script.ExpectMessage("There is no other category to copy the recipe to", "Information", MB_ICONINFORMATION);
    Command(IDC_COPY_RECIPE);
    // The message has to come instead of the dialog, not after it.
    EXPECT_TRUE(script.Dialogs().empty());
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Leek Soup"}));
}

struct MissingFileCase {
    const char* name;
    int missing;        // category position whose data file is gone
    int currentAfter;   // category position current afterwards
};

void PrintTo(const MissingFileCase& c, std::ostream* os) { *os << c.name; }

class CopyMissingDataFileTest : public CopyRecipeTest, public ::testing::WithParamInterface<MissingFileCase> {};

TEST_P(CopyMissingDataFileTest, IsReportedAndNothingIsCopied) {
    const MissingFileCase& c = GetParam();
    Seed({{"Soups", {kLeekSoup}}, {"Stews", {}}});
    Start();
    // The file is removed after the start, so the command itself is the first to run into its
    // absence.
    std::filesystem::remove(DataPath(FieldText(GetCategory(c.missing)->Rec.DataFile)));
    ExpectPick(0);
    script.ExpectMessage("Unable to open data file", "Error", MB_ICONSTOP);
    Command(IDC_COPY_RECIPE);
    // With the source file missing the selection stays at 0. With the destination file missing the
    // window has already moved on to position 1 when the failure is reported.
    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), c.currentAfter);
    EXPECT_EQ(Store().CurrentCategory, GetCategory(c.currentAfter));
    EXPECT_EQ(GetCategory(1)->Rec.RecipeCount, 0);
    EXPECT_EQ(vdc::CategoriesOnDisk(DataDir()).at(1).Count, 0);
    EXPECT_TRUE(TitlesOnDiskAt(1).empty());
    // "Soups" still shows its one recipe, and "Stews" shows none.
    EXPECT_EQ(RecipeEntries().size(), c.currentAfter == 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Copy, CopyMissingDataFileTest,
                         ::testing::Values(MissingFileCase{"source", 0, 0}, MissingFileCase{"destination", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
