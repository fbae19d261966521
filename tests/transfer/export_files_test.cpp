// SPDX-License-Identifier: MIT
// What the exports write, byte for byte.
#include "tests/transfer/transfer_fixture.h"

namespace {

// Saves categories and recipes through the program's own dialogs and compares the resulting files
// with bytes built from the expected records. Two parameterized tests run tables of save
// sequences: a row lists the positions to choose, and all its saves go to one export directory, so
// later saves meet what earlier ones left. The single tests cover list order, the empty
// destination and the untouched store. Text lengths matter here, since the expected offsets are
// worked out from them, with a line end counting as two bytes.
const SeedRecipe kBroth{"Broth", "2 bones\r\n1 onion\r\n", "Simmer."};
const SeedRecipe kLentil{"Lentil Soup", "lentils\r\n", "Boil\r\nand stir."};
const SeedRecipe kRoast{"Roast", "beef\r\n", "Roast it."};

// Soups is seeded first, but the program sorts its list, so position 0 is Main Dishes and position
// 1 is Soups in the tables below.
std::vector<SeedCategory> TwoCategories() {
    return {{"Soups", {kBroth, kLentil}}, {"Main Dishes", {kRoast}}};
}

// An inner list is one run of the save command. {{}} therefore means one save with nothing chosen,
// which still writes an index with no records, whereas {} would mean no save at all.
struct SaveCategoryCase {
    const char* what;
    std::vector<std::vector<int>> saves;  // one list of chosen positions per save, in CategoryList order
    std::vector<CategorySpec> records;    // the exported index afterwards
};

class CategoryExportTest : public TransferTest, public ::testing::WithParamInterface<SaveCategoryCase> {};

TEST_P(CategoryExportTest, WritesIndexAndCopiesByteForByte) {
    const SaveCategoryCase& c = GetParam();
    Seed(TwoCategories());
    Start();
    // All saves run in one session and into one directory, which is what makes appending and name
    // clashes happen.
    for (const auto& chosen : c.saves) SaveCategories(ExportDir(), chosen);

    // Typed without a closing separator, the index carries the old program's name.
    EXPECT_EQ(ReadFile(ExportPath("catgeory.idx")), CategoryIndexBytes(c.records)) << c.what;
    EXPECT_FALSE(FileExists(ExportPath("category.idx"))) << c.what;
    for (const CategorySpec& r : c.records) {
        // Finds the store's own files for a record. The exported name cannot serve for this: a
        // second save of Soups is called Soups0 in the export but still has to equal Soups.idx and
        // Soups.rcp in the data directory.
        const std::string stem = r.name == "Soups" ? "Soups" : "Main";
        EXPECT_EQ(ReadFile(ExportPath(r.indexFile)), ReadFile(DataPath(stem + ".idx"))) << c.what << " " << r.indexFile;
        EXPECT_EQ(ReadFile(ExportPath(r.dataFile)), ReadFile(DataPath(stem + ".rcp"))) << c.what << " " << r.dataFile;
    }
    // Only the index and the copies its records name.
    EXPECT_EQ(FilesIn(ExportDir()).size(), 1 + 2 * c.records.size()) << c.what;
}

const CategorySpec kMainRecord{"Main Dishes", "Main.idx", "Main.rcp", 1};
const CategorySpec kSoupsRecord{"Soups", "Soups.idx", "Soups.rcp", 2};

// Records follow the order of saving, not the alphabet: {{1}, {0}} gives Soups, then Main Dishes.
// Saving Soups twice adds a second record whose files take the stem Soups0, because Soups is
// already in use there. An empty choice after a save leaves the one record in place.
INSTANTIATE_TEST_SUITE_P(
    Saves, CategoryExportTest,
    ::testing::Values(
        SaveCategoryCase{"first save", {{0, 1}}, {kMainRecord, kSoupsRecord}},
        SaveCategoryCase{"second save appends", {{1}, {0}}, {kSoupsRecord, kMainRecord}},
        SaveCategoryCase{"same category twice", {{1}, {1}}, {kSoupsRecord, {"Soups", "Soups0.idx", "Soups0.rcp", 2}}},
        SaveCategoryCase{"nothing chosen, empty directory", {{}}, {}},
        SaveCategoryCase{"nothing chosen keeps the count", {{0}, {}}, {kMainRecord}}));

TEST_F(TransferTest, SaveCategoryListsInListOrderAndSelectAllChoosesEvery) {
    // The mixed case tells the orderings apart: ignoring case gives Alpha, beta, Gamma, while
    // comparing bytes would put beta last.
    Seed({{"beta", {}}, {"Alpha", {}}, {"Gamma", {}}});
    Start();
    std::vector<std::string> listed;
    script.ExpectDialog("SAVECAT_D", [&](TDialog& d) {
        listed = Entries(*d.GetListBox(IDC_SAVECAT_LIST));
        char field[130] = {};
        d.GetItemText(IDC_SAVECAT_DESTINATION, field, sizeof field);
        EXPECT_STREQ(field, "A:\\");
        EXPECT_EQ(d.GetListBox(IDC_SAVECAT_LIST)->GetSelCount(), 0);
        // The closing separator decides the index name: with it the file is category.idx, which is
        // read below, and without it catgeory.idx.
        TestScript::Type(d, IDC_SAVECAT_DESTINATION, (ExportDir() + "/").c_str());
        TestScript::Click(d, IDC_SAVECAT_SELECT_ALL);
        TestScript::Click(d, IDOK);
    });
    script.ExpectMessage("Categories have been Saved", "Information", MB_ICONINFORMATION);
    Command(CM_SAVE_CATEGORY);
    EXPECT_EQ(listed, (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
    EXPECT_EQ(ReadFile(ExportPath("category.idx")),
              CategoryIndexBytes({{"Alpha", "Alpha.idx", "Alpha.rcp", 0},
                                  {"beta", "beta.idx", "beta.rcp", 0},
                                  {"Gamma", "Gamma.idx", "Gamma.rcp", 0}}));
}

TEST_F(TransferTest, SaveCategoryWithEmptyDestinationKeepsTheDialogOpen) {
    Seed(TwoCategories());
    Start();
    script.ExpectDialog("SAVECAT_D", [&](TDialog& d) {
        TestScript::Type(d, IDC_SAVECAT_DESTINATION, "");
        TestScript::Click(d, IDOK);
        // By now the message has been shown and answered, so this proves that OK with an empty
        // field neither closes the dialog nor moves on to saving. Cancel then ends it.
        EXPECT_TRUE(d.IsRunning());
        EXPECT_TRUE(d.GetEdit(IDC_SAVECAT_DESTINATION)->HasFocus());
        TestScript::Click(d, IDCANCEL);
    });
    script.ExpectMessage("A Save To destination must be specified", "Error", MB_ICONSTOP);
    Command(CM_SAVE_CATEGORY);
    EXPECT_TRUE(FilesIn(ExportDir()).empty());
}

struct SaveRecipeCase {
    const char* what;
    Bytes existingData;            // "recipe.rcp" before the saves (none when empty and !dataExists)
    // This flag alone decides whether a data file is put there beforehand; when it is false,
    // existingData is not used.
    bool dataExists;
    std::vector<int> saves;        // positions in the current category, one save each
    Bytes data;                    // "recipe.rcp" afterwards
    std::vector<RecordSpec> index; // the records of "recipe.idx" afterwards
};

class RecipeExportTest : public TransferTest, public ::testing::WithParamInterface<SaveRecipeCase> {};

TEST_P(RecipeExportTest, AppendsBlockAndRecordWithCount) {
    const SaveRecipeCase& c = GetParam();
    Seed(TwoCategories());
    Start();
    // Positions count within the current category, and Main Dishes sorts first, so Soups has to be
    // selected explicitly.
    SelectCategoryNamed("Soups");
    if (c.dataExists) WriteBytes(ExportPath("recipe.rcp"), c.existingData);
    for (int position : c.saves) SaveRecipe(ExportDir(), position);
    EXPECT_EQ(ReadFile(ExportPath("recipe.rcp")), c.data) << c.what;
    EXPECT_EQ(ReadFile(ExportPath("recipe.idx")), RecipeExportIndexBytes(c.index)) << c.what;
    EXPECT_EQ(FilesIn(ExportDir()), (std::vector<std::string>{"recipe.idx", "recipe.rcp"})) << c.what;
}

const Bytes kBrothBlock = BytesOf(kBroth.Ingredients + kBroth.Directions);
const Bytes kLentilBlock = BytesOf(kLentil.Ingredients + kLentil.Directions);
// Title, offset, ingredients length, directions length. The ingredients are two lines of 7
// characters plus 2 for the line end, 18 in all, and the directions are 7, so the block takes 25
// bytes.
const RecordSpec kBrothAt0{"Broth", 0, 18, 7};

// A record's offset is the size of the data file before its block is added. After one Broth that
// is 25, for Lentil Soup as well as for a second Broth. With a leftover file of 3 bytes and no
// index, the bytes are kept, the block starts at 3 and the index begins with this one record.
INSTANTIATE_TEST_SUITE_P(
    Saves, RecipeExportTest,
    ::testing::Values(
        SaveRecipeCase{"first save", {}, false, {0}, kBrothBlock, {kBrothAt0}},
        SaveRecipeCase{"second save", {}, false, {0, 1}, Concat({kBrothBlock, kLentilBlock}),
                       {kBrothAt0, {"Lentil Soup", 25, 9, 15}}},
        SaveRecipeCase{"same recipe twice", {}, false, {0, 0}, Concat({kBrothBlock, kBrothBlock}),
                       {kBrothAt0, {"Broth", 25, 18, 7}}},
        SaveRecipeCase{"data file without index", BytesOf("OLD"), true, {1}, Concat({BytesOf("OLD"), kLentilBlock}),
                       {{"Lentil Soup", 3, 9, 15}}}));

TEST_F(TransferTest, SaveRecipeKeepsTheStoreAsItWas) {
    Seed(TwoCategories());
    Start();
    SelectCategoryNamed("Soups");
    const Bytes index = ReadFile(DataPath("Soups.idx")), data = ReadFile(DataPath("Soups.rcp"));
    const Bytes categories = ReadFile(DataPath("category.idx"));
    // A closing backslash is accepted as a separator too. Position 1 is Lentil Soup, so the save
    // concerns a recipe other than the first.
    SaveRecipe(ExportDir() + "\\", 1);
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Broth", "Lentil Soup"}));
    EXPECT_EQ(ReadFile(DataPath("Soups.idx")), index);
    EXPECT_EQ(ReadFile(DataPath("Soups.rcp")), data);
    EXPECT_EQ(ReadFile(DataPath("category.idx")), categories);
}

}  // namespace
