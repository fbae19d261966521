// SPDX-License-Identifier: MIT
// Exports from elsewhere are outside input: whatever they say, nothing outside the export and data
// directories is read or written, nothing crashes, and the messages are the program's own.
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "tests/transfer/export_builder.h"

namespace {

// The text lengths matter later: both of kBroth's texts are 7 bytes long, the line end counting as
// two, and the saved recipe record is checked against those numbers.
const SeedRecipe kBroth{"Broth", "bones\r\n", "Simmer."};
const SeedRecipe kStew{"Stew", "beef\r\n", "Stew it."};

// One category record as an export might state it, with the error it must cause. The expected box
// is put together from message, the category name and problem, so problem must repeat the file
// name exactly as the record spells it.
struct HostileName {
    const char* what;
    std::string indexFile;
    std::string dataFile;
    const char* message;
    const char* problem;  // why, naming the file
};

// GoogleTest finds this overload through the argument's namespace and prints the label for a
// failing case instead of a dump of the struct's bytes.
void PrintTo(const HostileName& c, std::ostream* os) { *os << c.what; }

class HostileNameTest : public TransferTest, public ::testing::WithParamInterface<HostileName> {};

// A genuine SOUPS pair lies in the export directory, so each case has one bad name at most and the
// refusal can be put down to that name alone.
TEST_P(HostileNameTest, RecordNamingAnythingButAPlainFileThereIsRefused) {
    const HostileName& c = GetParam();
    // What a hostile record could point at: a file beside the export directory, links, a pipe.
    WriteBytes(StartDir() + "/secret.idx", BytesOf("not for import"));
    WriteBytes(StartDir() + "/secret.rcp", BytesOf("not for import"));
    WriteExportedCategoryFiles(ExportDir(), {"Soups", "SOUPS", {kBroth}});
    std::filesystem::create_directory(ExportPath("sub"));
    // The link leads to an ordinary file, so a check that follows links would take it for a plain
    // one; the entry itself has to be examined.
    std::filesystem::create_symlink(StartDir() + "/secret.idx", ExportPath("LINK.IDX"));
    // Nobody ever writes to this pipe. A plain blocking open for reading would hang here, so the
    // type has to be known before the load waits on the file.
    ASSERT_EQ(::mkfifo(ExportPath("PIPE.IDX").c_str(), 0600), 0);
    WriteBytes(ExportPath("catgeory.idx"), CategoryIndexBytes({{"Soups", c.indexFile, c.dataFile, 1}}));
    Start();
    // The answers to the dialogs and the message box are queued before the command is sent,
    // because the command runs through them before it returns.
    ExpectLoadCategorySource(ExportDir());
    ExpectLoadCategoryList({0});
    script.ExpectMessage(std::string(c.message) + "\n\nCategory \"Soups\": " + c.problem +
                             ".\nNone of the chosen categories has been loaded.",
                         "Error", MB_ICONSTOP);
    Command(CM_LOAD_CATEGORY);

    EXPECT_TRUE(CategoryEntries().empty()) << c.what;
    EXPECT_FALSE(ControlEnabled(IDC_CATEGORY_LIST)) << c.what;
    // Nothing may be left of a load that stopped halfway. In the two data file cases the index
    // name is good, and even then no copy of that index may remain.
    EXPECT_EQ(FilesIn(DataDir()), (std::vector<std::string>{"category.idx"})) << c.what;
    EXPECT_EQ(ReadFile(StartDir() + "/secret.idx"), BytesOf("not for import")) << c.what;
}

// The first seven names fail by their spelling alone, including the backslash and drive forms,
// which Linux itself would accept as file names. The next three are well spelled but lead to a
// directory, a link and a pipe. The last two pair a good index with a bad data file, so the error
// changes to the data file's.
INSTANTIATE_TEST_SUITE_P(
    Names, HostileNameTest,
    ::testing::Values(
        HostileName{"parent directory", "../secret.idx", "SOUPS.rcp", "Unable to Copy Index File", "../secret.idx is not a file name inside the source directory"},
        HostileName{"absolute path", "/etc/passwd", "SOUPS.rcp", "Unable to Copy Index File", "/etc/passwd is not a file name inside the source directory"},
        HostileName{"subdirectory", "sub/SOUPS.idx", "SOUPS.rcp", "Unable to Copy Index File", "sub/SOUPS.idx is not a file name inside the source directory"},
        HostileName{"backslash", "..\\secret.idx", "SOUPS.rcp", "Unable to Copy Index File", "..\\secret.idx is not a file name inside the source directory"},
        HostileName{"drive", "C:SOUPS.idx", "SOUPS.rcp", "Unable to Copy Index File", "C:SOUPS.idx is not a file name inside the source directory"},
        HostileName{"dot dot", "..", "SOUPS.rcp", "Unable to Copy Index File", ".. is not a file name inside the source directory"},
        HostileName{"empty", "", "SOUPS.rcp", "Unable to Copy Index File", "(no name) is not a file name inside the source directory"},
        HostileName{"directory", "sub", "SOUPS.rcp", "Unable to Copy Index File", "sub is not a plain file"},
        HostileName{"symbolic link", "LINK.IDX", "SOUPS.rcp", "Unable to Copy Index File", "LINK.IDX is not a plain file"},
        HostileName{"pipe", "PIPE.IDX", "SOUPS.rcp", "Unable to Copy Index File", "PIPE.IDX is not a plain file"},
        HostileName{"data file outside", "SOUPS.idx", "../secret.rcp", "Unable to Copy Data File", "../secret.rcp is not a file name inside the source directory"},
        HostileName{"data file absolute", "SOUPS.idx", "/etc/passwd", "Unable to Copy Data File", "/etc/passwd is not a file name inside the source directory"}),
    [](const ::testing::TestParamInfo<HostileName>& info) {
        // GoogleTest accepts only letters, digits and underscores in a case name, so "symbolic
        // link" becomes symbolic_link. Labels must stay distinct after this replacement, since
        // duplicate names are rejected.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Counts beyond what a file holds: the lists show whole records only, and only those can be loaded.
struct CountCase {
    const char* what;
    int count;         // the count the file states
    int extraBytes;    // bytes of a torn record behind the whole ones
};

class OverstatedCountTest : public TransferTest, public ::testing::WithParamInterface<CountCase> {};

// The index holds two whole records whatever count it states, so the list must show the smaller of
// the count and two. With a count of 3 and 100 stray bytes, Apple and Mango appear and the torn
// third does not.
TEST_P(OverstatedCountTest, CategoryListShowsOnlyWholeRecords) {
    const CountCase& c = GetParam();
    std::vector<CategorySpec> specs = {WriteExportedCategoryFiles(ExportDir(), {"Apple", "APPLE", {kBroth}}),
                                       WriteExportedCategoryFiles(ExportDir(), {"Mango", "MANGO", {}})};
    Bytes index = CategoryIndexBytes(specs, c.count);
    index.insert(index.end(), static_cast<std::size_t>(c.extraBytes), 'x');
    WriteBytes(ExportPath("catgeory.idx"), index);
    Start();
    std::vector<std::string> listed;
    ExpectLoadCategorySource(ExportDir());
    // With no positions given and true passed, everything listed is chosen, so the categories
    // loaded afterwards must equal the names collected in listed.
    ExpectLoadCategoryList({}, true, &listed);
    Command(CM_LOAD_CATEGORY);
    const std::vector<std::string> expected = c.count >= 2   ? std::vector<std::string>{"Apple", "Mango"}
                                              : c.count == 1 ? std::vector<std::string>{"Apple"}
                                                             : std::vector<std::string>{};
    EXPECT_EQ(listed, expected) << c.what;
    EXPECT_EQ(CategoryEntries(), expected) << c.what;
}

TEST_P(OverstatedCountTest, RecipeListShowsOnlyWholeRecords) {
    const CountCase& c = GetParam();
    WriteRecipeExport(ExportDir(), {kBroth, kStew});
    Bytes index = ReadFile(ExportPath("recipe.idx"));
    // The count is the first two bytes of the index, low byte first: 7 is stored as 07 00 and
    // 65535 as ff ff. Patching it here leaves the two records behind it as they were written.
    index[0] = static_cast<char>(c.count & 0xff);
    index[1] = static_cast<char>(c.count >> 8);
    index.insert(index.end(), static_cast<std::size_t>(c.extraBytes), 'x');
    WriteBytes(ExportPath("recipe.idx"), index);
    // Loaded recipes go into the current category, so an empty one is seeded; whatever it holds
    // afterwards came from the export.
    Seed({{"Soups", {}}});
    Start();
    std::vector<std::string> listed;
    ExpectPathDialog(ExportDir());
    ExpectLoadRecipeList({}, true, &listed);
    Command(CM_LOAD_RECIPE);
    const std::vector<std::string> expected = c.count >= 2   ? std::vector<std::string>{"Broth", "Stew"}
                                              : c.count == 1 ? std::vector<std::string>{"Broth"}
                                                             : std::vector<std::string>{};
    EXPECT_EQ(listed, expected) << c.what;
    EXPECT_EQ(RecipeEntries(), expected) << c.what;
}

// 65535 is the most the two count bytes can state, and would turn into -1 if read as a signed
// 16-bit number. The case with a count of 1 shows that the count also limits the list when more
// records follow.
INSTANTIATE_TEST_SUITE_P(Counts, OverstatedCountTest,
                         ::testing::Values(CountCase{"exact", 2, 0}, CountCase{"count beyond the file", 7, 0},
                                           CountCase{"torn record behind", 3, 100},
                                           CountCase{"largest count", 65535, 0},
                                           CountCase{"fewer than the records", 1, 0}, CountCase{"zero", 0, 0}));

// The data file is 10000 bytes, 5000 of i and then 5000 of d, so each loaded text shows which part
// of the file it was read from.
TEST_F(TransferTest, RecipeLengthsAndOffsetsBeyondTheLimitsAreBounded) {
    Bytes data = BytesOf(std::string(5000, 'i') + std::string(5000, 'd'));
    WriteBytes(ExportPath("recipe.rcp"), data);
    // Beyond starts far past the end of the file, and adding its length to its offset overflows 32
    // bits. Tail starts at 9990: its 4 bytes of ingredients end at 9994, which leaves 6 bytes for
    // directions that claim 60000. The last title is one character longer than what is kept.
    WriteBytes(ExportPath("recipe.idx"), RecipeExportIndexBytes({{"Huge", 0, 5000, 5000},
                                                                 {"Beyond", 0xFFFFFFF0u, 65535, 65535},
                                                                 {"Tail", 9990, 4, 60000},
                                                                 {std::string(120, 'T'), 0, 3, 3}}));
    Seed({{"Soups", {}}});
    Start();
    std::vector<std::string> listed;
    ExpectPathDialog(ExportDir());
    ExpectLoadRecipeList({}, true, &listed);
    Command(CM_LOAD_RECIPE);
    // This has to stop the test on a mismatch, because the next line reads the fourth entry.
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[3], std::string(119, 'T'));

    std::map<std::string, SeedRecipe> loaded;
    for (RecipeNode* n = Store().RecipeList; n; n = n->Next) {
        EXPECT_LE(n->Rec.IngredientsLen, 2047);
        EXPECT_LE(n->Rec.DirectionsLen, 4095);
        loaded[FieldText(n->Rec.Title)] = StoredRecipe(*n);
    }
    EXPECT_EQ(loaded["Huge"].Ingredients, std::string(2047, 'i'));
    // Directions start after the stated 5000 bytes of ingredients, not after the 2047 that are
    // kept. Starting at the shortened length would give a text beginning with i.
    EXPECT_EQ(loaded["Huge"].Directions, std::string(4095, 'd'));
    EXPECT_EQ(loaded["Beyond"].Ingredients, "");
    EXPECT_EQ(loaded["Tail"].Ingredients, "dddd");
    EXPECT_EQ(loaded["Tail"].Directions, "dddddd");
    EXPECT_EQ(loaded[std::string(119, 'T')].Ingredients, "iii");
    // The data file holds exactly the texts the records count.
    std::size_t total = 0;
    // Huge adds 2047 + 4095 = 6142 bytes and Tail 4 + 6 = 10. A larger file would mean that the
    // cut-off parts of the texts had been stored too.
    for (RecipeNode* n = Store().RecipeList; n; n = n->Next) total += n->Rec.IngredientsLen + n->Rec.DirectionsLen;
    EXPECT_EQ(ReadFile(DataPath("Soups.rcp")).size(), total);
}

// Both exports start with one real record, a count far too high and a torn tail. Saving must drop
// the tail, put the new record straight after the old one and state a count of two.
TEST_F(TransferTest, SaveIntoAnIndexWithAnOverstatedCountLeavesCountEqualToRecords) {
    Seed({{"Soups", {kBroth}}});
    const CategorySpec old = WriteExportedCategoryFiles(ExportDir(), {"Old", "OLD", {}});
    Bytes index = CategoryIndexBytes({old}, 900);
    index.insert(index.end(), 20, 'x');
    WriteBytes(ExportPath("catgeory.idx"), index);
    WriteBytes(ExportPath("recipe.idx"), Concat({RecipeExportIndexBytes({{"Old", 0, 1, 1}}, 40), BytesOf("torn")}));
    WriteBytes(ExportPath("recipe.rcp"), BytesOf("ab"));
    Start();
    SaveCategories(ExportDir(), {0});
    SaveRecipe(ExportDir(), 0);
    EXPECT_EQ(ReadFile(ExportPath("catgeory.idx")), CategoryIndexBytes({old, {"Soups", "Soups.idx", "Soups.rcp", 1}}));
    // Broth's offset is 2 because the data file already held the two bytes "ab"; its texts are
    // appended behind them.
    EXPECT_EQ(ReadFile(ExportPath("recipe.idx")), RecipeExportIndexBytes({{"Old", 0, 1, 1}, {"Broth", 2, 7, 7}}));
}

TEST_F(TransferTest, ExportIntoTheDataDirectoryIsRefused) {
    // A category named Recipe owns "Recipe.idx": a recipe export there would overwrite it.
    Seed({{"Recipe", {kBroth}}});
    Start();
    // The state is recorded after Start, so that files written while starting up do not count as
    // changes made by the refused exports.
    const std::vector<std::string> files = FilesIn(DataDir());
    const Bytes index = ReadFile(DataPath("Recipe.idx")), categories = ReadFile(DataPath("category.idx"));
    // The closing slash makes the save aim at category.idx, which exists in the data directory,
    // hence the failure to open. The "." below has no slash and aims at catgeory.idx, which is not
    // there, hence the failure to create.
    ExpectSaveCategoryDialog(DataDir() + "/", {0});
    script.ExpectMessage("Unable to Open Category Index", "Error", MB_ICONSTOP);
    Command(CM_SAVE_CATEGORY);
    ExpectSaveCategoryDialog(".", {0});
    script.ExpectMessage("Unable to Create Category Index", "Error", MB_ICONSTOP);
    Command(CM_SAVE_CATEGORY);
    ExpectPathDialog(DataDir());
    script.ExpectMessage("Unable to open data file", "Error", MB_ICONSTOP);
    Command(CM_SAVE_RECIPE);
    EXPECT_EQ(FilesIn(DataDir()), files);
    EXPECT_EQ(ReadFile(DataPath("Recipe.idx")), index);
    EXPECT_EQ(ReadFile(DataPath("category.idx")), categories);
}

// Both index names exist, as pipes without a writer, so a blocking open would never return. Each
// command must instead report its error and leave the seeded category and recipe alone.
TEST_F(TransferTest, ExportIndexesThatAreNotPlainFilesAreNotWaitedOn) {
    ASSERT_EQ(::mkfifo(ExportPath("catgeory.idx").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(ExportPath("recipe.idx").c_str(), 0600), 0);
    Seed({{"Soups", {kBroth}}});
    Start();
    // The list starts with a marker entry, so finding it empty proves that the list dialog did
    // open and showed nothing.
    std::vector<std::string> listed = {"untouched"};
    ExpectLoadCategorySource(ExportDir());
    ExpectLoadCategoryList({}, true, &listed);
    script.ExpectMessage("Unable to open Category Index File", "Error", MB_ICONSTOP);
    Command(CM_LOAD_CATEGORY);
    EXPECT_TRUE(listed.empty());
    ExpectPathDialog(ExportDir());
    ExpectLoadRecipeList({}, true);
    script.ExpectMessage("Unable to open recipe index file.", "Error", MB_ICONSTOP);
    Command(CM_LOAD_RECIPE);
    ExpectSaveCategoryDialog(ExportDir(), {0});
    script.ExpectMessage("Unable to Open Category Index", "Error", MB_ICONSTOP);
    Command(CM_SAVE_CATEGORY);
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Soups"}));
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Broth"}));
}

// An export index whose count promises records it does not hold is put right before the save
// copies anything, so even a save that stops at its first category leaves a count that its records
// bear out.
TEST_F(TransferTest, ASaveThatStopsLeavesTheExportCountAsItsRecordsBearItOut) {
    const CategorySpec apple = WriteExportedCategoryFiles(ExportDir(), {"Apple", "APPLE", {kBroth}});
    // Each case gives the index bytes before the failed save and after it. The bytes 3, 0 are a
    // count of three with no records and must become zero; a count of 7 over one record must
    // become 1.
    const struct {
        const char* what;
        Bytes index, after;
    } cases[] = {{"a count and no records", {3, 0}, {0, 0}},
                 {"a count beyond its one record", CategoryIndexBytes({apple}, 7), CategoryIndexBytes({apple})}};
    Seed({{"Soups", {kBroth}}});
    // The category's own data file is swapped for a pipe, so the save fails on the first category
    // chosen, after the export index has been dealt with.
    std::filesystem::remove(DataPath("Soups.rcp"));
    ASSERT_EQ(::mkfifo(DataPath("Soups.rcp").c_str(), 0600), 0);
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The index is written afresh for each case, so what the previous save left behind has no
        // influence.
        WriteBytes(ExportPath("catgeory.idx"), c.index);
        ExpectSaveCategoryDialog(ExportDir(), {0});
        script.ExpectMessage("Unable to Copy Data File\n\nCategory \"Soups\": Soups.rcp is not a plain file.",
                             "Error", MB_ICONSTOP);
        ::alarm(20);  // should the copy wait for a writer after all, the test ends here instead of hanging
        Command(CM_SAVE_CATEGORY);
        ::alarm(0);
        // Checked within the loop, so a message that never came is blamed on its own case and not
        // on the next.
        EXPECT_EQ(script.Pending(), 0u);
        // Soups must not appear in the index, since its files were not copied; the corrected count
        // is the one change.
        EXPECT_EQ(ReadFile(ExportPath("catgeory.idx")), c.after);
    }
}

}  // namespace
