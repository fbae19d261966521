// SPDX-License-Identifier: MIT
// Whole files as they circulate (our own, written for these tests): each in its code page, with
// chatter, both head styles, two columns, sections and a missing end line; every recipe accounted for.
#include <map>

#include "tests/exchange/import_support.h"

namespace {

// Imports whole fixture files into a store and checks both what the import reports and what the
// store holds afterwards. Each run points the store at the test directory, loads the category
// index, imports with an observer that collects one report per file, and resets the store before
// reading it back. The first test takes several files in one request and compares recipe texts
// byte by byte in Windows-1252. The second gives each file of the other formats a run of its own
// and checks that importing it again adds nothing.
struct FixtureCase {
    const char* file;
    const char* format;
    exchange::Encoding encoding;
    std::size_t imported;
};

// The order counts: the request is built from this table, and report i is compared with row i.
const FixtureCase kFixtures[] = {
    {"anymeal_utf8.mmf", "Meal-Master", exchange::Encoding::Utf8, 1},
    {"digest_cp437.mmf", "Meal-Master", exchange::Encoding::Cp437, 4},
    {"pancakes.txt", "recipe text", exchange::Encoding::Windows1252, 1},
    {"portugues_cp850.mmf", "Meal-Master", exchange::Encoding::Cp850, 1},
    {"quotes_windows1252.mmf", "Meal-Master", exchange::Encoding::Windows1252, 1},
};

// Keys have the form "Category/Title", so the same title may appear in two categories; a repeat
// within one category would overwrite the earlier recipe.
std::map<std::string, Recipe> ByTitle(const StoreImage& image) {
    std::map<std::string, Recipe> all;
    for (const CategoryImage& c : image)
        for (const Recipe& r : c.recipes) all[c.name + "/" + r.title] = r;
    return all;
}

TEST_F(ImportTest, EveryFixtureIsReadInItsFormatAndCodePage) {
    std::vector<exchange::FileReport> reports;
    exchange::ImportRequest request;
    // The Meal-Master and text fixtures; the folder also holds the other formats' own.
    for (const FixtureCase& c : kFixtures) request.paths.push_back(std::string(ZESTORY_EXCHANGE_FIXTURES) + "/" + c.file);
    ResetStore(dir_);
    ASSERT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok);
    exchange::ImportObserver observer;
    // The reports are copied out, since they are checked only after the import has returned.
    observer.fileDone = [&](const exchange::FileReport& f) { reports.push_back(f); };
    const exchange::ImportSummary s = exchange::RunImport(request, observer);
    ResetStore();
    EXPECT_EQ(s.rejected, 0u);
    EXPECT_EQ(s.unreadable, 0u);
    EXPECT_EQ(s.replaced, 2u);  // the third and the chili pepper of the UTF-8 file
    // This has to stop the test on a mismatch, because the loop below uses the report index to
    // read kFixtures.
    ASSERT_EQ(reports.size(), std::size(kFixtures));
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const FixtureCase& c = kFixtures[i];
        EXPECT_EQ(std::filesystem::path(reports[i].path).filename(), c.file);
        EXPECT_STREQ(reports[i].format, c.format) << c.file;
        EXPECT_EQ(reports[i].encoding, c.encoding) << c.file;
        EXPECT_EQ(reports[i].imported, c.imported) << c.file;
    }

    // at() throws for a missing key, so a recipe lost or filed elsewhere fails the test. The eight
    // keys looked up below match the imported counts in the table, 1 + 4 + 1 + 1 + 1.
    const auto all = ByTitle(Reopened());
    EXPECT_EQ(all.at("Desserts/Cr\xE8me br\xFBl\xE9" "e").ingredients,
              "2 c Cr\xE8me fra\xEE" "che\r\n6 lg Egg yolks\r\n1/2 c Sugar superfine if you have it");
    // The recipe is filed under Desserts, the first of its categories; the full list and the
    // servings are kept as lines ahead of the directions, followed by a blank line.
    EXPECT_EQ(all.at("Desserts/Cr\xE8me br\xFBl\xE9" "e").directions,
              "Categories: Desserts, French\r\nServings: 6\r\n\r\nHeat the cr\xE8me, whisk into the yolks and sugar.\r\n"
              "Bake at 300\xB0" "F in a water bath.\r\n\r\nCaramelize the top.");
    // Section headings stay in the text as lines of their own, among the ingredients here and in
    // the directions below.
    EXPECT_EQ(all.at("Kuchen/Apfelkuchen").ingredients,
              "TEIG:\r\n250 g Mehl\r\n1 Ei\r\n125 g Butter\r\n1 pn Salz\r\nBELAG:\r\n1 kg \xC4pfel; gesch\xE4lt");
    EXPECT_EQ(all.at("Kuchen/Apfelkuchen").directions,
              "Categories: Kuchen, Deutsch\r\nYield: 1 Kuchen\r\n\r\nDen Teig kneten und k\xFChl stellen.\r\n"
              "BACKEN:\r\nBei 180\xB0" "C 45 Minuten backen.");
    EXPECT_EQ(all.at("Deutsch/Pfannkuchen").directions, "Alles verr\xFChren, ausbacken.");
    // Only its presence is checked; the texts of this recipe are not compared.
    EXPECT_EQ(all.count("Deutsch/Gulasch"), 1u);
    EXPECT_EQ(all.at("Portuguesa/P\xE3o de A\xE7\xFA" "car").directions,
              "Yield: 8 fatias\r\n\r\nMisture a farinha e o a\xE7\xFA" "car at\xE9 ficar homog\xE9neo. S\xC3O 40 MINUTOS NO FORNO.");
    // The ⅓ sign is not in Windows-1252 and arrives as "1/3", the first of the two replacements
    // counted above.
    EXPECT_EQ(all.at("Appetizers/Jalape\xF1o poppers").ingredients, "12 Jalape\xF1os; halved\r\n1 c Cream cheese 1/3 fat");
    // The chili pepper is replaced by nothing, which leaves the space before it at the end of the
    // text. The dash is in the code page and stays as the single byte 97.
    EXPECT_EQ(all.at("Appetizers/Jalape\xF1o poppers").directions,
              "Categories: Appetizers, Mexican\r\nYield: 12 poppers\r\n\r\nFill the jalape\xF1os \x97 bake 20 minutes. ");
    // Curly quotes and the short dash keep their Windows-1252 bytes and add nothing to the
    // replaced count.
    EXPECT_EQ(all.at("Pies/Grandma\x92s \x93" "best\x94 pie").ingredients, "2 c Flour\r\n1 c Butter \x96 cold");
    // As "Load Recipe From Text File" stores them: the ingredients keep their last line end.
    EXPECT_EQ(all.at("Imported/Pancakes").ingredients, "2 eggs\r\n1 cup milk\r\n");
}

// The other programs' formats come in through the same import, each recognised by its content.
TEST_F(ImportTest, MasterCookAndJsonLdFilesComeInThroughTheImport) {
    struct OtherFormat {
        const char* file;
        const char* format;
    };
    const OtherFormat files[] = {
        {"mxp_three_recipes.mxp", "MasterCook .mxp"},
        {"mx2_three_recipes.mx2", "MasterCook .mx2"},
        {"mz2_deflated.mz2", "MasterCook .mz2"},
        {"jsonld_array.json", "schema.org JSON-LD"},
        {"jsonld_graph_page.html", "schema.org JSON-LD"},
    };
    for (const OtherFormat& f : files) {
        // Adds the file name to any failure in this pass of the loop, as the checks below do not
        // mention it.
        SCOPED_TRACE(f.file);
        std::vector<exchange::FileReport> reports;
        exchange::ImportRequest request;
        request.paths = {std::string(ZESTORY_EXCHANGE_FIXTURES) + "/" + f.file};
        ResetStore(dir_);
        ASSERT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok);
        exchange::ImportObserver observer;
        observer.fileDone = [&](const exchange::FileReport& r) { reports.push_back(r); };
        const exchange::ImportSummary s = exchange::RunImport(request, observer);
        ResetStore();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_STREQ(reports[0].format, f.format);
        EXPECT_EQ(s.unreadable, 0u);
        EXPECT_EQ(s.rejected, 0u);
        // Without this, a file that yielded nothing would still pass the comparison of stored with
        // imported, as 0 equals 0.
        EXPECT_GT(s.imported, 0u);
        std::size_t stored = 0;
        for (const CategoryImage& c : Reopened()) stored += c.recipes.size();
        // Holds only because each pass begins with no categories in the store.
        EXPECT_EQ(stored, s.imported);
        // A second import of the same file adds nothing.
        EXPECT_EQ(ImportPaths(request.paths).imported, 0u);
        // Removing the category index empties the store for the next file; otherwise the recipes
        // of this one would be counted in its total.
        for (const std::string& name : {std::string("category.idx")}) std::filesystem::remove(dir_ + "/" + name);
    }
}

}  // namespace
