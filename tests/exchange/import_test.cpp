// SPDX-License-Identifier: MIT
// The import on a real store: categories, order, duplicates, rejects, limits, dry runs and hostile input.
#include <sys/stat.h>

#include <thread>

#include "exchange/format_registry.h"
#include "exchange/store_import.h"
#include "tests/exchange/import_support.h"

namespace {

// MmItem pads the columns, so the ingredient reads "      1 c  Beans" in the file and has to come
// out as "1 c Beans". Of the two categories the first decides where the recipe goes.
const MmRecipe kBeans{"Bean soup", "Soups, Winter", {MmItem("1", "c", "Beans")}, {"Soak overnight."}};
const MmRecipe kLeek{"leek soup", "Soups", {MmItem("2", "", "Leeks")}, {"Sweat the leeks."}};
const MmRecipe kApple{"Apple pie", "Pies", {MmItem("6", "", "Apples")}, {"Bake."}};

// With more than one category in the file, the whole list goes ahead of the directions as a
// "Categories:" line and a blank line, so "Winter" is not lost. The leek and apple recipes name
// just the category they are stored in and get no such line.
const Recipe kBeansStored{"Bean soup", "1 c Beans", "Categories: Soups, Winter\r\n\r\nSoak overnight."};
const Recipe kLeekStored{"leek soup", "2 Leeks", "Sweat the leeks."};
const Recipe kAppleStored{"Apple pie", "6 Apples", "Bake."};

// The file holds leek, bean, apple, and Soups already holds corn. The new recipes have to be
// merged around the old one (bean, corn, leek), not appended in file order.
TEST_F(ImportTest, EachRecipeGoesToItsFirstCategoryInTheStoresOrder) {
    WriteStoreFiles(dir_, {{"Soups", {{"Corn soup", "corn", "Boil."}}}});
    const auto s = ImportPaths({Input("a.mmf", MmFile({kLeek, kBeans, kApple}))});
    EXPECT_FALSE(s.stopped);
    EXPECT_EQ(s.imported, 3u);
    // Pies comes ahead of Soups although Soups was there first, so the expected order of
    // categories does not depend on when they were made.
    EXPECT_EQ(Reopened(), (StoreImage{{"Pies", {kAppleStored}},
                                      {"Soups", {kBeansStored, {"Corn soup", "corn", "Boil."}, kLeekStored}}}));
}

TEST_F(ImportTest, CategoryOptionAndDefaultCategory) {
    // The category "None" counts as no category: the recipe lands in "Imported", and no
    // "Categories: None" line is added to its directions.
    const MmRecipe none{"Water", "None", {MmItem("1", "c", "Water")}, {"Pour."}};
    exchange::ImportRequest request;
    request.paths = {Input("a.mmf", MmFile({none}))};
    Import(request);
    request.paths = {Input("b.mmf", MmFile({kApple}))};
    // A category set in the request overrides the one in the file. "Pies" then differs from where
    // the recipe is stored, so it is kept as a "Categories:" line in the directions.
    request.category = "Mine";
    Import(request);
    EXPECT_EQ(Reopened(), (StoreImage{{"Imported", {{"Water", "1 c Water", "Pour."}}},
                                      {"Mine", {{"Apple pie", "6 Apples", "Categories: Pies\r\n\r\nBake."}}}}));
}

TEST_F(ImportTest, ASecondImportOfTheSameFilesAddsNothing) {
    const std::string file = Input("a.mmf", MmFile({kLeek, kBeans, kApple}));
    ImportPaths({file});
    // Taken after the first import, so the last check compares the whole store directory and not
    // just the counts: a run that finds only duplicates must leave it as it was.
    const DirSnapshot first = SnapshotDir(dir_);
    const auto again = ImportPaths({file});
    EXPECT_EQ(again.imported, 0u);
    EXPECT_EQ(again.duplicates, 3u);
    EXPECT_EQ(SnapshotDir(dir_), first);
}

TEST_F(ImportTest, KeepDuplicatesImportsThemAnyway) {
    const std::string file = Input("a.mmf", MmFile({kApple}));
    ImportPaths({file});
    exchange::ImportRequest request;
    request.paths = {file};
    request.keepDuplicates = true;
    EXPECT_EQ(Import(request).imported, 1u);
    EXPECT_EQ(Reopened(), (StoreImage{{"Pies", {kAppleStored, kAppleStored}}}));
}

TEST_F(ImportTest, ARecipeDifferingInOneByteIsNoDuplicate) {
    ImportPaths({Input("a.mmf", MmFile({kApple}))});
    MmRecipe other = kApple;
    // Title, ingredients and category stay the same and "Bake." becomes "Bake!", so a comparison
    // by title, or by length, would wrongly call this a duplicate.
    other.directions = {"Bake!"};
    const auto s = ImportPaths({Input("b.mmf", MmFile({other}))});
    EXPECT_EQ(s.imported, 1u);
    EXPECT_EQ(s.duplicates, 0u);
}

TEST_F(ImportTest, RecipesOverALimitAreRejectedWithTheirReasonAndNothingIsCut) {
    // The title limit is tried from both sides: 120 characters are rejected, while the 119 of the
    // second recipe are the most that pass, and that recipe is the one imported.
    const std::string longTitle(120, 'T');
    std::vector<std::string> manyIngredients;
    // Each ingredient is stored as "1 c " and 20 letters, 24 bytes, so 100 of them make 2400 bytes
    // even without line ends, over the limit of 2047.
    for (int i = 0; i < 100; ++i) manyIngredients.push_back(MmItem("1", "c", std::string(20, 'a' + i % 26)));
    // "Wordy" has two direction lines of 4000 and 100 bytes. Each fits alone, but together they
    // pass 4095, so the limit has to be applied to the joined text.
    const std::vector<MmRecipe> recipes = {
        {longTitle, "Big", {MmItem("1", "", "Egg")}, {"Beat."}},
        {std::string(119, 'U'), "Big", {MmItem("1", "", "Egg")}, {"Beat."}},
        {"Many", "Big", manyIngredients, {"Mix."}},
        {"Wordy", "Big", {MmItem("1", "", "Egg")}, {std::string(4000, 'w'), std::string(100, 'v')}},
    };
    std::vector<std::string> rejected;
    exchange::ImportRequest request;
    // The text added at the end is a fifth recipe with a head and an ingredient but no title. Its
    // reject therefore starts with the bare ": " that Import() puts between title and reason.
    request.paths = {Input("a.mmf", MmFile(recipes) + "MMMMM----- Recipe via Meal-Master\r\n\r\n" + MmItem("1", "", "x"))};
    const auto s = Import(request, &rejected);
    EXPECT_EQ(s.imported, 1u);
    EXPECT_EQ(s.rejected, 4u);
    // Each recipe met must fall under exactly one count: 1 imported, 4 rejected and 0 duplicates
    // make the 4 listed recipes plus the untitled one.
    EXPECT_EQ(s.imported + s.rejected + s.duplicates, recipes.size() + 1);
    EXPECT_EQ(rejected, (std::vector<std::string>{longTitle + ": title over 119 characters",
                                                  "Many: ingredients over 2047 bytes",
                                                  "Wordy: directions over 4095 bytes",
                                                  ": no Title line"}));
    const StoreImage image = Reopened();
    ASSERT_EQ(image.size(), 1u);
    EXPECT_EQ(image[0].recipes.size(), 1u);
    EXPECT_EQ(image[0].recipes[0].title, std::string(119, 'U'));
}

TEST_F(ImportTest, AFullCategoryTakesNoMoreRecipes) {
    // The full category is written as raw index bytes, since filling it through imports would take
    // 65,535 recipes. That number is also the largest a 16-bit count can hold, so the cast further
    // down loses nothing, while one more would wrap to 0.
    std::vector<RecordSpec> records(kMaxRecipesPerCategory, RecordSpec{"Old", 0, 1, 1});
    WriteFileBytes(Path("Pies.idx"), RecipeIndexBytes(records));
    WriteFileBytes(Path("Pies.rcp"), BytesOf("ab"));
    WriteFileBytes(Path("category.idx"),
                   CategoryIndexBytes({{"Pies", "Pies.idx", "Pies.rcp", static_cast<std::uint16_t>(kMaxRecipesPerCategory)}}));
    std::vector<std::string> rejected;
    exchange::ImportRequest request;
    request.paths = {Input("a.mmf", MmFile({kApple}))};
    const auto s = Import(request, &rejected);
    EXPECT_EQ(s.rejected, 1u);
    EXPECT_EQ(rejected, std::vector<std::string>{"Apple pie: category Pies already holds 65,535 recipes"});
}

TEST_F(ImportTest, ADryRunCountsEverythingAndWritesNothing) {
    WriteStoreFiles(dir_, {{"Soups", {{"Corn soup", "corn", "Boil."}}}});
    const DirSnapshot before = SnapshotDir(dir_);
    exchange::ImportRequest request;
    request.paths = {Input("a.mmf", MmFile({kLeek, kBeans, kApple}))};
    request.dryRun = true;
    const auto s = Import(request);
    EXPECT_EQ(s.imported, 3u);
    // The summary lists Soups before Pies, unlike the stored order. Nothing is written in a dry
    // run, so `created` tells here what a real run would make.
    ASSERT_EQ(s.categories.size(), 2u);
    EXPECT_FALSE(s.categories[0].created);
    EXPECT_TRUE(s.categories[1].created);
    EXPECT_EQ(SnapshotDir(dir_), before);
}

TEST_F(ImportTest, FoldersAreReadRecursivelyAndUnknownFilesSkipped) {
    Input("top/a.mmf", MmFile({kApple}));
    Input("top/deeper/b.txt", "Pancakes\r\n\r\n2 eggs\r\nmilk\r\n\r\nMix.\r\n");
    // The literal is split because \x7f would otherwise take the E as another hex digit. The
    // length 6 (one byte, "ELF", two NULs) is given because the constructor would stop at the
    // first NUL without it.
    Input("top/deeper/c.bin", std::string("\x7f" "ELF\0\0", 6));
    const auto s = ImportPaths({input_ + "/top"});
    // A file of no known format still counts among the files: 3 met, 1 of them unreadable, and one
    // recipe from each of the other two.
    EXPECT_EQ(s.files, 3u);
    EXPECT_EQ(s.unreadable, 1u);
    EXPECT_EQ(s.imported, 2u);
    EXPECT_EQ(Reopened(), (StoreImage{{"Imported", {{"Pancakes", "2 eggs\r\nmilk\r\n", "Mix.\r\n"}}}, {"Pies", {kAppleStored}}}));
}

TEST_F(ImportTest, CharactersTheCodePageLacksAreCountedPerCategory) {
    // Three characters lie outside ASCII: the one-third sign, a glass of milk and an en dash. The
    // first is spelled out as "1/3" and the second dropped, which makes 2 replaced. The dash has a
    // place in the code page, \x96, and is not counted.
    const std::string text = "Pancakes\n\n\xE2\x85\x93 cup milk \xF0\x9F\xA5\x9B\n\nMix \xE2\x80\x93 well.\n";
    exchange::ImportRequest request;
    request.paths = {Input("p.txt", text)};
    request.category = "Breakfast";
    const auto s = Import(request);
    ASSERT_EQ(s.categories.size(), 1u);
    EXPECT_EQ(s.categories[0].replaced, 2u);
    EXPECT_EQ(Reopened(), (StoreImage{{"Breakfast", {{"Pancakes", "1/3 cup milk \r\n", "Mix \x96 well.\r\n"}}}}));
}

// --- hostile input --------------------------------------------------------------------------------

TEST_F(ImportTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    const std::string fifo = input_ + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody opens the other end of the pipe, so a plain blocking open for reading would hang the
    // test here instead of failing it.
    const auto s = ImportPaths({fifo});
    EXPECT_EQ(s.unreadable, 1u);
    EXPECT_EQ(s.imported, 0u);
}

TEST_F(ImportTest, AMissingFileIsUnreadable) {
    const auto s = ImportPaths({input_ + "/no-such-file"});
    // The path named in the request counts as a file even though nothing is there, so the miss
    // shows in both numbers.
    EXPECT_EQ(s.files, 1u);
    EXPECT_EQ(s.unreadable, 1u);
}

TEST_F(ImportTest, AFortyMegabyteLineIsAccountedFor) {
    std::string file = MmFile({kApple});
    // The long line is 40u << 20 = 41,943,040 bytes, many times kPieceBytes. Recipes stand before
    // and after it, so the reader must both reject this one and find its way to the next head.
    file += "MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n\r\n      Title: Long\r\n Categories: Pies\r\n\r\n" +
            MmItem("1", "", "Egg") + "\r\n\r\n  " + std::string(40u << 20, 'x') + "\r\nMMMMM\r\n";
    file += MmFile({kLeek});
    std::vector<std::string> rejected;
    exchange::ImportRequest request;
    request.paths = {Input("long.mmf", file)};
    const auto s = Import(request, &rejected);
    EXPECT_EQ(s.imported, 2u);
    EXPECT_EQ(rejected, std::vector<std::string>{"Long: directions over 4095 bytes"});
}

TEST_F(ImportTest, NulBytesAndACutFileAreAccountedFor) {
    std::string file = MmFile({kApple});
    // The NUL is added through std::string(1, '\0') because a literal would end there. The recipe
    // is complete otherwise, so the NUL alone is the reason for its reject.
    file += std::string("MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n\r\n      Title: Nul\r\n Categories: Pies\r\n\r\n") +
            MmItem("1", "", "Egg") + "\r\n\r\n  a" + std::string(1, '\0') + "b\r\nMMMMM\r\n";
    // This recipe must stay last: it stops after an ingredient, with no directions and no closing
    // MMMMM, and the end of the file is what cuts it.
    file += "MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n\r\n      Title: Cut\r\n Categories: Pies\r\n\r\n" +
            MmItem("1", "", "Egg");
    std::vector<std::string> rejected;
    exchange::ImportRequest request;
    request.paths = {Input("nul.mmf", file)};
    const auto s = Import(request, &rejected);
    EXPECT_EQ(s.imported, 1u);
    EXPECT_EQ(rejected, (std::vector<std::string>{"Nul: a NUL byte in the text", "Cut: the file ends inside the recipe"}));
}

TEST_F(ImportTest, AFileReadInPiecesLosesNoRecipeAtTheCuts) {
    std::vector<MmRecipe> many;
    // Numbering from 100000 keeps all titles at six digits, so their sorted order is the order
    // written and index 59999 is the last recipe made. The 60,000 also stay below the 65,535 a
    // category can hold.
    for (int i = 0; i < 60000; ++i)
        many.push_back({"Recipe " + std::to_string(100000 + i), "Bulk", {MmItem("1", "c", "Flour")},
                        {"Mix well and bake for " + std::to_string(i) + " minutes."}});
    const std::string file = MmFile(many);
    // More than two pieces means at least two cuts; should kPieceBytes grow, this fails rather
    // than letting the test pass without any.
    ASSERT_GT(file.size(), 2 * exchange::kPieceBytes);
    const auto s = ImportPaths({Input("bulk.mmf", file)});
    EXPECT_EQ(s.imported, many.size());
    EXPECT_EQ(s.rejected, 0u);
    const StoreImage image = Reopened();
    ASSERT_EQ(image.size(), 1u);
    ASSERT_EQ(image[0].recipes.size(), many.size());
    EXPECT_EQ(image[0].recipes[59999].directions, "Mix well and bake for 59999 minutes.");
}

}  // namespace

namespace {

TEST_F(ImportTest, AutoLooksAgainWhileTheFileHasShownOnlyAscii) {
    std::vector<MmRecipe> many;
    for (int i = 0; i < 40000; ++i)
        many.push_back({"Plain " + std::to_string(100000 + i), "Bulk", {MmItem("1", "c", "Flour")},
                        {"Mix well and bake for a while, then let it cool."}});
    // Only this last recipe has bytes above 127: \x82, \x8A and \x81, which are é, è and ü in code
    // page 437. All that comes before it gives no hint of the encoding.
    many.push_back({"Caf\x82 cr\x8A" "me", "Bulk", {MmItem("1", "c", "M\x81sli")}, {"R\x81hren."}});
    const std::string file = MmFile(many);
    ASSERT_GT(file.size(), exchange::kPieceBytes + exchange::kFormatHeadBytes);
    // Import() sets up its own observer, which only hears of rejects. To get at fileDone, the test
    // opens the store, runs the import and closes the store itself, in the same order.
    ResetStore(dir_);
    ASSERT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok);
    exchange::ImportRequest request;
    request.paths = {Input("late.mmf", file)};
    exchange::ImportObserver observer;
    // Starts as Auto so that a fileDone that is never called, or reports no decision, fails the
    // check for Cp437.
    exchange::Encoding seen = exchange::Encoding::Auto;
    observer.fileDone = [&](const exchange::FileReport& f) { seen = f.encoding; };
    const auto s = exchange::RunImport(request, observer);
    ResetStore();
    EXPECT_EQ(s.imported, many.size());
    EXPECT_EQ(seen, exchange::Encoding::Cp437);
    const StoreImage image = Reopened();
    ASSERT_EQ(image.size(), 1u);
    // The title sorts ahead of every "Plain ..." one, so it is at the front though it was last in
    // the file. Its letters are now in the store's code page: \x82 became \xE9 and \x8A became
    // \xE8.
    EXPECT_EQ(image[0].recipes.front().title, "Caf\xE9 cr\xE8me");
    EXPECT_EQ(image[0].recipes.front().ingredients, "1 c M\xFCsli");
}

}  // namespace

namespace {

TEST_F(ImportTest, APieceIsNeverCutInsideALine) {
    // A direction line running past the first pieces read holds, where one read ends, text that
    // would be a recipe head at the start of a line.
    const std::string head = "MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n\r\n      Title: Long\r\n"
                             " Categories: Pies\r\n\r\n" + MmItem("1", "", "Egg") + "\r\n\r\n  ";
    const std::size_t boundary = exchange::kFormatHeadBytes + exchange::kPieceBytes - 1;
    // The filler brings head and x's to exactly `boundary` bytes, so the first dash is the last
    // byte of the first kFormatHeadBytes + kPieceBytes. The count is unsigned, so `head` must not
    // be longer than `boundary`.
    std::string file = head + std::string(boundary - head.size(), 'x') + "-----Meal-Master yyy\r\nMMMMM\r\n";
    // Chatter after it, so that the next read neither reaches the end of the file nor a real head.
    for (std::size_t i = 0; i < exchange::kPieceBytes / 8; ++i) file += "chatter\n";
    // The chatter is 8 bytes a line, kPieceBytes / 8 times, so about one whole piece lies between
    // the long recipe and this real one.
    file += MmFile({{"Apple pie", "Pies", {MmItem("6", "", "Apples")}, {"Bake."}}});
    std::vector<std::string> rejected;
    exchange::ImportRequest request;
    request.paths = {Input("long.mmf", file)};
    const auto s = Import(request, &rejected);
    EXPECT_EQ(s.imported, 1u);
    // A single reject shows that the look-alike head opened no second recipe: the long line was
    // taken as one line of directions.
    EXPECT_EQ(rejected, std::vector<std::string>{"Long: directions over 4095 bytes"});
}

}  // namespace

namespace {

// The same recipe met twice in one run is a duplicate the second time, wherever it comes from.
TEST_F(ImportTest, ARecipeMetTwiceInOneImportIsStoredOnce) {
    // The page is left without its closing tags so that the third case can append the script block
    // once more and then close the page.
    const std::string page = std::string("<!DOCTYPE html><html><head>") +
                             "<script type=\"application/ld+json\">{\"@context\":\"https://schema.org\",\"@type\":"
                             "\"Recipe\",\"name\":\"Toast\",\"recipeIngredient\":[\"1 slice bread\"],"
                             "\"recipeInstructions\":\"Toast it.\"}</script>";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::size_t imported, duplicates;
    };
    // The two numbers are recipes imported and duplicates met. Two files of apple, leek and leek,
    // apple hold 4 recipes, 2 of them different: 2 imported, 2 duplicates.
    const std::vector<Case> cases = {
        {"one file holding it twice", {{"a.mmf", MmFile({kApple, kLeek, kApple})}}, 2, 1},
        {"two files of one export", {{"a.mmf", MmFile({kApple, kLeek})}, {"b.mmf", MmFile({kLeek, kApple})}}, 2, 2},
        {"two blocks of one page", {{"p.html", page + page.substr(page.find("<script")) + "</head></html>"}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The input directory is not made again here, as the store's is, because Input() creates
        // the missing folders of each path.
        std::filesystem::remove_all(input_);
        std::vector<std::string> paths;
        for (const auto& [name, bytes] : c.files) paths.push_back(Input(name, bytes));
        const auto first = ImportPaths(paths);
        EXPECT_EQ(first.imported, c.imported);
        EXPECT_EQ(first.duplicates, c.duplicates);
        std::size_t stored = 0;
        for (const auto& category : Reopened()) stored += category.recipes.size();
        EXPECT_EQ(stored, c.imported);
        const auto again = ImportPaths(paths);
        EXPECT_EQ(again.imported, 0u);
        // With everything stored already, even the first meeting is a duplicate: for the first
        // case 2 + 1 = 3.
        EXPECT_EQ(again.duplicates, c.imported + c.duplicates);
        exchange::ImportRequest keep;
        keep.paths = paths;
        keep.keepDuplicates = true;
        // A dry run is enough to see that keepDuplicates counts every copy, those repeated within
        // the run as well as those already stored.
        keep.dryRun = true;
        EXPECT_EQ(Import(keep).imported, c.imported + c.duplicates);
    }
}

}  // namespace

namespace {

// A long description no longer costs a recipe whose steps fit; the summary counts it.
TEST_F(ImportTest, ALongDescriptionGivesWayToTheSteps) {
    // The loops end at 3007 bytes of description and 3002 of steps. Either fits in the 4095 bytes
    // of directions, but both together do not, so something has to give way.
    std::string description, steps;
    while (description.size() < 3000) description += "A stew to warm a winter night. ";
    while (steps.size() < 3000) steps += "Stir now and then. ";
    const std::string json = "{\"@type\":\"Recipe\",\"name\":\"Stew\",\"recipeYield\":\"4\",\"description\":\"" +
                             description + "\",\"recipeIngredient\":[\"1 onion\"],\"recipeInstructions\":\"" + steps +
                             "\"}";
    std::vector<std::string> rejected;
    exchange::ImportRequest request;
    request.paths = {Input("stew.json", json)};
    const auto s = Import(request, &rejected);
    EXPECT_EQ(rejected, std::vector<std::string>{});
    EXPECT_EQ(s.imported, 1u);
    EXPECT_EQ(s.shortened, 1u);
    ASSERT_EQ(s.categories.size(), 1u);
    EXPECT_EQ(s.categories[0].shortened, 1u);
    const StoreImage image = Reopened();
    ASSERT_EQ(image.size(), 1u);
    const std::string& stored = image[0].recipes.at(0).directions;
    EXPECT_LE(stored.size(), 4095u);
    EXPECT_EQ(stored.substr(0, 28), "Description: A stew to warm ");
    // The cut is marked with "..." and falls on the description alone: the yield line after it is
    // whole, and a blank line still parts it from the steps.
    EXPECT_NE(stored.find("...\r\nYield: 4\r\n\r\n"), std::string::npos);
    EXPECT_EQ(stored.substr(stored.size() - 18), "Stir now and then.");
    // Imported again, it is the same recipe.
    EXPECT_EQ(ImportPaths(request.paths).duplicates, 1u);
}

}  // namespace

namespace {

// A category whose recipes were all rejected was not made: the summary does not call it new.
TEST_F(ImportTest, ACategoryOfRejectedRecipesOnlyIsNotNew) {
    // The title is one character over the limit of 119, and this is the only recipe for "Big", so
    // that category ends up with nothing to store.
    const MmRecipe tooLong{std::string(120, 'T'), "Big", {MmItem("1", "", "Egg")}, {"Beat."}};
    const auto s = ImportPaths({Input("a.mmf", MmFile({tooLong, kApple}))});
    // "Big" is still listed, so that its reject can be counted somewhere, but it is neither marked
    // as created nor found in the reopened store.
    ASSERT_EQ(s.categories.size(), 2u);
    EXPECT_EQ(s.categories[0].name, "Big");
    EXPECT_EQ(s.categories[0].rejected, 1u);
    EXPECT_FALSE(s.categories[0].created);
    EXPECT_EQ(s.categories[1].name, "Pies");
    EXPECT_TRUE(s.categories[1].created);
    EXPECT_EQ(Reopened(), (StoreImage{{"Pies", {kAppleStored}}}));
}

}  // namespace
