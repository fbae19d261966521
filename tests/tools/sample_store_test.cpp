// SPDX-License-Identifier: MIT
// The sample collection is written through the store's own operations and loads as the program loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "store/store.h"
#include "tools/sample_recipes.h"
#include "tools/sample_store.h"

namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::string>;

// Gives each test its own temporary root and names a store directory below it. The fault plan and
// the open store are global state that outlives a test object, so both ends of a test clear the
// plan, and the teardown resets the store as well.
class SampleStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/zestory-sample-XXXXXX";
        root_ = ::mkdtemp(pattern);
        // The directory is only named here, and neither it nor its parent exists yet. A test that
        // writes a store straight away therefore also shows that the missing levels are made.
        data_ = root_ + "/demo/recipes";
        ClearFaultPlan();
    }
    void TearDown() override {
        // The plan goes first, so that no cleanup step meets an armed failure when an ASSERT left
        // the test early.
        ClearFaultPlan();
        ResetStore();
        fs::remove_all(root_);
    }

    // Maps each file name to its bytes, so comparing two snapshots finds files that were added,
    // removed, renamed or changed. A missing directory and an empty one both give an empty map, so
    // an empty result does not tell them apart.
    Snapshot Files() const {
        Snapshot files;
        if (!fs::exists(data_)) return files;
        for (const auto& entry : fs::directory_iterator(data_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] =
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return files;
    }

    void WriteFile(const std::string& name, const std::string& bytes) const {
        fs::create_directories(data_);
        // The stream is a temporary: it is closed, and its bytes written out, at the end of this
        // statement, before a test looks at the file.
        std::ofstream(data_ + "/" + name, std::ios::binary) << bytes;
    }

    std::string root_;
    std::string data_;
};

// Lowers ASCII letters only. Accented Windows-1252 bytes stay as they are, and since std::string
// compares bytes as unsigned, they sort after every ASCII letter.
std::string Folded(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Loads the store in `dir` as the program does (nodes in the order of the file) and checks every category
// and recipe against `collection`, byte for byte.
void ExpectStoreHolds(const std::string& dir, const std::vector<SampleCategory>& collection) {
    ResetStore(dir);
    std::uint16_t placed = 0;
    // An ASSERT that fails in this helper returns from the helper only: the calling test goes on,
    // and the store still points at `dir` until the next reset.
    ASSERT_EQ(LoadCategoryIndex([&placed](const char*) { return static_cast<int>(placed++); }),
              CategoryLoadResult::Ok);
    // Every count already agrees with its index file.
    EXPECT_EQ(Store().CategoriesChanged, 0);
    ASSERT_EQ(Store().CategoryCount, collection.size());

    std::vector<std::string> names;
    for (CategoryNode* c = Store().CategoryList; c; c = c->Next) names.push_back(FieldText(c->Rec.Name));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                               [](const std::string& a, const std::string& b) { return Folded(a) < Folded(b); }));

    for (CategoryNode* c = Store().CategoryList; c; c = c->Next) {
        const std::string name = FieldText(c->Rec.Name);
        SCOPED_TRACE(name);
        // The source is found by name and not by position, so a collection may list its categories
        // in any order. Names are converted first because the collection is in UTF-8 and the
        // records are not. The search stops at the first match, so names must be unique, as must
        // titles within a category.
        auto source = std::find_if(collection.begin(), collection.end(),
                                   [&](const SampleCategory& s) { return *StoreText(s.Name) == name; });
        ASSERT_NE(source, collection.end());
        ASSERT_EQ(c->Rec.RecipeCount, source->Recipes.size());
        EXPECT_EQ(DataFileNameFor(FieldText(c->Rec.IndexFile)), FieldText(c->Rec.DataFile));

        // LoadRecipeIndex is given no category, so the current one has to be set before the call.
        Store().CurrentCategory = c;
        int row = 0;
        ASSERT_EQ(LoadRecipeIndex([&row](const char*) { return row++; }), RecipeLoadResult::Ok);
        // Adds up the stored lengths in list order. "water\nbones\n" takes 14 bytes with CR LF and
        // "Simmer." takes 7, so a recipe after that one must start at offset 21.
        std::uint32_t expectedOffset = 0;
        std::string previous;
        for (RecipeNode* r = Store().RecipeList; r; r = r->Next) {
            const std::string title = FieldText(r->Rec.Title);
            SCOPED_TRACE(title);
            EXPECT_LE(Folded(previous), Folded(title)) << "recipes are not in display order";
            previous = title;
            auto recipe = std::find_if(source->Recipes.begin(), source->Recipes.end(),
                                       [&](const SampleRecipe& s) { return *StoreText(s.Title) == title; });
            ASSERT_NE(recipe, source->Recipes.end());
            // Blocks follow each other without gaps, as after a compaction.
            EXPECT_EQ(r->Rec.TextOffset, expectedOffset);
            expectedOffset += r->Rec.IngredientsLen + r->Rec.DirectionsLen;

            char ingredients[kIngredientsBufferSize];
            char directions[kDirectionsBufferSize];
            ASSERT_TRUE(ReadTextBlock(c->Rec.DataFile, r->Rec, ingredients, directions));
            EXPECT_EQ(std::string(ingredients), *StoreText(recipe->Ingredients));
            EXPECT_EQ(std::string(directions), *StoreText(recipe->Directions));
            // strlen stops at the first zero byte, so equal lengths show that the text read back
            // fills the length its record gives.
            EXPECT_EQ(std::strlen(ingredients), r->Rec.IngredientsLen);
            EXPECT_EQ(std::strlen(directions), r->Rec.DirectionsLen);
        }
        // The running sum is now the end of the last block, so a data file of this size has no
        // bytes left over behind it.
        EXPECT_EQ(FileSizeOf(StorePath(FieldText(c->Rec.DataFile))), expectedOffset);
        SaveRecipeIndex(0);
    }
    ResetStore();
}

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

}  // namespace

TEST_F(SampleStoreTest, TheCollectionIsAStoreTheProgramLoads) {
    std::string error;
    ASSERT_EQ(WriteSampleStore(data_, SampleCollection(), &error), SampleStoreResult::Written) << error;
    ExpectStoreHolds(data_, SampleCollection());

    // What a new user is promised: a handful of categories, a score of recipes, accented letters and
    // CR LF line ends (never a bare LF) in the texts.
    const std::vector<SampleCategory>& collection = SampleCollection();
    EXPECT_GE(collection.size(), 4u);
    EXPECT_LE(collection.size(), 5u);
    std::size_t recipes = 0;
    bool accented = false;
    for (const SampleCategory& c : collection) {
        recipes += c.Recipes.size();
        for (const SampleRecipe& r : c.Recipes)
            for (const char* text : {r.Title, r.Ingredients, r.Directions}) {
                const std::string stored = *StoreText(text);
                accented = accented || std::any_of(stored.begin(), stored.end(), [](char ch) {
                               // From 0xC0 up, Latin-1 holds nearly only accented letters, while
                               // signs such as the degree sign (0xB0) and one half (0xBD) lie
                               // below and do not count. Without the cast, a signed char would be
                               // negative here and never pass.
                               return static_cast<unsigned char>(ch) >= 0xC0;
                           });
            }
    }
    EXPECT_GE(recipes, 15u);
    EXPECT_LE(recipes, 25u);
    EXPECT_TRUE(accented);
    for (const auto& [name, bytes] : Files()) {
        // Only the data files are pure text; in a binary index a byte of value 10 can be part of a
        // number. The length is tested first because size() - 4 would wrap round for a shorter
        // name and make substr throw.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".rcp") continue;
        EXPECT_NE(bytes.find("\r\n"), std::string::npos) << name;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\n') continue;
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << " at " << i;
        }
    }
}

TEST_F(SampleStoreTest, AnExistingStoreIsLeftAlone) {
    // Whatever the letter case of the index on disk, and whether we wrote it or someone else did.
    for (const char* name : {"category.idx", "CATEGORY.IDX"}) {
        SCOPED_TRACE(name);
        // Clears the previous pass, so that the directory holds the index in one spelling only.
        fs::remove_all(data_);
        // The length is passed explicitly, since a string built from the literal alone would end
        // at the first zero byte and be empty.
        WriteFile(name, std::string("\0\0", 2));
        const Snapshot before = Files();
        EXPECT_EQ(WriteSampleStore(data_, SampleCollection(), nullptr), SampleStoreResult::AlreadyThere);
        EXPECT_EQ(Files(), before);
    }

    fs::remove_all(data_);
    ASSERT_EQ(WriteSampleStore(data_, SampleCollection(), nullptr), SampleStoreResult::Written);
    const Snapshot written = Files();
    // The same call that has just succeeded must now find its own store and change neither names
    // nor bytes.
    EXPECT_EQ(WriteSampleStore(data_, SampleCollection(), nullptr), SampleStoreResult::AlreadyThere);
    EXPECT_EQ(Files(), written);
}

TEST_F(SampleStoreTest, TextsBecomeWindows1252WithCrLf) {
    struct Case {
        const char* utf8;
        const char* stored;  // null: refused
    };
    // Some literals are split because a hex escape takes in every hex digit that follows: "\xA9"
    // "e" is two characters, while "\xA9e" would be a single escape out of range.
    const Case cases[] = {
        {"2 eggs\nmilk\n", "2 eggs\r\nmilk\r\n"},
        {"Cr\xC3\xA8me Br\xC3\xBBl\xC3\xA9" "e", "Cr\xE8me Br\xFBl\xE9" "e"},
        {"\xC2\xBD tsp at 180 \xC2\xB0" "C", "\xBD tsp at 180 \xB0" "C"},
        {"\xC3\xBF", "\xFF"},
        {"\xE2\x82\xAC", nullptr},  // beyond Latin-1
        {"\xC2\x80", nullptr},      // a C1 control, not a letter
        {"\xC3(", nullptr},         // broken sequence
        {"caf\xC3", nullptr},       // cut short
        {"a\rb", nullptr},          // line ends are written as LF
        {"\x7F", "\x7F"},          // the last ASCII byte
        {"\x80", nullptr},          // a continuation byte with nothing before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const std::optional<std::string> stored = StoreText(c.utf8);
        if (c.stored) {
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(*stored, c.stored);
        } else {
            EXPECT_FALSE(stored.has_value());
        }
    }
}

TEST_F(SampleStoreTest, TextsBeyondTheEditorLimitsAreRefusedBeforeAnythingIsWritten) {
    const std::string title119 = Repeat('t', kNameFieldSize - 1);
    const std::string title120 = Repeat('t', kNameFieldSize);
    const std::string ingredients2047 = Repeat('i', kMaxIngredientsLen);
    const std::string ingredients2048 = Repeat('i', kMaxIngredientsLen + 1);
    // A line break counts two, as in the editor.
    const std::string directions4096 = Repeat('d', kMaxDirectionsLen - 1) + "\n";
    // Reaches the limit exactly, with no line break. The text above has just as many characters,
    // but its LF is stored as CR LF and takes it one byte over, so the limit applies to the stored
    // form.
    const std::string directions4095 = Repeat('d', kMaxDirectionsLen);
    // The cases hold bare pointers into the strings above, which must stay alive and unchanged
    // while the table is in use.
    struct Case {
        const char* what;
        const char* title;
        const char* ingredients;
        const char* directions;
        bool written;
    };
    const Case cases[] = {
        {"longest title", title119.c_str(), "x\n", "y", true},
        {"title too long", title120.c_str(), "x\n", "y", false},
        {"longest ingredients", "T", ingredients2047.c_str(), "y", true},
        {"ingredients too long", "T", ingredients2048.c_str(), "y", false},
        {"longest directions", "T", "x\n", directions4095.c_str(), true},
        {"directions too long with a line break", "T", "x\n", directions4096.c_str(), false},
        {"empty title", "", "x\n", "y", false},
        {"empty directions", "T", "x\n", "", false},
        {"a euro sign", "T", "x\n", "1 \xE2\x82\xAC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data_);
        // A valid category stands before the one under test. Were texts checked only as each
        // category is written, the files of "Soups" would already be there when the bad text is
        // met, and the check for an empty directory would fail.
        const std::vector<SampleCategory> collection = {
            {"Soups", {{"Broth", "water\n", "Boil."}}},
            {"Tests", {{c.title, c.ingredients, c.directions}}},
        };
        std::string error;
        const SampleStoreResult result = WriteSampleStore(data_, collection, &error);
        if (c.written) {
            ASSERT_EQ(result, SampleStoreResult::Written) << error;
            ExpectStoreHolds(data_, collection);
        } else {
            EXPECT_EQ(result, SampleStoreResult::Failed);
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(Files().empty());
        }
    }
}

TEST_F(SampleStoreTest, AFailureAtAnyFileOperationLeavesNothingBehind) {
    // Two categories have every kind of step the whole collection has, at a fraction of the operations.
    const std::vector<SampleCategory> collection = {
        {"Soups", {{"Broth", "water\nbones\n", "Simmer."}, {"Consomm\xC3\xA9", "broth\n", "Clarify."}}},
        {"Breads", {{"Flatbread", "flour\nwater\n", "Bake."}}},
    };
    // Count the operations of a clean run (operations are counted while a plan is armed), then make
    // each one fail in turn.
    SetFaultPlan({FaultMode::FailOnce, std::numeric_limits<long>::max()});
    ASSERT_EQ(WriteSampleStore(data_, collection, nullptr), SampleStoreResult::Written);
    const long operations = CountedOperations();
    ClearFaultPlan();
    // With a count of zero the loop below would not run at all and would prove nothing.
    ASSERT_GT(operations, 0);

    int failures = 0;
    for (long n = 1; n <= operations; ++n) {
        SCOPED_TRACE("operation " + std::to_string(n));
        // Each pass starts without the directory, as the counted run did, so that operation n is
        // the same step in both. A store left from an earlier pass would only give AlreadyThere.
        fs::remove_all(data_);
        SetFaultPlan({FaultMode::FailOnce, n});
        std::string error;
        const SampleStoreResult result = WriteSampleStore(data_, collection, &error);
        // Disarmed before the checks, so that a plan which has not fired yet cannot fail the
        // loading of the store.
        ClearFaultPlan();
        if (result == SampleStoreResult::Written) {
            // A failure the store rides out (a directory sync) still gives the whole collection.
            ExpectStoreHolds(data_, collection);
        } else {
            ASSERT_EQ(result, SampleStoreResult::Failed);
            ++failures;
            EXPECT_FALSE(error.empty());
            // The next start tries again from a clean directory.
            EXPECT_TRUE(Files().empty()) << Files().begin()->first;
        }
    }
    // If no pass failed, the injected faults never reached the writer, and the checks for
    // leftovers above were never made.
    EXPECT_GT(failures, 0);
}
