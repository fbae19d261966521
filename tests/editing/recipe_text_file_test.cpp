// SPDX-License-Identifier: MIT
// "Load Recipe From Text File" through the real editor and path dialog.
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>

#include "platform/host_paths.h"
#include "tests/editing/recipe_editor_test.h"

namespace {

struct Fields {
    std::string Title, Ingredients, Directions;
    bool operator==(const Fields&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << "{" << f.Title << " | " << f.Ingredients << " | " << f.Directions << "}";
}

const Fields kTyped{"Typed title", "typed ingredients", "typed directions"};

struct LoadCase {
    const char* name;
    std::string file;  // bytes of the text file
    Fields loaded;     // the fields afterwards (the form held kTyped before)
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

const LoadCase kLoadCases[] = {
    {"Pancakes", "Pancakes\r\n\r\n2 eggs\r\nmilk\r\n\r\nMix.", {"Pancakes", "2 eggs\r\nmilk\r\n", "Mix."}},
    {"line end after the directions", "Pancakes\r\n\r\n2 eggs\r\nmilk\r\n\r\nMix.\r\n",
     {"Pancakes", "2 eggs\r\nmilk\r\n", "Mix.\r\n"}},
    {"blank line after the directions", "Pancakes\r\n\r\n2 eggs\r\nmilk\r\n\r\nMix.\r\n\r\n",
     {"Pancakes", "2 eggs\r\nmilk\r\n", "Mix."}},
    {"CR CR LF CR LF after the directions", "Pancakes\r\n\r\n2 eggs\r\nmilk\r\n\r\nMix.\r\r\n\r\n",
     {"Pancakes", "2 eggs\r\nmilk\r\n", "Mix."}},
    {"no blank line, file shorter than 256 bytes", "Pancakes\r\n2 eggs\r\nMix.",
     {kTyped.Title, kTyped.Ingredients, ""}},
    // The title block has no blank line; the ingredients block has one, and the directions follow it.
    {"no blank line in the first 256 bytes", Repeat('a', 270) + "\r\n\r\nStir well.",
     {kTyped.Title, Repeat('a', 14) + "\r\n", "Stir well."}},
    {"no blank line anywhere", Repeat('b', 300), {kTyped.Title, kTyped.Ingredients, ""}},
    {"LF line ends", "Pancakes\n\n2 eggs\nmilk\n\nMix.\n", {"Pancakes", "2 eggs\r\nmilk\r\n", "Mix.\r\n"}},
    {"UTF-8 with accents and a character Windows-1252 lacks",
     "Cr\xC3\xAApes\n\n2 \xC5\x93ufs\nlait\n\nM\xC3\xA9langer \xE2\x86\x92 cuire \xF0\x9F\x94\xA5",
     {"Cr\xEApes", "2 \x9C" "ufs\r\nlait\r\n", "M\xE9langer ? cuire ?"}},
    {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "Cr\xC3\xAApes\r\n\r\n\xE2\x82\xAC 5 of flour\r\n\r\nBake.",
     {"Cr\xEApes", "\x80 5 of flour\r\n", "Bake."}},
    {"Windows-1252", "Cr\xEApes\r\n\r\n2 \x9C" "ufs\r\n\r\nM\xE9langer.", {"Cr\xEApes", "2 \x9C" "ufs\r\n", "M\xE9langer."}},
};

class RecipeTextFileTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Seed({{"Soups", {{"Leek soup", "2 leeks\r\n", "Simmer."}}}});
        Start();
    }
    std::string WriteTextFile(const std::string& name, const std::string& bytes) {
        const std::string path = StartDir() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Opens Add Recipe, types kTyped, loads `typed` through the path dialog and returns the fields;
    // `message` is the error the load is expected to show.
    Fields LoadInAddRecipe(const std::string& typed, const std::optional<std::string>& message = std::nullopt) {
        Fields seen;
        script.ExpectDialog(kEditorDialog, [&](TDialog& d) {
            TypeRecipe(d, {kTyped.Title, kTyped.Ingredients, kTyped.Directions});
            TestScript::Click(d, IDC_LOAD_FROM_TEXT_FILE);
            seen = {FieldOf(d, IDC_RECIPE_TITLE), FieldOf(d, IDC_RECIPE_INGREDIENTS), FieldOf(d, IDC_RECIPE_DIRECTIONS)};
            TestScript::Click(d, IDCANCEL);
        });
        script.ExpectDialog(kPathDialog, [&](TDialog& d) {
            EXPECT_EQ(CaptionOf(d), "Load Recipe Source");
            TestScript::Type(d, IDC_PATH_FIELD, typed.c_str());
            TestScript::Click(d, IDOK);
        });
        if (message) script.ExpectMessage(*message, "Error", MB_ICONSTOP);
        Command(IDC_ADD_RECIPE);
        EXPECT_EQ(script.Pending(), 0u);
        return seen;
    }
};

TEST_F(RecipeTextFileTest, FillsTheFieldsFromTheFile) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteTextFile("recipe.txt", c.file);
        EXPECT_EQ(LoadInAddRecipe(path), c.loaded);
    }
    // Cancelled each time: nothing was stored.
    EXPECT_EQ(RecipeEntries(), std::vector<std::string>{"Leek soup"});
}

TEST_F(RecipeTextFileTest, ARelativePathIsTakenInTheDataDirectory) {
    std::ofstream(DataPath("pancakes.txt"), std::ios::binary) << kLoadCases[0].file;
    EXPECT_EQ(LoadInAddRecipe("pancakes.txt"), kLoadCases[0].loaded);
}

TEST_F(RecipeTextFileTest, AMissingFileIsReportedAndTheFieldsStay) {
    // No removable medium: "A:" leads nowhere.
    SetRemovableMediaDirForTesting(QString::fromStdString(StartDir() + "/no media"));
    const std::string typed = StartDir() + "/no such file.txt";
    EXPECT_EQ(LoadInAddRecipe(typed, "Unable to open text file " + typed + " for reading"), kTyped);
    const std::string floppy = "A:\\recipe.txt";
    EXPECT_EQ(LoadInAddRecipe(floppy, "Unable to open text file " + floppy + " for reading"), kTyped);
    SetRemovableMediaDirForTesting(QString());
}

// A pipe or a device typed as the text file is refused at once, naming it, instead of waiting for data.
TEST_F(RecipeTextFileTest, APipeOrDeviceIsRefusedWithoutWaiting) {
    const std::string pipe = StartDir() + "/recipe.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ::alarm(20);  // should the open wait for a writer after all, the test ends here instead of hanging
    for (const std::string& typed : {pipe, std::string("/dev/zero")}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(LoadInAddRecipe(typed, "Unable to open text file " + typed + " for reading"), kTyped);
    }
    ::alarm(0);
}

TEST_F(RecipeTextFileTest, LoadedTextsAreStoredByEditRecipe) {
    const std::string path = WriteTextFile("pancakes.txt", kLoadCases[0].file);
    script.ExpectDialog(kEditorDialog, [](TDialog& d) {
        TestScript::Click(d, IDC_LOAD_FROM_TEXT_FILE);
        TestScript::Click(d, IDOK);
    });
    script.ExpectDialog(kPathDialog, [&path](TDialog& d) {
        TestScript::Type(d, IDC_PATH_FIELD, path.c_str());
        TestScript::Click(d, IDOK);
    });
    Command(IDC_EDIT_RECIPE);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(RecipeEntries(), std::vector<std::string>{"Pancakes"});
    const SeedRecipe stored = StoredRecipe(*Store().CurrentRecipe);
    EXPECT_EQ(stored.Title, "Pancakes");
    EXPECT_EQ(stored.Ingredients, "2 eggs\r\nmilk\r\n");
    EXPECT_EQ(stored.Directions, "Mix.");
    EXPECT_EQ(Store().CurrentRecipe->Rec.TextOffset, 0u);
}

TEST_F(RecipeTextFileTest, CancellingThePathDialogLeavesTheFields) {
    Fields seen;
    script.ExpectDialog(kEditorDialog, [&seen](TDialog& d) {
        TypeRecipe(d, {kTyped.Title, kTyped.Ingredients, kTyped.Directions});
        TestScript::Click(d, IDC_LOAD_FROM_TEXT_FILE);
        seen = {FieldOf(d, IDC_RECIPE_TITLE), FieldOf(d, IDC_RECIPE_INGREDIENTS), FieldOf(d, IDC_RECIPE_DIRECTIONS)};
        TestScript::Click(d, IDCANCEL);
    });
    script.ExpectDialog(kPathDialog, [](TDialog& d) { TestScript::Click(d, IDCANCEL); });
    Command(IDC_ADD_RECIPE);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(seen, kTyped);
}

}  // namespace
