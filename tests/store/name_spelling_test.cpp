// SPDX-License-Identifier: MIT
// File names in their two spellings: the Windows-1252 bytes a record holds and the UTF-8 a medium that
// takes only UTF-8 names keeps them in. Names are found in either spelling and either letter case,
// and a medium that refuses the bytes gets the file under the UTF-8 spelling.
#include <sys/stat.h>

#include "store/atomic_write.h"
#include "store/name_spelling.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_image.h"

namespace {

// "Crêpes" as a record holds it and as a UTF-8 medium holds it.
const std::string kCrepesCp1252 = "Cr\xea" "pes";
const std::string kCrepesUtf8 = "Cr\xc3\xaa" "pes";

std::string Readable(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

struct SpellingCase {
    const char* what;
    std::string cp1252;
    std::string utf8;
};

void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.what; }

class SpellingTest : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(SpellingTest, BothWaysGiveTheSameCharacters) {
    const SpellingCase& c = GetParam();
    EXPECT_EQ(Utf8Spelling(c.cp1252), c.utf8);
    EXPECT_EQ(Cp1252Spelling(c.utf8), c.cp1252);
    EXPECT_TRUE(IsValidUtf8(c.utf8));
    EXPECT_EQ(HasNonAscii(c.cp1252), c.cp1252 != c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SpellingTest,
    ::testing::Values(SpellingCase{"plain ASCII", "Soups.idx", "Soups.idx"},
                      SpellingCase{"e circumflex", kCrepesCp1252 + ".idx", kCrepesUtf8 + ".idx"},
                      SpellingCase{"German sharp s and umlaut", "Gr\xfc\xdf" "e", "Gr\xc3\xbc\xc3\x9f" "e"},
                      SpellingCase{"euro sign of the 0x80 row", "\x80" "5", "\xe2\x82\xac" "5"},
                      SpellingCase{"oe ligature of the 0x80 row", "\x9c" "uf", "\xc5\x93" "uf"},
                      SpellingCase{"byte left undefined by the code page", "a\x81" "b", "a\xc2\x81" "b"},
                      SpellingCase{"y diaeresis, the last byte", "\xff", "\xc3\xbf"}),
    [](const ::testing::TestParamInfo<SpellingCase>& info) { return Readable(info.param.what); });

TEST(SpellingTest, NamesThatAreNoUtf8OfWindows1252AreNotTakenBack) {
    EXPECT_EQ(Cp1252Spelling(kCrepesCp1252), "");          // not UTF-8 at all
    EXPECT_EQ(Cp1252Spelling("\xe4\xb8\xad"), "");          // a character the code page lacks
    EXPECT_EQ(Cp1252Spelling("\xc3"), "");                  // cut inside a sequence
    EXPECT_EQ(Cp1252Spelling("\xc0\xaf"), "");              // overlong form of "/"
    EXPECT_FALSE(IsValidUtf8("\xed\xa0\x80"));              // a surrogate
    EXPECT_EQ(FoldedRecordSpelling(kCrepesUtf8 + ".idx"), "CR\xea" "PES.IDX");
    EXPECT_EQ(FoldedRecordSpelling("soups.rcp"), "SOUPS.RCP");
    EXPECT_EQ(WithUtf8FileName("/media/fat/" + kCrepesCp1252 + ".rcp"), "/media/fat/" + kCrepesUtf8 + ".rcp");
    EXPECT_EQ(WithUtf8FileName("/media/Cr\xea" "pes/soups.rcp"), "/media/Cr\xea" "pes/soups.rcp");
}

// Which file a name from a record finds when the directory holds several spellings of it.
struct LookUpCase {
    const char* what;
    std::vector<std::string> onDisk;
    std::string record;
    std::string found;  // "" when none matches: the name as given
};

void PrintTo(const LookUpCase& c, std::ostream* os) { *os << c.what; }

class LookUpTest : public StoreTest, public ::testing::WithParamInterface<LookUpCase> {};

TEST_P(LookUpTest, ExactBytesThenUtf8ThenAnyCase) {
    const LookUpCase& c = GetParam();
    for (const std::string& name : c.onDisk) WriteText(name, name);
    const std::string expected = c.found.empty() ? c.record : c.found;
    EXPECT_EQ(FindInDirectory(dir_, c.record), Path(expected));
    EXPECT_EQ(StorePath(c.record), Path(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, LookUpTest,
    ::testing::Values(
        LookUpCase{"exact bytes", {kCrepesCp1252 + ".rcp"}, kCrepesCp1252 + ".rcp", kCrepesCp1252 + ".rcp"},
        LookUpCase{"UTF-8 spelling", {kCrepesUtf8 + ".rcp"}, kCrepesCp1252 + ".rcp", kCrepesUtf8 + ".rcp"},
        LookUpCase{"exact bytes before UTF-8", {kCrepesUtf8 + ".rcp", kCrepesCp1252 + ".rcp"}, kCrepesCp1252 + ".rcp",
                   kCrepesCp1252 + ".rcp"},
        LookUpCase{"UTF-8 before another case", {"CR\xea" "PES.RCP", kCrepesUtf8 + ".rcp"}, kCrepesCp1252 + ".rcp",
                   kCrepesUtf8 + ".rcp"},
        LookUpCase{"upper case of the bytes", {"CR\xea" "PES.RCP"}, kCrepesCp1252 + ".rcp", "CR\xea" "PES.RCP"},
        LookUpCase{"upper case in UTF-8", {"CR\xc3\xaa" "PES.RCP"}, kCrepesCp1252 + ".rcp", "CR\xc3\xaa" "PES.RCP"},
        LookUpCase{"bytes in another case before UTF-8 in another case", {"CR\xc3\xaa" "PES.RCP", "cr\xea" "pes.RCP"},
                   kCrepesCp1252 + ".rcp", "cr\xea" "pes.RCP"},
        LookUpCase{"no such name", {"Soups.rcp"}, kCrepesCp1252 + ".rcp", ""},
        LookUpCase{"plain ASCII in upper case", {"SOUPS.RCP"}, "Soups.rcp", "SOUPS.RCP"}),
    [](const ::testing::TestParamInfo<LookUpCase>& info) { return Readable(info.param.what); });

// A medium that refuses names that are no UTF-8, as FAT mounted with iocharset=utf8 does.
class Utf8OnlyMediumTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        SimulateUtf8OnlyMediumForTesting(dir_);
    }
    void TearDown() override {
        SimulateUtf8OnlyMediumForTesting("");
        StoreTest::TearDown();
    }
};

TEST_F(Utf8OnlyMediumTest, FilesAreMadeAndFoundUnderTheUtf8Spelling) {
    const std::string name = Path(kCrepesCp1252 + ".idx");
    ASSERT_TRUE(WriteWholeFile(name, "abc", 3));
    EXPECT_TRUE(Exists(kCrepesUtf8 + ".idx"));
    EXPECT_FALSE(Exists(kCrepesCp1252 + ".idx"));
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(FileSizeOf(name), 3);
    auto file = StoreFile::Open(name, OpenMode::Read);
    ASSERT_TRUE(file);
    char got[3] = {};
    EXPECT_EQ(file->Read(got, 3), 3u);
    EXPECT_EQ(std::string(got, 3), "abc");
    file.reset();

    ASSERT_TRUE(RenameFile(name, Path(kCrepesCp1252 + ".rcp")));
    EXPECT_TRUE(Exists(kCrepesUtf8 + ".rcp"));
    EXPECT_FALSE(Exists(kCrepesUtf8 + ".idx"));
    ASSERT_TRUE(RemoveFile(Path(kCrepesCp1252 + ".rcp")));
    EXPECT_FALSE(Exists(kCrepesUtf8 + ".rcp"));
    EXPECT_FALSE(FileExists(name));
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(Utf8OnlyMediumTest, ACategoryWithAnAccentedNameIsAddedCompactedAndReadBack) {
    ASSERT_TRUE(OpenStore(dir_));
    char indexName[16] = {};
    MakeIndexFileName(("Cr\xea" "pes & Desserts"), indexName);
    ASSERT_EQ(std::string(indexName), kCrepesCp1252 + ".idx");
    CategoryNode* node = InsertCategory(0);
    SetField(node->Rec.Name, "Cr\xea" "pes & Desserts");
    SetField(node->Rec.IndexFile, indexName);
    SetField(node->Rec.DataFile, DataFileNameFor(indexName));
    ASSERT_TRUE(WriteWholeFile(StorePath(indexName), "", 0));
    ASSERT_TRUE(WriteWholeFile(StorePath(DataFileNameFor(indexName)), "", 0));
    Store().CategoryCount = 1;
    Store().CurrentCategory = node;
    const Recipe recipes[] = {{"Galette", "flour", "Fold."}, {"Suzette", "oranges", "Flame."}};
    for (const Recipe& r : recipes) {
        RecipeNode* n = AppendRecipe();
        SetField(n->Rec.Title, r.title);
        n->Rec.IngredientsLen = static_cast<std::uint16_t>(r.ingredients.size());
        n->Rec.DirectionsLen = static_cast<std::uint16_t>(r.directions.size());
        ASSERT_TRUE(AppendTextBlock(node->Rec.DataFile, r.ingredients.data(), n->Rec.IngredientsLen,
                                    r.directions.data(), n->Rec.DirectionsLen, &n->Rec.TextOffset));
        ++node->Rec.RecipeCount;
    }
    ASSERT_EQ(DeleteRecipe(0), 0);
    --node->Rec.RecipeCount;
    ASSERT_TRUE(WriteRecipeIndexNow());
    ASSERT_TRUE(WriteCategoryIndexNow());

    // The record keeps the Windows-1252 bytes; the medium holds the UTF-8 names and nothing else.
    EXPECT_EQ(FileNames(SnapshotDir(dir_)),
              (std::vector<std::string>{kCrepesUtf8 + ".idx", kCrepesUtf8 + ".rcp", "category.idx"}));
    std::vector<std::string> problems;
    EXPECT_EQ(ReopenStore(dir_, problems), (StoreImage{{"Cr\xea" "pes & Desserts", {recipes[1]}}}));
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_EQ(FieldText(Store().CategoryList->Rec.IndexFile), kCrepesCp1252 + ".idx");

    // Leftovers of interrupted writes under their UTF-8 names are found and cleared as well.
    WriteText(kCrepesUtf8 + ".new", "half an index");
    WriteText(kCrepesUtf8 + ".tmp", "half a data file");
    problems.clear();
    EXPECT_EQ(ReopenStore(dir_, problems), (StoreImage{{"Cr\xea" "pes & Desserts", {recipes[1]}}}));
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(Utf8OnlyMediumTest, ANameTakenInUtf8IsTakenForANewCategory) {
    WriteText(kCrepesUtf8 + ".idx", "");
    char out[16] = {};
    MakeIndexFileName("Cr\xea" "pes", out);
    EXPECT_EQ(std::string(out), "Cr\xea" "pes0.idx");
}

// Whatever stands in place of a store file, opening it never waits: a pipe without writer, a device.
TEST_F(StoreTest, APipeOrDeviceInPlaceOfAFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(Path("Soups.rcp").c_str(), 0600), 0);
    // Should an open wait after all, the test ends here instead of hanging.
    ::alarm(20);
    for (OpenMode mode : {OpenMode::Read, OpenMode::Update, OpenMode::Create}) {
        errno = 0;
        EXPECT_FALSE(StoreFile::Open(Path("Soups.rcp"), mode)) << static_cast<int>(mode);
        EXPECT_NE(errno, 0);
    }
    EXPECT_FALSE(StoreFile::Open("/dev/null", OpenMode::Read));
    EXPECT_FALSE(StoreFile::Open(dir_, OpenMode::Read));
    char ingredients[kIngredientsBufferSize], directions[kDirectionsBufferSize];
    RecipeRec rec{};
    rec.IngredientsLen = 3;
    EXPECT_FALSE(ReadTextBlock("Soups.rcp", rec, ingredients, directions));
    EXPECT_EQ(CopyDataFile(Path("Soups.rcp").c_str(), Path("copy.rcp").c_str()), 1);
    EXPECT_FALSE(Exists("copy.rcp"));

    // "category.idx" as a pipe: the store does not open, and is not made afresh over it.
    std::filesystem::remove(Path("Soups.rcp"));
    ASSERT_EQ(::mkfifo(Path("category.idx").c_str(), 0600), 0);
    ResetStore(dir_);
    EXPECT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::CannotOpen);
    ::alarm(0);
    struct stat st;
    ASSERT_EQ(::lstat(Path("category.idx").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
