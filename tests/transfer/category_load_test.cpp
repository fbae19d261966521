// SPDX-License-Identifier: MIT
// Load Category: what enters the store, the lists and the controls.
#include "tests/transfer/export_builder.h"

namespace {

// Runs the two load commands against export directories built on the spot and checks list boxes,
// controls, in-memory store and files on disk together. A test seeds the data directory where it
// needs one, writes an export, starts the program and answers the scripted dialogs. Seeding comes
// before Start, because the program reads its store at startup, and dialog answers are queued
// before the command that opens the dialogs. Restart or Exit then shows whether the result also
// holds on disk, not just in memory.
const SeedRecipe kBroth{"Broth", "bones\r\n", "Simmer."};
const SeedRecipe kStew{"Stew", "beef\r\ncarrots\r\n", "Stew it slowly."};
// These need a category but no recipe, so they are kept apart from the recipe controls, which stay
// disabled while the category is empty.
const int kCategoryControls[] = {IDC_CATEGORY_LIST, IDC_DELETE_CATEGORY, IDC_EDIT_CATEGORY, IDC_ADD_RECIPE};
const int kRecipeControls[] = {IDC_RECIPE_LIST, IDC_VIEW_RECIPE, IDC_DELETE_RECIPE,
                               IDC_EDIT_RECIPE, IDC_COPY_RECIPE, IDC_PRINT_RECIPE};

TEST_F(TransferTest, LoadIntoEmptyProgramEnablesControlsAndMakesTheCategoryCurrent) {
    WriteCategoryExport(ExportDir(), {{"Soups", "SOUPS", {kBroth, kStew}}});
    Start();
    // Guards the checks below: if the list were enabled from the start, finding it enabled after
    // the load would prove nothing.
    ASSERT_FALSE(ControlEnabled(IDC_CATEGORY_LIST));
    LoadCategories(ExportDir(), {0});

    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Soups"}));
    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), 0);
    ASSERT_NE(Store().CurrentCategory, nullptr);
    EXPECT_EQ(FieldText(Store().CurrentCategory->Rec.Name), "Soups");
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Broth", "Stew"}));
    for (int id : kCategoryControls) EXPECT_TRUE(ControlEnabled(id)) << id;
    for (int id : kRecipeControls) EXPECT_TRUE(ControlEnabled(id)) << id;
    EXPECT_TRUE(MenuEnabled(CM_SAVE_RECIPE));

    // The files are copies under names of the data directory, and the store on disk holds them now.
    EXPECT_EQ(ReadFile(DataPath("Soups.rcp")), ReadFile(ExportPath("SOUPS.rcp")));
    // The new stem comes from the category's name, Soups, and not from the export's stem, SOUPS.
    // The index can be compared byte for byte because the exported records, Broth then Stew, are
    // already in title order.
    EXPECT_EQ(ReadFile(DataPath("Soups.idx")), ReadFile(ExportPath("SOUPS.idx")));
    EXPECT_EQ(ReadFile(DataPath("category.idx")), CategoryIndexBytes({{"Soups", "Soups.idx", "Soups.rcp", 2}}));
    // Reads the store anew from disk. Broth's block takes 7 + 7 = 14 bytes, so Stew's ingredients
    // start at 14 and its directions at 14 + 15 = 29; a wrong offset or length would give other
    // text here.
    Restart();
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Soups"}));
    EXPECT_EQ(StoredRecipe(*GetRecipe(1)).Directions, kStew.Directions);
}

TEST_F(TransferTest, LastImportedIsCurrentWhereverItSorts) {
    Seed({{"Breads", {kBroth}}});
    // The names are deliberately out of order: the load dialog shows them as the index file holds
    // them, while the program's own list sorts them.
    WriteCategoryExport(ExportDir(), {{"Zebra Cakes", "ZEBRA", {}}, {"Mango", "MANGO", {kStew}}, {"Apple", "APPLE", {}}});
    Start();
    std::vector<std::string> listed;
    ExpectLoadCategorySource(ExportDir());
    // Picks Zebra Cakes, then Mango. Mango is the last one loaded but sorts between Breads and
    // Zebra Cakes, so the selection has to end at 1, neither the first nor the last entry. Apple
    // is listed but not chosen, so it must not appear.
    ExpectLoadCategoryList({0, 1}, false, &listed);
    Command(CM_LOAD_CATEGORY);

    EXPECT_EQ(listed, (std::vector<std::string>{"Zebra Cakes", "Mango", "Apple"}));
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Breads", "Mango", "Zebra Cakes"}));
    EXPECT_EQ(CategoryNames(), CategoryEntries());
    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), 1);
    EXPECT_EQ(FieldText(Store().CurrentCategory->Rec.Name), "Mango");
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Stew"}));
    EXPECT_EQ(Store().CategoryCount, 3);
}

TEST_F(TransferTest, NamesAlreadyPresentBecomeFurtherCategoriesWithTheirOwnFiles) {
    Seed({{"Soups", {kBroth}}});
    WriteCategoryExport(ExportDir(), {{"Soups", "SOUPS", {kStew}}});
    Start();
    LoadCategories(ExportDir(), {0});
    // The second load meets both the seeded Soups and the copy from the first load, so it has to
    // go on from Soups0 to Soups1.
    LoadCategories(ExportDir(), {0});

    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Soups", "Soups", "Soups"}));
    std::vector<std::string> files;
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next)
        files.push_back(FieldText(n->Rec.IndexFile) + " " + FieldText(n->Rec.DataFile));
    // Sorting keeps the check independent of the order in which three categories of equal name
    // stand in the linked list.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Soups.idx Soups.rcp", "Soups0.idx Soups0.rcp", "Soups1.idx Soups1.rcp"}));
    // The newest copy holds Stew while the seeded file still holds Broth, so no load has written
    // over an earlier category's texts.
    EXPECT_EQ(ReadFile(DataPath("Soups1.rcp")), BytesOf(kStew.Ingredients + kStew.Directions));
    EXPECT_EQ(ReadFile(DataPath("Soups.rcp")), BytesOf(kBroth.Ingredients + kBroth.Directions));
}

TEST_F(TransferTest, LoadWithNothingChosenChangesNothing) {
    Seed({{"Breads", {kBroth}}, {"Soups", {kStew}}});
    WriteCategoryExport(ExportDir(), {{"Cakes", "CAKES", {kStew}}});
    Start();
    // Soups is at position 1, so a load that wrongly reset the selection to the first entry would
    // be noticed.
    SelectCategoryNamed("Soups");
    // Taken after Start, so that only changes made by the load itself count.
    const Bytes before = ReadFile(DataPath("category.idx"));
    const std::vector<std::string> files = FilesIn(DataDir());
    LoadCategories(ExportDir(), {});
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Breads", "Soups"}));
    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), 1);
    EXPECT_EQ(FieldText(Store().CurrentCategory->Rec.Name), "Soups");
    EXPECT_EQ(ReadFile(DataPath("category.idx")), before);
    // Catches stray copies in the data directory that no index record mentions.
    EXPECT_EQ(FilesIn(DataDir()), files);
}

TEST_F(TransferTest, LoadCategoryMessagesForMissingExports) {
    Start();
    ExpectLoadCategorySource(ExportDir());
    script.ExpectMessage("Specified Directory does not contain any categories to load", "Error", MB_ICONSTOP);
    Command(CM_LOAD_CATEGORY);
    // Expectations are queued in order of appearance: the dialog opens first, and its OK click
    // raises the message while it is still up. The dialog survives that, so the handler has to
    // cancel it for the command to end.
    script.ExpectDialog("LOADCATSRC_D", [&](TDialog& d) {
        TestScript::Type(d, IDC_LOADCAT_SOURCE, "");
        TestScript::Click(d, IDOK);
        EXPECT_TRUE(d.IsRunning());
        TestScript::Click(d, IDCANCEL);
    });
    script.ExpectMessage("A Load From source must be specified", "Error", MB_ICONSTOP);
    Command(CM_LOAD_CATEGORY);
    EXPECT_TRUE(CategoryEntries().empty());
}

// A load that cannot bring in one of the chosen categories brings in none: the message says which
// one failed and why, and nothing of the others stays behind.
TEST_F(TransferTest, LoadStoppedByAMissingFileNamesItAndTakesBackWhatCameBefore) {
    Seed({{"Soups", {kBroth}}});
    Start();
    const std::vector<char> indexBefore = ReadFile(DataPath("category.idx"));
    WriteCategoryExport(ExportDir(), {{"Apple", "APPLE", {kBroth}}, {"Broken", "BROKEN", {kStew}}, {"Cakes", "CAKES", {}}});
    // Removed after the export was written, so the index still lists Broken and BROKEN.idx is
    // there; just the data file is missing. Apple comes before it and would load without trouble,
    // Cakes comes after it.
    std::filesystem::remove(ExportPath("BROKEN.rcp"));
    ExpectLoadCategorySource(ExportDir());
    ExpectLoadCategoryList({}, true);
    script.ExpectMessage("Unable to Copy Data File\n\nCategory \"Broken\": BROKEN.rcp is not in the source "
                         "directory.\nNone of the chosen categories has been loaded.",
                         "Error", MB_ICONSTOP);
    Command(CM_LOAD_CATEGORY);
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Soups"}));
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"Soups"}));
    EXPECT_EQ(Store().CategoryCount, 1);
    EXPECT_EQ(FieldText(Store().CurrentCategory->Rec.Name), "Soups");
    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), 0);
    // Neither Apple's finished copies nor a lone Broken.idx may remain.
    EXPECT_EQ(FilesIn(DataDir()), (std::vector<std::string>{"Soups.idx", "Soups.rcp", "category.idx"}));
    // The index is compared after the program has closed, so a trace of the failed load written on
    // the way out would show as well.
    Exit();
    EXPECT_EQ(ReadFile(DataPath("category.idx")), indexBefore);
}

TEST_F(TransferTest, RecipeLoadIntoEmptyCategoryEnablesTheRecipeControls) {
    Seed({{"Soups", {}}});
    WriteRecipeExport(ExportDir(), {kBroth, kStew});
    Start();
    for (int id : kRecipeControls) ASSERT_FALSE(ControlEnabled(id)) << id;
    std::vector<std::string> listed;
    std::string label;
    ExpectPathDialog(ExportDir());
    // Chooses just the second recipe, and collects the titles offered and the label, which has to
    // name the category that receives the recipes.
    ExpectLoadRecipeList({1}, false, &listed, &label);
    Command(CM_LOAD_RECIPE);

    EXPECT_EQ(label, "Soups");
    EXPECT_EQ(listed, (std::vector<std::string>{"Broth", "Stew"}));
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Stew"}));
    for (int id : kRecipeControls) EXPECT_TRUE(ControlEnabled(id)) << id;
    EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 1);
    Restart();
    // Has to stop the test on failure, because the current recipe is dereferenced next. Stew lay
    // at offset 14 in the export, behind Broth, but is the only text in this category, so an
    // offset taken over unchanged would not find it.
    ASSERT_EQ(RecipeEntries(), (std::vector<std::string>{"Stew"}));
    SeedRecipe stored = StoredRecipe(*Store().CurrentRecipe);
    EXPECT_EQ(stored.Ingredients, kStew.Ingredients);
    EXPECT_EQ(stored.Directions, kStew.Directions);
}

TEST_F(TransferTest, ThreeRecipesOfOneTitleStayThreeWithTheirOwnTexts) {
    // Same title as the seeded and the exported Stew but different texts, so a load that merged or
    // replaced by title would lose something visible.
    const SeedRecipe otherStew{"Stew", "lamb\r\n", "Braise."};
    Seed({{"Soups", {kStew, kBroth}}});
    WriteRecipeExport(ExportDir(), {kStew, otherStew});
    const Bytes sourceIndex = ReadFile(ExportPath("recipe.idx")), sourceData = ReadFile(ExportPath("recipe.rcp"));
    Start();
    // The reference for the append check: the loaded blocks must follow these bytes, which
    // themselves stay as they are.
    const Bytes dataBefore = ReadFile(DataPath("Soups.rcp"));
    LoadRecipes(ExportDir(), {}, true);

    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Broth", "Stew", "Stew", "Stew"}));
    EXPECT_EQ(RecipeTitles(), RecipeEntries());
    // The last one loaded is current and selected.
    EXPECT_EQ(StoredRecipe(*Store().CurrentRecipe).Ingredients, otherStew.Ingredients);
    EXPECT_EQ(RecipeTitles()[static_cast<std::size_t>(Win().RecipeListBox->GetSelIndex())], "Stew");
    // The title cannot tell three Stews apart, so the selected row is matched to the current
    // recipe by node.
    EXPECT_EQ(GetRecipe(Win().RecipeListBox->GetSelIndex()), Store().CurrentRecipe);
    // The loaded texts lie at the end of the data file; the source is unchanged.
    EXPECT_EQ(ReadFile(DataPath("Soups.rcp")),
              Concat({dataBefore, BytesOf(kStew.Ingredients + kStew.Directions),
                      BytesOf(otherStew.Ingredients + otherStew.Directions)}));
    EXPECT_EQ(ReadFile(ExportPath("recipe.idx")), sourceIndex);
    EXPECT_EQ(ReadFile(ExportPath("recipe.rcp")), sourceData);
    EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 4);
    // Two seeded plus two loaded recipes make four records of fixed size, with nothing before or
    // after them.
    EXPECT_EQ(ReadFile(DataPath("Soups.idx")).size(), 4 * kFormatRecipeRecordBytes);
}

TEST_F(TransferTest, RecipeLoadWithNothingChosenAddsNothing) {
    Seed({{"Soups", {kBroth}}});
    WriteRecipeExport(ExportDir(), {kStew});
    Start();
    const Bytes data = ReadFile(DataPath("Soups.rcp"));
    LoadRecipes(ExportDir(), {});
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Broth"}));
    EXPECT_EQ(ReadFile(DataPath("Soups.rcp")), data);
    // The export directory does hold recipes, so the start directory serves as the one without
    // any.
    ExpectPathDialog(StartDir());
    script.ExpectMessage("Specified Directory does not contain any recipes to load", "Error", MB_ICONSTOP);
    Command(CM_LOAD_RECIPE);
}

}  // namespace
