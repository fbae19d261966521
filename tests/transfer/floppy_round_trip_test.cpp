// SPDX-License-Identifier: MIT
// A real FAT medium between two installations: the export is copied onto a formatted floppy image
// under the upper-case short names a DOS machine would give it, copied back, and imported.
#include <cstdlib>
#include <regex>

#include "tests/transfer/export_builder.h"

namespace {

bool HaveMtools() { return std::system("command -v mformat >/dev/null 2>&1 && command -v mcopy >/dev/null 2>&1") == 0; }

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Short names only, as a DOS machine writes them; a name that is not a valid 8.3 name would come
// back changed.
int Mtools(const std::string& command) { return std::system(("MTOOLS_NO_VFAT=1 " + command + " >/dev/null 2>&1").c_str()); }

TEST_F(TransferTest, ExportSurvivesARoundTripOverAFatFloppy) {
    if (!HaveMtools()) GTEST_SKIP() << "mtools (mformat, mcopy) is not installed: no FAT image can be made";

    const std::vector<SeedCategory> seeded = {
        {"Vegetables and Sides", {{"Peas", "peas\r\n", "Boil."}, {"Mash", "potatoes\r\n", "Mash them."}}},
        {"Soups", {{"Broth", "bones\r\n", "Simmer\r\nlong."}}},
        {"Desserts", {}},
        {"Fish+Seafood; Shellfish", {{"Mussels", "mussels\r\n", "Steam."}}},
        {"Vegetarian", {{"Stew", "beans\r\n", "Stew."}}},
    };
    Seed(seeded);
    Start();
    SaveCategories(ExportDir(), {}, true);
    SaveCategories(ExportDir(), {3});  // once more: a numbered stem
    SelectCategoryNamed("Soups");
    SaveRecipe(ExportDir(), 0);

    const std::regex shortName("[A-Za-z0-9_!#$%&'()@^`{}~-]{1,8}(\\.[A-Za-z0-9_!#$%&'()@^`{}~-]{1,3})?");
    const std::vector<std::string> exported = FilesIn(ExportDir());
    ASSERT_EQ(exported.size(), 1 + 2 * 6 + 2u);
    for (const std::string& name : exported) EXPECT_TRUE(std::regex_match(name, shortName)) << name;

    const std::string image = StartDir() + "/floppy.img";
    ASSERT_EQ(Mtools("mformat -f 1440 -C -i " + Quoted(image) + " ::"), 0);
    for (const std::string& name : exported)
        ASSERT_EQ(Mtools("mcopy -i " + Quoted(image) + " " + Quoted(ExportPath(name)) + " " + Quoted("::" + Upper(name))), 0)
            << name;
    const std::string back = StartDir() + "/back";
    std::filesystem::create_directory(back);
    ASSERT_EQ(Mtools("mcopy -i " + Quoted(image) + " '::*' " + Quoted(back + "/")), 0);

    // Every name came back unchanged but for its case, and every byte with it.
    std::vector<std::string> expectedBack;
    for (const std::string& name : exported) expectedBack.push_back(Upper(name));
    std::sort(expectedBack.begin(), expectedBack.end());
    ASSERT_EQ(FilesIn(back), expectedBack);
    for (const std::string& name : exported) EXPECT_EQ(ReadFile(back + "/" + Upper(name)), ReadFile(ExportPath(name))) << name;

    // Imported from the upper-case copies, every category arrives whole, next to its original.
    LoadCategories(back, {}, true);
    ASSERT_EQ(Store().CategoryCount, 11);
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next) {
        for (CategoryNode* m = n->Next; m; m = m->Next) {
            if (FieldText(n->Rec.Name) != FieldText(m->Rec.Name)) continue;
            EXPECT_EQ(ReadFile(DataPath(FieldText(n->Rec.DataFile))), ReadFile(DataPath(FieldText(m->Rec.DataFile))))
                << FieldText(n->Rec.Name);
            EXPECT_EQ(ReadFile(DataPath(FieldText(n->Rec.IndexFile))), ReadFile(DataPath(FieldText(m->Rec.IndexFile))))
                << FieldText(n->Rec.Name);
            EXPECT_EQ(n->Rec.RecipeCount, m->Rec.RecipeCount);
        }
    }
    SelectCategoryNamed("Desserts");
    LoadRecipes(back, {0});
    ASSERT_EQ(RecipeEntries(), (std::vector<std::string>{"Broth"}));
    EXPECT_EQ(StoredRecipe(*Store().CurrentRecipe).Directions, "Simmer\r\nlong.");
}

}  // namespace
