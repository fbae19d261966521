// SPDX-License-Identifier: MIT
// "Load Recipe From Text File" through the real editor and path dialog.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>

#include "editing/recipe_text_file.h"
#include "exchange/import_files.h"
#include "exchange/store_export.h"

#include "platform/host_paths.h"
#include "tests/editing/recipe_editor_test.h"

namespace {

// Drives the recipe editor's load from a text file through scripted dialogs and compares the three
// fields with the expected texts. The fixture seeds and starts the main window, and its helper
// types known texts, runs the path dialog and reads the fields back before cancelling. Table cases
// cover block splitting, line ends and encodings. Separate tests call the detection, conversion,
// splitting and reading functions directly. The closing test imports the same files and compares
// the stored texts with what the editor loaded. Dialogs and messages must be scripted before the
// command that opens them.
struct Fields {
    std::string Title, Ingredients, Directions;
    bool operator==(const Fields&) const = default;
};

// GoogleTest picks this up for failure messages, so a mismatch shows the three texts side by side.
std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << "{" << f.Title << " | " << f.Ingredients << " | " << f.Directions << "}";
}

// Typed into the form before a load. A field that still equals its text here was left alone by the
// load, while an empty field was cleared, so the two outcomes can be told apart.
const Fields kTyped{"Typed title", "typed ingredients", "typed directions"};

struct LoadCase {
    const char* name;
    std::string file;  // bytes of the text file
    Fields loaded;     // the fields afterwards (the form held kTyped before)
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// Expected texts are in Windows-1252 with CR LF. The title loses its line end, the ingredients
// keep their last one, and the directions keep a single final line end but lose it when a blank
// line follows. In the case of 270 letters, the title block takes 256 bytes without finding a
// blank line, so the title stays and the remaining 14 letters open the ingredients. The Pancakes
// case must stay first: other tests take it as kLoadCases[0].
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
    // What the code page lacks is replaced as the import replaces it: an arrow by "->", an emoji by nothing.
    {"UTF-8 with accents and a character Windows-1252 lacks",
     "Cr\xC3\xAApes\n\n2 \xC5\x93ufs\nlait\n\nM\xC3\xA9langer \xE2\x86\x92 cuire \xF0\x9F\x94\xA5",
     {"Cr\xEApes", "2 \x9C" "ufs\r\nlait\r\n", "M\xE9langer -> cuire "}},
    {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "Cr\xC3\xAApes\r\n\r\n\xE2\x82\xAC 5 of flour\r\n\r\nBake.",
     {"Cr\xEApes", "\x80 5 of flour\r\n", "Bake."}},
    {"Windows-1252", "Cr\xEApes\r\n\r\n2 \x9C" "ufs\r\n\r\nM\xE9langer.", {"Cr\xEApes", "2 \x9C" "ufs\r\n", "M\xE9langer."}},
};

class RecipeTextFileTest : public MainWindowTest {
protected:
    // The store is seeded before the window starts, so a command finds one category with one
    // recipe. Tests rely on that: a cancelled load must leave exactly "Leek soup" in the list, and
    // Edit Recipe works on that recipe.
    void SetUp() override {
        MainWindowTest::SetUp();
        Seed({{"Soups", {{"Leek soup", "2 leeks\r\n", "Simmer."}}}});
        Start();
    }
    // Binary mode keeps CR, LF and high bytes exactly as given. The temporary stream is closed at
    // the end of its statement, so the file is complete when the path is returned. Writing the
    // same name again replaces the earlier contents.
    std::string WriteTextFile(const std::string& name, const std::string& bytes) {
        const std::string path = StartDir() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Opens Add Recipe, types kTyped, loads `typed` through the path dialog and returns the fields;
    // `message` is the error the load is expected to show.
    Fields LoadInAddRecipe(const std::string& typed, const std::optional<std::string>& message = std::nullopt,
                           const char* caption = "Error", unsigned icon = MB_ICONSTOP) {
        Fields seen;
        // The handlers are queued in the order the dialogs open: the editor, then the path dialog
        // that its load button brings up. The second handler therefore runs inside the first one's
        // Click.
        script.ExpectDialog(kEditorDialog, [&](TDialog& d) {
            TypeRecipe(d, {kTyped.Title, kTyped.Ingredients, kTyped.Directions});
            TestScript::Click(d, IDC_LOAD_FROM_TEXT_FILE);
            // By now the path dialog and any message have been answered, so the fields show the
            // result of the load. They must be read before Cancel ends the dialog.
            seen = {FieldOf(d, IDC_RECIPE_TITLE), FieldOf(d, IDC_RECIPE_INGREDIENTS), FieldOf(d, IDC_RECIPE_DIRECTIONS)};
            TestScript::Click(d, IDCANCEL);
        });
        script.ExpectDialog(kPathDialog, [&](TDialog& d) {
            EXPECT_EQ(CaptionOf(d), "Load Recipe Source");
            TestScript::Type(d, IDC_PATH_FIELD, typed.c_str());
            TestScript::Click(d, IDOK);
        });
        // Queued only for loads that should complain, so a load without `message` scripts no
        // message at all.
        if (message) script.ExpectMessage(*message, caption, icon);
        Command(IDC_ADD_RECIPE);
        // Zero pending steps means each scripted dialog, and the message if one was given, really
        // appeared.
        EXPECT_EQ(script.Pending(), 0u);
        return seen;
    }
};

TEST_F(RecipeTextFileTest, FillsTheFieldsFromTheFile) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, and the editor is opened afresh and filled with
        // kTyped again, so no result carries over from the case before.
        const std::string path = WriteTextFile("recipe.txt", c.file);
        EXPECT_EQ(LoadInAddRecipe(path), c.loaded);
    }
    // Cancelled each time: nothing was stored.
    EXPECT_EQ(RecipeEntries(), std::vector<std::string>{"Leek soup"});
}

TEST_F(RecipeTextFileTest, ARelativePathIsTakenInTheDataDirectory) {
    // The file is placed through DataPath while the dialog gets the bare name, so the load
    // succeeds only if the name is resolved against that directory.
    std::ofstream(DataPath("pancakes.txt"), std::ios::binary) << kLoadCases[0].file;
    EXPECT_EQ(LoadInAddRecipe("pancakes.txt"), kLoadCases[0].loaded);
}

TEST_F(RecipeTextFileTest, AMissingFileIsReportedAndTheFieldsStay) {
    // No removable medium: "A:" leads nowhere.
    SetRemovableMediaDirForTesting(QString::fromStdString(StartDir() + "/no media"));
    const std::string typed = StartDir() + "/no such file.txt";
    // The message names the path as typed. The system's reason is kept apart in the message's
    // Detail, checked below.
    EXPECT_EQ(LoadInAddRecipe(typed, "Unable to open text file " + typed + " for reading"), kTyped);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].Detail, typed + ": " + std::strerror(ENOENT));
    const std::string floppy = "A:\\recipe.txt";
    EXPECT_EQ(LoadInAddRecipe(floppy, "Unable to open text file " + floppy + " for reading"), kTyped);
    // Messages pile up over both loads, so the second one is at index 1.
    ASSERT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(script.Messages()[1].Detail, "No removable medium was found for A:\\ (nothing is mounted under /media).");
    SetRemovableMediaDirForTesting(QString());
}

// A pipe or a device typed as the text file is refused at once, naming it, instead of waiting for data.
TEST_F(RecipeTextFileTest, APipeOrDeviceIsRefusedWithoutWaiting) {
    const std::string pipe = StartDir() + "/recipe.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ::alarm(20);  // should the open wait for a writer after all, the test ends here instead of hanging
    // The pipe has no writer, so a plain blocking open for reading would hang, and /dev/zero never
    // reaches an end of file, so reading it to the end would not finish.
    for (const std::string& typed : {pipe, std::string("/dev/zero")}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(LoadInAddRecipe(typed, "Unable to open text file " + typed + " for reading\n" + typed +
                                             " is not a regular file"),
                  kTyped);
    }
    ::alarm(0);
}

TEST_F(RecipeTextFileTest, LoadedTextsAreStoredByEditRecipe) {
    const std::string path = WriteTextFile("pancakes.txt", kLoadCases[0].file);
    // The path dialog opens and closes within the first Click, so OK stores the texts that the
    // load has just put into the fields.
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
    // One entry, with the new title: the loaded recipe replaced "Leek soup" instead of being added
    // beside it.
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
        // Read after the cancelled path dialog has returned and before the editor itself is
        // cancelled. No message is scripted, as giving up the path is no error.
        seen = {FieldOf(d, IDC_RECIPE_TITLE), FieldOf(d, IDC_RECIPE_INGREDIENTS), FieldOf(d, IDC_RECIPE_DIRECTIONS)};
        TestScript::Click(d, IDCANCEL);
    });
    script.ExpectDialog(kPathDialog, [](TDialog& d) { TestScript::Click(d, IDCANCEL); });
    Command(IDC_ADD_RECIPE);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(seen, kTyped);
}



// The encoding is decided by the strict rule, on files as people write them.
struct EncodingCase {
    const char* name;
    std::string file;
    TextFileEncoding encoding;
    std::string programText;  // Windows-1252, CR LF
};

// Being well-formed is not enough to count as UTF-8: D7 BD is a valid pair, but it gives the
// unassigned U+05FD, so the file stays Windows-1252. B0, BC and BE cannot begin a UTF-8 character
// at all. Plain ASCII counts as Windows-1252 unless a byte-order mark precedes it, and the mark is
// dropped from the text. A literal is split where the next letter, such as the "e" after \xA9,
// would be read as part of the hex escape.
const EncodingCase kEncodingCases[] = {
    {"pure ASCII", "Leek soup\r\n", TextFileEncoding::Windows1252, "Leek soup\r\n"},
    {"UTF-8 with a byte-order mark, ASCII only", "\xEF\xBB\xBFLeek soup\n", TextFileEncoding::Utf8, "Leek soup\r\n"},
    {"UTF-8 French", "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e, \xC5\x93ufs", TextFileEncoding::Utf8,
     "Cr\xE8me br\xFBl\xE9" "e, \x9C" "ufs"},
    {"UTF-8 decomposed accents", "Cafe\xCC\x81 cre\xCC\x80me", TextFileEncoding::Utf8, "Caf\xE9 cr\xE8me"},
    {"cp1252 times and one half", "2\xD7\xBD cups of flour", TextFileEncoding::Windows1252, "2\xD7\xBD cups of flour"},
    {"cp1252 degrees", "Bake at 180\xB0" "C", TextFileEncoding::Windows1252, "Bake at 180\xB0" "C"},
    {"cp1252 fractions", "\xBC cup, \xBE cup", TextFileEncoding::Windows1252, "\xBC cup, \xBE cup"},
    // Both are well-formed UTF-8 pairs, but read so they give a C1 control: the file is Windows-1252.
    {"cp1252 pairs that read as a C1 control", "GR\xC2\x85T\xC3\x89", TextFileEncoding::Windows1252,
     "GR\xC2\x85T\xC3\x89"},
    {"UTF-8 cut inside its last character", "Cr\xC3\xA8me\xC3", TextFileEncoding::Windows1252,
     "Cr\xC3\xA8me\xC3"},
};

// Makes GoogleTest show the case's name as the parameter instead of a dump of its bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class TextFileEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(TextFileEncodingTest, IsDecidedByTheStrictRule) {
    const EncodingCase& c = GetParam();
    EXPECT_EQ(DetectEncoding(c.file), c.encoding);
    // ToProgramText is given the bytes alone, so this also checks that it reaches the same
    // decision by itself.
    EXPECT_EQ(ToProgramText(c.file), c.programText);
}

// GoogleTest allows no spaces or punctuation in these names, so "UTF-8 French" becomes
// "UTF_8_French". Names must also be unique, so two cases may not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(RealFiles, TextFileEncodingTest, ::testing::ValuesIn(kEncodingCases), [](const auto& info) {
    std::string name;
    // The cast matters because std::isalnum is undefined for negative values other than EOF, which
    // a plain char can hold.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(TextFileEncodingCutTest, ACharacterCutByTheEndOfTheReadDoesNotDecide) {
    // The flag says that the text may stop in the middle of a character. C3 here lacks its second
    // byte, and E2 82 below lacks its third, so the complete pair C3 A8 before them decides for
    // UTF-8. Without the flag, the same unfinished tail makes the file Windows-1252.
    EXPECT_EQ(DetectEncoding("Cr\xC3\xA8me\xC3", true), TextFileEncoding::Utf8);
    EXPECT_EQ(DetectEncoding("Cr\xC3\xA8me\xE2\x82", true), TextFileEncoding::Utf8);
    EXPECT_EQ(DetectEncoding("Cr\xC3\xA8me\xC3", false), TextFileEncoding::Windows1252);
}

TEST_F(RecipeTextFileTest, DecomposedAccentsBecomeTheComposedLetters) {
    // Each plain "e" followed by a combining accent must become one byte: CC 81 gives E9 and CC 80
    // gives E8. The file has LF line ends, so their conversion is exercised along with it.
    const std::string path = WriteTextFile("cafe.txt", "Cafe\xCC\x81 au lait\n\nCre\xCC\x80me\n\nMe\xCC\x81langer.");
    EXPECT_EQ(LoadInAddRecipe(path), (Fields{"Caf\xE9 au lait", "Cr\xE8me\r\n", "M\xE9langer."}));
}

// Builds numbered lines of exactly `width` bytes, CR LF included: with prefix "egg " and width 23,
// "egg 0" is padded with dots to 21 bytes and the line end makes 23. The width must leave room for
// prefix and number, as resize would otherwise cut them.
std::string Lines(const std::string& prefix, int count, std::size_t width) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line = prefix + std::to_string(i);
        line.resize(width - 2, '.');
        text += line + "\r\n";
    }
    return text;
}

// Ingredients or directions longer than their field: the whole lines that fit, a notice of the rest,
// and nothing of one block in the other.
TEST_F(RecipeTextFileTest, ABlockLongerThanItsFieldKeepsItsWholeLinesThatFit) {
    // 2047 = 89 lines of 23 bytes; one more line does not fit.
    const std::string fitting = Lines("egg ", 89, 23);
    ASSERT_EQ(fitting.size(), 2047u);
    const std::string lastLine = Lines("last ", 1, 23);
    std::string path = WriteTextFile("long.txt", "Omelette\r\n\r\n" + fitting + "\r\nWhisk.");
    EXPECT_EQ(LoadInAddRecipe(path), (Fields{"Omelette", fitting, "Whisk."}));

    // The extra line brings the ingredients to 2070 bytes, 23 over the limit, so that whole line
    // is dropped. The fields are still filled, and the notice is therefore an information message,
    // not an error.
    path = WriteTextFile("long.txt", "Omelette\r\n\r\n" + fitting + lastLine + "\r\nWhisk.");
    EXPECT_EQ(LoadInAddRecipe(path, std::string("The ingredients are longer than 2047 characters: the last 23 "
                                                "characters were left out."),
                              "Information", MB_ICONINFORMATION),
              (Fields{"Omelette", fitting, "Whisk."}));

    // 4095 = 195 lines of 21 bytes; the directions end without a line end.
    const std::string directions = Lines("step ", 195, 21);
    ASSERT_EQ(directions.size(), 4095u);
    path = WriteTextFile("long.txt", "Omelette\r\n\r\n2 eggs\r\n\r\n" + directions);
    EXPECT_EQ(LoadInAddRecipe(path), (Fields{"Omelette", "2 eggs\r\n", directions}));
    // "Serve" has no line end and makes 4100 bytes. It counts as a last line of its own, so
    // exactly 5 characters are left out.
    path = WriteTextFile("long.txt", "Omelette\r\n\r\n2 eggs\r\n\r\n" + directions + "Serve");
    EXPECT_EQ(LoadInAddRecipe(path, std::string("The directions are longer than 4095 characters: the last 5 "
                                                "characters were left out."),
                              "Information", MB_ICONINFORMATION),
              (Fields{"Omelette", "2 eggs\r\n", directions}));
}

TEST(SplitRecipeTextTest, LongIngredientsNeverRunIntoTheDirections) {
    const std::string ingredients = Lines("flour ", 100, 30);  // 3000 bytes
    const RecipeTextBlocks blocks = SplitRecipeText("Bread\r\n\r\n" + ingredients + "\r\nKnead.\r\n");
    // An assertion, because the next line dereferences the optional.
    ASSERT_TRUE(blocks.Ingredients.has_value());
    // 2047 / 30 allows 68 whole lines, or 2040 bytes. The other 32 lines, 960 bytes, are counted
    // as left out and must not turn up in the directions.
    EXPECT_EQ(*blocks.Ingredients, ingredients.substr(0, 68 * 30));
    EXPECT_EQ(blocks.IngredientsLeftOut, 32u * 30);
    EXPECT_EQ(blocks.Directions, "Knead.\r\n");
    EXPECT_EQ(blocks.DirectionsLeftOut, 0u);
    // One line longer than the field: its first 2047 characters.
    const RecipeTextBlocks one = SplitRecipeText("Bread\r\n\r\n" + std::string(3000, 'x') + "\r\n\r\nKnead.");
    EXPECT_EQ(*one.Ingredients, std::string(2047, 'x'));
    // The block is 3000 letters plus its CR LF, 3002 bytes. No line end falls within the first
    // 2047, so the line itself is cut and 955 bytes are left out.
    EXPECT_EQ(one.IngredientsLeftOut, 3002u - 2047u);
    EXPECT_EQ(one.Directions, "Knead.");
}

// What is not a regular file is refused without waiting for it, and a read error is no empty text.
TEST_F(RecipeTextFileTest, AFileThatIsNotRegularOrCannotBeReadIsRefusedByName) {
    const std::string fifo = StartDir() + "/recipe.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadInAddRecipe(fifo, "Unable to open text file " + fifo + " for reading\n" + fifo +
                                        " is not a regular file"),
              kTyped);
    // A directory exists and may be readable, yet it must be refused with the same words as the
    // pipe.
    const std::string directory = StartDir();
    EXPECT_EQ(LoadInAddRecipe(directory, "Unable to open text file " + directory + " for reading\n" + directory +
                                             " is not a regular file"),
              kTyped);
    // A regular file whose first bytes cannot be read.
    const std::string unreadable = "/proc/self/mem";
    // On Linux this path is reported as a regular file, but reading at offset 0 means reading the
    // process's unmapped address 0, which fails with EIO. The message therefore says "read" where
    // the refusals above say "open".
    EXPECT_EQ(LoadInAddRecipe(unreadable, "Unable to read text file " + unreadable + "\n" + unreadable + ": " +
                                              std::strerror(EIO)),
              kTyped);
    // The direct calls check that the reader itself keeps the two problems apart, not just the
    // texts shown for them.
    EXPECT_EQ(ReadRecipeTextFile(unreadable).Problem, TextFileProblem::CannotRead);
    EXPECT_EQ(ReadRecipeTextFile(fifo).Problem, TextFileProblem::NotRegular);
}

// The same file imported (zestory-cli import, the import from the windows) is stored with the very
// bytes the editor loads from it and stores on OK.
TEST_F(RecipeTextFileTest, TheImportStoresWhatTheEditorLoads) {
    // Keeps the cases whose title and ingredients both came from the file. Where a field kept its
    // typed text, the import would have nothing equal to compare, since it has no form filled in
    // beforehand.
    std::vector<LoadCase> cases;
    for (const LoadCase& c : kLoadCases)
        if (c.loaded.Title != kTyped.Title && c.loaded.Ingredients != kTyped.Ingredients) cases.push_back(c);
    const std::vector<std::pair<const char*, std::string>> more = {
        {"spaces at the ends of lines", "Toast  \r\n\r\n 1 slice \r\nbutter\t\r\n\r\n  Toast it. \r\nEat. "},
        {"a lone CR inside the directions", "Toast\r\n\r\n1 slice\r\n\r\nToast\rit.\r\n"},
        {"bytes Windows-1252 leaves undefined", "Caf\x81\r\n\r\n1 \x8D\x8F\r\n\r\nStir\x90\x9D."},
        {"decomposed accents", "Cafe\xCC\x81 au lait\n\nCre\xCC\x80me\n\nMe\xCC\x81langer."},
        {"fractions and dashes in UTF-8", "Scones\n\n\xE2\x85\x93 cup milk\n\nBake \xE2\x80\x93 15 minutes.\n"},
    };
    // The expected fields stay empty because these cases are judged by comparing the editor's
    // result with the import's, not by a fixed text.
    for (const auto& [name, file] : more) cases.push_back({name, file, {}});
    // The editor first: the import puts the store's lists where it leaves them.
    std::vector<Fields> loaded;
    // Each case gets a numbered file of its own, which stays in place so that the second loop
    // imports the very bytes loaded here.
    for (std::size_t i = 0; i < cases.size(); ++i)
        loaded.push_back(LoadInAddRecipe(WriteTextFile("recipe" + std::to_string(i) + ".txt", cases[i].file)));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        exchange::ImportRequest request;
        request.paths = {StartDir() + "/recipe" + std::to_string(i) + ".txt"};
        // A separate category for each file lets the search below find the recipe this import
        // stored, apart from those of earlier rounds.
        request.category = "Text " + std::to_string(i);
        const exchange::ImportSummary s = exchange::RunImport(request, {});
        ASSERT_EQ(s.imported, 1u);
        Fields stored;
        // If no category has the requested name, `stored` stays empty and the comparison after the
        // loop fails.
        for (CategoryNode* n = Store().CategoryList; n; n = n->Next) {
            if (FieldText(n->Rec.Name) == *request.category) {
                ASSERT_TRUE(exchange::ForEachRecipe(n->Rec, [&](const exchange::StoreRecipeText& r) {
                    stored = {std::string(r.title), std::string(r.ingredients), std::string(r.directions)};
                }));
            }
        }
        EXPECT_EQ(stored, loaded[i]);
    }
}

}  // namespace
