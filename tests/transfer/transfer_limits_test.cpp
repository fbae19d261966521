// SPDX-License-Identifier: MIT
// The transfer commands at their limits and where they fail half-way: a category or an export index
// that already holds 65,535 recipes (the most a 16-bit count can say), an export index that cannot be
// opened once the data file beside it has been made, and a recipe index that cannot be written after
// recipes were loaded.
#include "platform/scripted_runner.h"
#include "tests/transfer/export_builder.h"

namespace {

constexpr std::size_t kFullCount = 65535;
constexpr const char* kNoRoom = "Unable to allocate resources.";
const SeedRecipe kBroth{"Broth", "bones\r\n", "Simmer."};
const SeedRecipe kStew{"Stew", "beef\r\n", "Stew it slowly."};

std::vector<RecordSpec> FullRecords() {
    std::vector<RecordSpec> records(kFullCount);
    char title[32];
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::snprintf(title, sizeof title, "R%05zu", i);
        records[i] = {title, 0, 1, 1};
    }
    return records;
}

std::uint16_t CountAt(const std::vector<char>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

class TransferLimitsTest : public TransferTest {
protected:
    // A store whose one category "Full" holds 65,535 recipes, each with the text "ab".
    void StartWithAFullCategory() {
        WriteBytes(DataPath("FULL.idx"), RecipeIndexBytes(FullRecords()));
        WriteBytes(DataPath("FULL.rcp"), BytesOf("ab"));
        WriteBytes(DataPath("category.idx"),
                   CategoryIndexBytes({{"Full", "FULL.idx", "FULL.rcp", static_cast<std::uint16_t>(kFullCount)}}));
        Start();
        ASSERT_EQ(Store().CurrentCategory->Rec.RecipeCount, kFullCount);
    }
    // The count that "category.idx" gives its first category.
    std::uint16_t StoredCount() {
        return CountAt(ReadFile(DataPath("category.idx")), 2 + kFormatCategoryRecordBytes - 2);
    }
};

TEST_F(TransferLimitsTest, LoadRecipeIntoACategoryOf65535RecipesLoadsNothingAndKeepsTheCount) {
    StartWithAFullCategory();
    WriteRecipeExport(ExportDir(), {kBroth});
    const auto index = ReadFile(DataPath("FULL.idx")), data = ReadFile(DataPath("FULL.rcp"));
    ExpectPathDialog(ExportDir());
    ExpectLoadRecipeList({0});
    script.ExpectMessage(kNoRoom, "Error", MB_ICONSTOP);
    Command(CM_LOAD_RECIPE);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, kFullCount);
    EXPECT_EQ(Win().RecipeListBox->GetCount(), static_cast<int>(kFullCount));
    EXPECT_EQ(ReadFile(DataPath("FULL.idx")), index);
    EXPECT_EQ(ReadFile(DataPath("FULL.rcp")), data);
    Exit();
    EXPECT_EQ(StoredCount(), kFullCount) << "the count wrapped";
}

// Every typed path fits the 120-byte path buffers: the fields take 120 characters at most. Each
// offers the floppy drive to begin with.
TEST_F(TransferLimitsTest, EachPathFieldOffersTheFloppyAndTakesAsManyCharactersAsAPathBufferHolds) {
    Seed({{"Soups", {kBroth}}});
    Start();
    const struct {
        int command;
        const char* dialog;
        int field;
    } fields[] = {{CM_SAVE_CATEGORY, "SAVECAT_D", IDC_SAVECAT_DESTINATION},
                  {CM_LOAD_CATEGORY, "LOADCATSRC_D", IDC_LOADCAT_SOURCE},
                  {CM_SAVE_RECIPE, "LOADSAVERCP_D", IDC_PATH_FIELD}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.dialog);
        int limit = 0;
        char offered[200] = {};
        script.ExpectDialog(f.dialog, [&](TDialog& d) {
            limit = d.GetEdit(f.field)->GetLimit();
            d.GetItemText(f.field, offered, sizeof offered);
            TestScript::Click(d, IDCANCEL);
        });
        Command(f.command);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(limit, 120);
        EXPECT_STREQ(offered, "A:\\");
    }
}

// OK on an empty path keeps the recipe path dialog open, says what is missing and puts the
// keyboard back in the field, wherever it was.
TEST_F(TransferLimitsTest, AnEmptyRecipePathKeepsTheDialogOpenWithTheKeyboardInTheField) {
    Seed({{"Soups", {kBroth}}});
    Start();
    for (const auto& [command, missing] : {std::pair{CM_SAVE_RECIPE, "A Destination must be specified"},
                                           std::pair{CM_LOAD_RECIPE, "A Source must be specified"}}) {
        SCOPED_TRACE(missing);
        bool open = false, inField = false;
        script.ExpectDialog("LOADSAVERCP_D", [&](TDialog& d) {
            TestScript::Type(d, IDC_PATH_FIELD, "");
            d.GetControl(IDOK)->SetFocus();
            TestScript::Click(d, IDOK);
            open = d.IsRunning();
            inField = d.GetEdit(IDC_PATH_FIELD)->HasFocus();
            TestScript::Click(d, IDCANCEL);
        });
        script.ExpectMessage(missing, "Error", MB_ICONSTOP);
        Command(command);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(open);
        EXPECT_TRUE(inField);
    }
}

// A category of 65,535 recipes goes out and comes back whole, its count with it.
TEST_F(TransferLimitsTest, ACategoryOf65535RecipesIsSavedAndLoadedWithItsCount) {
    StartWithAFullCategory();
    SaveCategories(ExportDir(), {0});
    EXPECT_EQ(script.Pending(), 0u);
    const auto exported = ReadFile(ExportPath("catgeory.idx"));
    ASSERT_EQ(exported.size(), 2 + kFormatCategoryRecordBytes);
    EXPECT_EQ(CountAt(exported, 0), 1);
    EXPECT_EQ(CountAt(exported, 2 + kFormatCategoryRecordBytes - 2), kFullCount);
    const std::string copy(exported.data() + 2 + kFormatNameBytes);  // the record's index file name
    EXPECT_EQ(ReadFile(ExportPath(copy)), ReadFile(DataPath("FULL.idx")));

    Exit();
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directory(DataDir());
    WriteBytes(DataPath("category.idx"), CategoryIndexBytes({}));
    Start();
    LoadCategories(ExportDir(), {0});
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(CategoryEntries(), std::vector<std::string>{"Full"});
    EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, kFullCount);
    EXPECT_EQ(Win().RecipeListBox->GetCount(), static_cast<int>(kFullCount));
}

// An export index that already counts 65,535 recipes takes no more, and the data file beside it is
// left as it was: not made when it was not there, not grown when it was.
TEST_F(TransferLimitsTest, SaveRecipeIntoAFullExportChangesNeitherOfItsFiles) {
    Seed({{"Soups", {kBroth}}});
    Start();
    for (const bool dataThere : {true, false}) {
        SCOPED_TRACE(dataThere ? "recipe.rcp there" : "no recipe.rcp");
        WriteBytes(ExportPath("recipe.idx"), RecipeExportIndexBytes(FullRecords()));
        std::filesystem::remove(ExportPath("recipe.rcp"));
        if (dataThere) WriteBytes(ExportPath("recipe.rcp"), BytesOf("ab"));
        const auto index = ReadFile(ExportPath("recipe.idx"));
        ExpectPathDialog(ExportDir());
        script.ExpectMessage(kNoRoom, "Error", MB_ICONSTOP);
        Command(CM_SAVE_RECIPE);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(ReadFile(ExportPath("recipe.idx")), index);
        EXPECT_EQ(FileExists(ExportPath("recipe.rcp")), dataThere);
        if (dataThere) {
            EXPECT_EQ(ReadFile(ExportPath("recipe.rcp")), std::vector<char>({'a', 'b'}));
        }
    }
}

// The data file is made first; when the index beside it then cannot be opened, the new data file is
// taken away again, and a data file that was there stays as it was.
TEST_F(TransferLimitsTest, AnExportIndexThatCannotBeOpenedLeavesNoNewDataFileBehind) {
    Seed({{"Soups", {kBroth}}});
    Start();
    std::filesystem::create_directory(ExportPath("recipe.idx"));
    for (const bool dataThere : {false, true}) {
        SCOPED_TRACE(dataThere ? "recipe.rcp there" : "no recipe.rcp");
        if (dataThere) WriteBytes(ExportPath("recipe.rcp"), BytesOf("ab"));
        ExpectPathDialog(ExportDir());
        script.ExpectMessage("Unable to open index file", "Error", MB_ICONSTOP);
        Command(CM_SAVE_RECIPE);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(FileExists(ExportPath("recipe.rcp")), dataThere);
        if (dataThere) {
            EXPECT_EQ(ReadFile(ExportPath("recipe.rcp")), std::vector<char>({'a', 'b'}));
        }
    }
}

// An export index of no bytes at all (a crash before its count was written) is an index of no
// records: both saves add to it and leave it whole.
TEST_F(TransferLimitsTest, AnEmptyExportIndexIsTakenAsOneWithoutRecords) {
    Seed({{"Soups", {kBroth}}});
    Start();
    WriteBytes(ExportPath("recipe.idx"), {});
    WriteBytes(ExportPath("catgeory.idx"), {});
    SaveRecipe(ExportDir(), 0);
    SaveCategories(ExportDir(), {0});
    EXPECT_EQ(script.Pending(), 0u);
    const auto recipes = ReadFile(ExportPath("recipe.idx")), categories = ReadFile(ExportPath("catgeory.idx"));
    ASSERT_EQ(recipes.size(), 2 + kFormatRecipeRecordBytes);
    EXPECT_EQ(CountAt(recipes, 0), 1);
    EXPECT_STREQ(recipes.data() + 2, "Broth");
    ASSERT_EQ(categories.size(), 2 + kFormatCategoryRecordBytes);
    EXPECT_EQ(CountAt(categories, 0), 1);
    EXPECT_STREQ(categories.data() + 2, "Soups");
}

// When the recipe index cannot be written after a load, the loaded recipes go out of the window
// again and the category's count goes back with them: the count written at exit is that of the
// index on disk.
TEST_F(TransferLimitsTest, AFailedIndexWriteAfterALoadTakesTheRecipesAndTheirCountBack) {
    bool reached = false;
    for (long n = 1; !reached && n < 200; ++n) {
        Seed({{"Soups", {kBroth}}});
        WriteRecipeExport(ExportDir(), {kStew, kBroth});
        Start();
        ScriptedRunner runner([](const std::string&) {});
        runner.ExpectDialog("LOADSAVERCP_D", [&](TDialog& d) {
            TestScript::Type(d, IDC_PATH_FIELD, ExportDir().c_str());
            TestScript::Click(d, IDOK);
        });
        runner.ExpectDialog("LOADRCPLIST_D", [](TDialog& d) {
            TestScript::Click(d, IDC_LOADRCP_SELECT_ALL);
            TestScript::Click(d, IDOK);
        });
        SetFaultPlan({FaultMode::FailOnce, n});
        Command(CM_LOAD_RECIPE);
        ClearFaultPlan();
        for (const ShownMessage& m : runner.Messages())
            if (m.Text == "Unable to write the Recipe Index.") reached = true;
        if (reached) {
            SCOPED_TRACE("operation " + std::to_string(n));
            EXPECT_EQ(RecipeEntries(), std::vector<std::string>{"Broth"});
            EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 1);
            Exit();
            EXPECT_EQ(StoredCount(), 1);
        } else {
            Exit();
        }
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directory(DataDir());
        std::filesystem::remove_all(ExportDir());
        std::filesystem::create_directory(ExportDir());
    }
    EXPECT_TRUE(reached) << "no failed operation made the index write fail";
}

// Whichever one operation fails during a Load Category, the data directory afterwards holds the
// copies of the loaded category only when the list shows it: a load that stops leaves no file
// behind that no category names.
TEST_F(TransferLimitsTest, ALoadStoppedByAnyFailedOperationLeavesNoCopiesBehind) {
    int stopped = 0;
    for (long n = 1; n < 80; ++n) {
        SCOPED_TRACE("operation " + std::to_string(n));
        Seed({{"Soups", {kBroth}}});
        WriteCategoryExport(ExportDir(), {{"Cakes", "CAKES", {kStew}}});
        Start();
        const std::vector<std::string> before = FilesIn(DataDir());
        ScriptedRunner runner([](const std::string&) {});
        runner.ExpectDialog("LOADCATSRC_D", [&](TDialog& d) {
            TestScript::Type(d, IDC_LOADCAT_SOURCE, ExportDir().c_str());
            TestScript::Click(d, IDOK);
        });
        runner.ExpectDialog("LOADCATLIST_D", [](TDialog& d) {
            TestScript::Click(d, IDC_LOADCAT_SELECT_ALL);
            TestScript::Click(d, IDOK);
        });
        SetFaultPlan({FaultMode::FailOnce, n});
        Command(CM_LOAD_CATEGORY);
        ClearFaultPlan();
        if (CategoryEntries() == std::vector<std::string>{"Soups"}) {
            ++stopped;
            EXPECT_EQ(FilesIn(DataDir()), before);
        } else {
            EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Cakes", "Soups"}));
            EXPECT_EQ(FilesIn(DataDir()).size(), before.size() + 2);
        }
        Exit();
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directory(DataDir());
        std::filesystem::remove_all(ExportDir());
        std::filesystem::create_directory(ExportDir());
    }
    EXPECT_GT(stopped, 0) << "no failed operation stopped the load";
}

// A list that already holds 65,535 categories, the most "category.idx" can count, takes no loaded
// one: the load says so and leaves the list, the store and the data directory as they were.
TEST_F(TransferLimitsTest, LoadCategoryIntoAListOf65535CategoriesLoadsNothing) {
    std::vector<CategorySpec> full(kFullCount);
    char name[16];
    for (std::size_t i = 0; i < full.size(); ++i) {
        std::snprintf(name, sizeof name, "C%05zu", i);
        full[i] = {name, "SHARED.idx", "SHARED.rcp", 0};
    }
    WriteBytes(DataPath("SHARED.idx"), {});
    WriteBytes(DataPath("SHARED.rcp"), {});
    WriteBytes(DataPath("category.idx"), CategoryIndexBytes(full));
    WriteCategoryExport(ExportDir(), {{"Cakes", "CAKES", {kStew}}});
    Start();
    ASSERT_EQ(Win().CategoryListBox->GetCount(), static_cast<int>(kFullCount));
    const std::vector<std::string> files = FilesIn(DataDir());
    const auto index = ReadFile(DataPath("category.idx"));
    ExpectLoadCategorySource(ExportDir());
    ExpectLoadCategoryList({0});
    script.ExpectMessage("Unable to allocate resources.\n\nCategory \"Cakes\": there is no room for it in the "
                         "list.\nNone of the chosen categories has been loaded.",
                         "Error", MB_ICONSTOP);
    Command(CM_LOAD_CATEGORY);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Win().CategoryListBox->GetCount(), static_cast<int>(kFullCount));
    EXPECT_EQ(Win().CategoryListBox->FindString("Cakes"), -1);
    EXPECT_EQ(FilesIn(DataDir()), files);
    EXPECT_EQ(ReadFile(DataPath("category.idx")), index);
}

}  // namespace
