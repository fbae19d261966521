// SPDX-License-Identifier: MIT
// The names of a category's copies in an export directory: never one of the export's own fixed names,
// never another file there in any case or spelling, and written in UTF-8 where the medium takes only
// that. Whatever the medium, what is saved loads back whole.
#include <sys/stat.h>

#include "store/name_spelling.h"
#include "tests/transfer/export_builder.h"
#include "transfer/export_records.h"

namespace {

const std::string kCrepesCp1252 = "Cr\xea" "pes";
const std::string kCrepesUtf8 = "Cr\xc3\xaa" "pes";
const SeedRecipe kGalette{"Galette", "flour\r\neggs\r\n", "Fold."};

std::string Readable(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

struct CollisionCase {
    const char* what;
    std::vector<std::string> categories;  // saved together, in display order
    std::vector<std::string> present;     // files already in the export directory
    bool typedWithSeparator;              // the export index is then "category.idx", else "catgeory.idx"
    std::vector<std::string> stems;       // the stems the copies get, in the order of the categories
};

void PrintTo(const CollisionCase& c, std::ostream* os) { *os << c.what; }

class ExportNameTest : public TransferTest, public ::testing::WithParamInterface<CollisionCase> {};

TEST_P(ExportNameTest, CopiesTakeNoNameOfTheExportAndLoadBackWhole) {
    const CollisionCase& c = GetParam();
    std::vector<SeedCategory> seed;
    for (const std::string& name : c.categories) seed.push_back({name, {{"Tea of " + name, "leaves\r\n", "Steep."}}});
    Seed(seed);
    for (const std::string& name : c.present) WriteBytes(ExportPath(name), BytesOf("not ours"));
    Start();
    const std::string typed = ExportDir() + (c.typedWithSeparator ? "/" : "");
    SaveCategories(typed, {}, true);

    std::vector<CategoryRec> saved;
    ASSERT_TRUE(ReadExportedCategories(ExportPath(c.typedWithSeparator ? "category.idx" : "catgeory.idx"), saved));
    ASSERT_EQ(saved.size(), c.stems.size());
    for (std::size_t k = 0; k < saved.size(); ++k) {
        EXPECT_EQ(FieldText(saved[k].IndexFile), c.stems[k] + ".idx") << k;
        EXPECT_EQ(FieldText(saved[k].DataFile), c.stems[k] + ".rcp") << k;
    }
    for (const std::string& name : c.present) EXPECT_EQ(ReadFile(ExportPath(name)), BytesOf("not ours")) << name;

    // A recipe saved into the same directory, and an export under the other index name, leave every
    // copy as it was.
    std::map<std::string, std::vector<char>> copies;
    for (const std::string& stem : c.stems)
        for (const char* ext : {".idx", ".rcp"}) copies[stem + ext] = ReadFile(ExportPath(stem + ext));
    SaveRecipe(typed, 0);
    SaveCategories(ExportDir() + (c.typedWithSeparator ? "" : "/"), {0});
    for (const auto& [name, bytes] : copies) EXPECT_EQ(ReadFile(ExportPath(name)), bytes) << name;

    // Loaded back, every category comes with its recipe.
    ExpectLoadCategorySource(typed);
    ExpectLoadCategoryList({}, true);
    Command(CM_LOAD_CATEGORY);
    ASSERT_EQ(Store().CategoryCount, 2 * c.categories.size());
    const std::vector<std::string> names = CategoryEntries();
    for (int k = 0; k < static_cast<int>(names.size()); ++k) {
        Win().CategoryListBox->SetSelIndex(k);
        Win().CategorySelChange();
        EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Tea of " + names[static_cast<std::size_t>(k)]})) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Collisions, ExportNameTest,
    ::testing::Values(
        CollisionCase{"recipe export index and data", {"Recipe box"}, {}, false, {"Recipe0"}},
        CollisionCase{"recipe export in upper case", {"RECIPE"}, {}, true, {"RECIPE0"}},
        CollisionCase{"category index typed with separator", {"Category one"}, {}, true, {"Categor0"}},
        CollisionCase{"category index typed without separator", {"Category one"}, {}, false, {"Categor0"}},
        CollisionCase{"misspelt category index", {"Catgeory"}, {}, true, {"Catgeor0"}},
        CollisionCase{"two categories of one save differing in case", {"Soups", "soups"}, {}, false,
                      {"Soups", "soups0"}},
        CollisionCase{"a data file alone in upper case", {"Soups"}, {"SOUPS.RCP"}, false, {"Soups0"}},
        CollisionCase{"an index in its UTF-8 spelling", {kCrepesCp1252}, {kCrepesUtf8 + ".IDX"}, false,
                      {kCrepesCp1252 + "0"}},
        CollisionCase{"a copy already in the Windows-1252 spelling", {kCrepesCp1252}, {kCrepesCp1252 + ".rcp"},
                      true, {kCrepesCp1252 + "0"}}),
    [](const ::testing::TestParamInfo<CollisionCase>& info) { return Readable(info.param.what); });

// The export directory on a medium that refuses names that are no UTF-8.
class Utf8OnlyExportTest : public TransferTest {
protected:
    void TearDown() override {
        SimulateUtf8OnlyMediumForTesting("");
        TransferTest::TearDown();
    }
};

TEST_F(Utf8OnlyExportTest, AnAccentedCategoryIsSavedInUtf8AndLoadsBack) {
    Seed({{kCrepesCp1252 + " & Desserts", {kGalette}}, {"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    SimulateUtf8OnlyMediumForTesting(ExportDir());
    SaveCategories(ExportDir(), {}, true);
    EXPECT_EQ(FilesIn(ExportDir()), (std::vector<std::string>{kCrepesUtf8 + ".idx", kCrepesUtf8 + ".rcp",
                                                              "Soups.idx", "Soups.rcp", "catgeory.idx"}));
    std::vector<CategoryRec> saved;
    ASSERT_TRUE(ReadExportedCategories(ExportPath("catgeory.idx"), saved));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(FieldText(saved[0].IndexFile), kCrepesCp1252 + ".idx");

    LoadCategories(ExportDir(), {}, true);
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{kCrepesCp1252 + " & Desserts", kCrepesCp1252 + " & Desserts",
                                                           "Soups", "Soups"}));
    SelectCategoryNamed(kCrepesCp1252);
    for (int k = 0; k < 2; ++k) {
        Win().CategoryListBox->SetSelIndex(k);
        Win().CategorySelChange();
        ASSERT_EQ(RecipeEntries(), (std::vector<std::string>{"Galette"})) << k;
        EXPECT_EQ(StoredRecipe(*Store().CurrentRecipe).Directions, "Fold.") << k;
    }
}

TEST_F(Utf8OnlyExportTest, ADataDirectoryOnSuchAMediumTakesAnAccentedCategory) {
    WriteCategoryExport(ExportDir(), {{kCrepesCp1252 + " & Desserts", "CREPES", {kGalette}}});
    Start();
    SimulateUtf8OnlyMediumForTesting(Store().DataDir);
    LoadCategories(ExportDir(), {0});
    EXPECT_EQ(FilesIn(DataDir()), (std::vector<std::string>{kCrepesUtf8 + ".idx", kCrepesUtf8 + ".rcp", "category.idx"}));
    ASSERT_EQ(RecipeEntries(), (std::vector<std::string>{"Galette"}));
    // Adding and deleting recipes there (a compaction) works under the UTF-8 names too.
    script.ExpectDialog("EDITRECIPE_D", [](TDialog& d) {
        TestScript::Type(d, IDC_RECIPE_TITLE, "Suzette");
        TestScript::Type(d, IDC_RECIPE_INGREDIENTS, "oranges");
        TestScript::Type(d, IDC_RECIPE_DIRECTIONS, "Flame.");
        TestScript::Click(d, IDOK);
    });
    Command(IDC_ADD_RECIPE);
    Win().RecipeListBox->SetSelIndex(0);
    Win().RecipeSelChange();
    script.ExpectMessage("Deleting Recipe Galette will remove it from this category. Do you wish to continue?",
                         "Warning", MB_ICONQUESTION, IDYES);
    Command(IDC_DELETE_RECIPE);
    Restart();
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Suzette"}));
    EXPECT_EQ(StoredRecipe(*Store().CurrentRecipe).Directions, "Flame.");
    EXPECT_EQ(FilesIn(DataDir()), (std::vector<std::string>{kCrepesUtf8 + ".idx", kCrepesUtf8 + ".rcp", "category.idx"}));
}

// A pipe in place of a store file: Save Category refuses it at once and names it.
TEST_F(TransferTest, SaveCategoryRefusesAPipeInPlaceOfADataFileAndNamesIt) {
    Seed({{"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    std::filesystem::remove(DataPath("Soups.rcp"));
    ASSERT_EQ(::mkfifo(DataPath("Soups.rcp").c_str(), 0600), 0);
    Start();
    ExpectSaveCategoryDialog(ExportDir(), {0});
    script.ExpectMessage("Unable to Copy Data File\n\nCategory \"Soups\": Soups.rcp is not a plain file.", "Error",
                         MB_ICONSTOP);
    ::alarm(20);  // should the copy wait for a writer after all, the test ends here instead of hanging
    Command(CM_SAVE_CATEGORY);
    ::alarm(0);
    EXPECT_EQ(FilesIn(ExportDir()), (std::vector<std::string>{"catgeory.idx"}));
}

}  // namespace
