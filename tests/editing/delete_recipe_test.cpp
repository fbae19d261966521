// SPDX-License-Identifier: MIT
// Delete Recipe: confirmation, the selection afterwards, the controls, and the files on disk.
#include "tests/editing/view_delete_copy_support.h"

namespace {

namespace vdc = view_delete_copy;

// Deletes recipes from one seeded category of three and checks the selection, the controls and the
// files. Set-up already starts the window, so a test just chooses a recipe, queues the answer to
// the question and issues the command. The disk is read while the window is still open, which
// shows that a deletion is written at once. The failure test makes file operations fail and
// expects list, store and files to be as before.
const SeedCategory kCakes{"Cakes",
                          {{"Apple Pie", "3 apples\r\n", "Bake."},
                           {"Banana Bread", "2 bananas\r\n", "Mash and bake."},
                           {"Cherry Tart", "cherries", "Fill the tart."}}};

class DeleteRecipeTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Seed({kCakes});
        Start();
    }
    // Calls the handler after moving the highlight, so that the store's current recipe is the one
    // the command will delete.
    void Choose(int position) {
        Win().RecipeListBox->SetSelIndex(position);
        Win().RecipeSelChange();
    }
    void ExpectQuestion(const std::string& title, int answer) {
        script.ExpectMessage("Deleting Recipe " + title + " will remove it from this category. Do you wish to continue?",
                             "Warning", MB_ICONQUESTION, answer);
    }
    // Both file names are taken from the store's current category, so these helpers need one to be
    // current.
    std::string IndexFile() const { return FieldText(Store().CurrentCategory->Rec.IndexFile); }
    std::string DataFile() const { return FieldText(Store().CurrentCategory->Rec.DataFile); }
};

struct DeleteCase {
    int position;
    std::vector<std::string> left;
    int selected;
};

// Gives GoogleTest a short text for the case: the position alone.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.position; }

class DeleteSelectionTest : public DeleteRecipeTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteSelectionTest, SelectsTheEntryThatTookItsPlaceAndIsOnDisk) {
    const DeleteCase& c = GetParam();
    Choose(c.position);
    ExpectQuestion(kCakes.Recipes[static_cast<std::size_t>(c.position)].Title, IDYES);
    Command(IDC_DELETE_RECIPE);

    EXPECT_EQ(RecipeEntries(), c.left);
    EXPECT_EQ(RecipeTitles(), c.left);
    EXPECT_EQ(Win().RecipeListBox->GetSelIndex(), c.selected);
    // The current recipe is looked up by the selected position, so that highlight and store cannot
    // drift apart unnoticed.
    EXPECT_EQ(FieldText(Store().CurrentRecipe->Rec.Title), c.left[static_cast<std::size_t>(c.selected)]);
    EXPECT_TRUE(ControlEnabled(IDC_DELETE_RECIPE));
    // On disk before any write-back: the index, its texts and the count in category.idx.
    const std::vector<RecipeRec> disk = vdc::RecipesOnDisk(DataDir(), IndexFile());
    EXPECT_EQ(vdc::TitlesOf(disk), c.left);
    std::size_t total = 0;
    for (std::size_t i = 0; i < disk.size(); ++i) {
        // Finds the seeded recipe by its title, as positions have shifted after the deletion. The
        // assertion below stops the test before a null pointer could be used.
        const SeedRecipe* seed = nullptr;
        for (const SeedRecipe& r : kCakes.Recipes)
            if (r.Title == c.left[i]) seed = &r;
        ASSERT_NE(seed, nullptr);
        EXPECT_EQ(vdc::BlockAt(DataDir(), DataFile(), disk[i]), seed->Ingredients + seed->Directions);
        total += seed->Ingredients.size() + seed->Directions.size();
    }
    // The size must be exactly the sum of the remaining texts, so the deleted text leaves no gap.
    // Without "Apple Pie" that is 11 + 14 + 8 + 14 = 47 bytes.
    EXPECT_EQ(ReadFile(DataPath(DataFile())).size(), total);
    EXPECT_EQ(vdc::CategoriesOnDisk(DataDir()).at(0).Count, 2);
}

// Position 2 is the last entry, so after its removal the selection falls back to 1. In the other
// cases the next recipe moves up and the index stays the same.
INSTANTIATE_TEST_SUITE_P(Delete, DeleteSelectionTest,
                         ::testing::Values(DeleteCase{0, {"Banana Bread", "Cherry Tart"}, 0},
                                           DeleteCase{1, {"Apple Pie", "Cherry Tart"}, 1},
                                           DeleteCase{2, {"Apple Pie", "Banana Bread"}, 1}),
                         [](const auto& info) { return "position_" + std::to_string(info.param.position); });

TEST_F(DeleteRecipeTest, AnswerNoChangesNothing) {
    Choose(1);
    const std::vector<char> data = ReadFile(DataPath(DataFile()));
    ExpectQuestion("Banana Bread", IDNO);
    Command(CM_DELETE_RECIPE);
    EXPECT_EQ(RecipeEntries().size(), 3u);
    EXPECT_EQ(FieldText(Store().CurrentRecipe->Rec.Title), "Banana Bread");
    EXPECT_EQ(ReadFile(DataPath(DataFile())), data);
}

TEST_F(DeleteRecipeTest, FailedDeletionIsReportedAndChangesNothing) {
    Choose(1);
    // Both files are read before the faults are switched on, as the reference for the comparison
    // at the end.
    const std::vector<char> data = ReadFile(DataPath(DataFile()));
    const std::vector<char> index = ReadFile(DataPath(IndexFile()));
    ExpectQuestion("Banana Bread", IDYES);
    script.ExpectMessage("Unable to delete the recipe", "Error", MB_ICONSTOP);
    // Failures begin with the first counted operation and go on from there. The plan is set just
    // before the command and cleared right after it, so that the test's own reads are not
    // affected.
    SetFaultPlan({FaultMode::FailFromThenOn, 1});
    Command(IDC_DELETE_RECIPE);
    ClearFaultPlan();
    EXPECT_EQ(RecipeEntries(), RecipeTitles());
    EXPECT_EQ(RecipeEntries().size(), 3u);
    EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 3);
    EXPECT_EQ(Win().RecipeListBox->GetSelIndex(), 1);
    EXPECT_EQ(FieldText(Store().CurrentRecipe->Rec.Title), "Banana Bread");
    EXPECT_EQ(ReadFile(DataPath(DataFile())), data);
    EXPECT_EQ(ReadFile(DataPath(IndexFile())), index);
}

TEST_F(DeleteRecipeTest, DeletingTheLastRecipeLeavesOnlyAddRecipe) {
    // No recipe is chosen between the rounds: the first one is selected at the start, and after
    // each deletion the next moves into position 0, so the titles come up in list order.
    for (const char* title : {"Apple Pie", "Banana Bread", "Cherry Tart"}) {
        ExpectQuestion(title, IDYES);
        Command(IDC_DELETE_RECIPE);
    }
    EXPECT_TRUE(RecipeEntries().empty());
    // With the list empty there is nothing left to select, so the pointer must be null and not
    // refer to the deleted recipe.
    EXPECT_EQ(Store().CurrentRecipe, nullptr);
    EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 0);
    EXPECT_TRUE(ControlEnabled(IDC_ADD_RECIPE));
    for (int id : {IDC_RECIPE_LIST, IDC_VIEW_RECIPE, IDC_DELETE_RECIPE, IDC_EDIT_RECIPE, IDC_COPY_RECIPE,
                   IDC_PRINT_RECIPE})
        EXPECT_FALSE(ControlEnabled(id)) << id;
    EXPECT_FALSE(MenuEnabled(CM_DELETE_RECIPE));
    EXPECT_TRUE(ReadFile(DataPath(IndexFile())).empty());
    EXPECT_TRUE(ReadFile(DataPath(DataFile())).empty());
    EXPECT_EQ(vdc::CategoriesOnDisk(DataDir()).at(0).Count, 0);
}

}  // namespace
