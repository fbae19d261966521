// SPDX-License-Identifier: MIT
// "Load Recipe From Text File" given the files the import reads, through the real editor, path
// dialog and choice: the fields take what zestory-cli would store for the recipe; a file that gives
// no recipe says why and leaves the fields.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QListView>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "editing/recipe_file.h"
#include "exchange/mealmaster.h"
#include "platform/listbox.h"
#include "tests/editing/recipe_editor_test.h"

// Found by the checks through the type's own namespace.
static bool operator==(const SeedRecipe& a, const SeedRecipe& b) {
    return a.Title == b.Title && a.Ingredients == b.Ingredients && a.Directions == b.Directions;
}

static void PrintTo(const SeedRecipe& r, std::ostream* os) {
    *os << "{" << r.Title << " | " << r.Ingredients << " | " << r.Directions << "}";
}

namespace {

constexpr const char* kChoiceDialog = "PICKRECIPE_D";

std::string Fixture(const std::string& name) {
    return std::string(ZESTORY_SOURCE_DIR) + "/tests/exchange/fixtures/" + name;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct CliStore {
    std::vector<SeedRecipe> Recipes;  // in the store's order
    std::size_t Replaced = 0;         // the characters the import says it replaced
    const SeedRecipe* Titled(const std::string& title) const {
        for (const SeedRecipe& r : Recipes)
            if (r.Title == title) return &r;
        return nullptr;
    }
};

// Runs `zestory-cli -C dir import ARGS... FILE` in a new store of its own; its output.
std::string RunCliImport(const std::string& dir, std::vector<std::string> args, const std::string& file,
                         const std::string& workDir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string outPath = workDir + "/cli-out.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        args.insert(args.begin(), {ZESTORY_CLI, "-C", dir, "import"});
        args.push_back(file);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(ZESTORY_CLI, argv.data());
        ::_exit(98);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string output = FileText(outPath);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 98) << output;
    return output;
}

// The recipes of every category of a store, read from its files.
std::vector<std::pair<std::string, SeedRecipe>> StoredIn(const std::string& dir) {
    std::vector<std::pair<std::string, SeedRecipe>> out;
    const std::string index = FileText(dir + "/category.idx");
    for (std::size_t at = 2; at + sizeof(CategoryRec) <= index.size(); at += sizeof(CategoryRec)) {
        CategoryRec category{};
        std::memcpy(&category, index.data() + at, sizeof category);
        const std::string records = FileText(dir + "/" + FieldText(category.IndexFile));
        const std::string texts = FileText(dir + "/" + FieldText(category.DataFile));
        for (std::size_t r = 0; r + sizeof(RecipeRec) <= records.size(); r += sizeof(RecipeRec)) {
            RecipeRec rec{};
            std::memcpy(&rec, records.data() + r, sizeof rec);
            out.push_back({FieldText(category.Name),
                           {FieldText(rec.Title), texts.substr(rec.TextOffset, rec.IngredientsLen),
                            texts.substr(rec.TextOffset + rec.IngredientsLen, rec.DirectionsLen)}});
        }
    }
    return out;
}

// What zestory-cli stores for each recipe of FILE when it ends up in "Soups": imported into its own
// category when that is Soups, else with --category Soups.
CliStore ImportedByCli(const std::string& file, const std::string& workDir) {
    const std::string dir = workDir + "/cli-store";
    CliStore store;
    RunCliImport(dir, {}, file, workDir);
    const auto own = StoredIn(dir);
    const std::string output = RunCliImport(dir, {"--category", "Soups"}, file, workDir);
    const auto given = StoredIn(dir);
    std::filesystem::remove_all(dir);
    // "N imported, N duplicates skipped, N rejected, N characters replaced; ..."
    const std::size_t replaced = output.find(" characters replaced");
    if (replaced != std::string::npos)
        store.Replaced = std::stoul(output.substr(output.rfind(' ', replaced - 1) + 1));
    for (const auto& [category, recipe] : given) {
        EXPECT_EQ(category, "Soups");
        store.Recipes.push_back(recipe);
        for (const auto& [ownCategory, ownRecipe] : own)
            if (ownCategory == "Soups" && ownRecipe.Title == recipe.Title) store.Recipes.back() = ownRecipe;
    }
    if (store.Recipes.empty()) ADD_FAILURE() << "zestory-cli stored nothing: " << output;
    return store;
}

const SeedRecipe kTyped{"Typed title", "typed ingredients", "typed directions"};

SeedRecipe FieldsOf(TDialog& d) {
    return {FieldOf(d, IDC_RECIPE_TITLE), FieldOf(d, IDC_RECIPE_INGREDIENTS), FieldOf(d, IDC_RECIPE_DIRECTIONS)};
}

std::vector<std::string> ListedTitles(TDialog& d) {
    TListBox* list = d.GetListBox(IDC_PICKRECIPE_LIST);
    std::vector<std::string> titles;
    for (int i = 0; list && i < list->GetCount(); ++i) {
        std::string title(static_cast<std::size_t>(list->GetStringLen(i)) + 1, '\0');
        list->GetString(title.data(), static_cast<int>(title.size()), i);
        title.resize(title.size() - 1);
        titles.push_back(title);
    }
    return titles;
}

// What the choice shows, and which entry it takes (none: Cancel).
struct Choice {
    std::optional<int> take;
    std::vector<std::string> titles;
    std::string source;
};

class RecipeFileTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Seed({{"Soups", {{"Leek soup", "2 leeks\r\n", "Simmer."}}}});
        Start();
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = StartDir() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The choice, worked with the keyboard: Down to the entry, Enter for OK, Escape for Cancel.
    void ExpectChoice(Choice& choice) {
        script.ExpectDialog(kChoiceDialog, [&choice](TDialog& d) {
            EXPECT_EQ(CaptionOf(d), "Select Recipe from File");
            choice.titles = ListedTitles(d);
            char source[256] = {};
            d.GetItemText(IDC_PICKRECIPE_SOURCE, source, sizeof source);
            choice.source = source;
            TListBox* list = d.GetListBox(IDC_PICKRECIPE_LIST);
            EXPECT_EQ(list->GetSelIndex(), 0) << "the first recipe is offered";
            EXPECT_TRUE(list->HasFocus()) << "the arrow keys work the list at once";
            if (!choice.take) {
                TestScript::PressEscape(d);
                return;
            }
            for (int i = 0; i < *choice.take; ++i) QTest::keyClick(list->GetWidget(), Qt::Key_Down);
            QTest::keyClick(list->GetWidget(), Qt::Key_Return);
        });
    }

    // Add Recipe (or Edit Recipe): kTyped typed in, `typed` loaded; `then` expects what the load
    // opens (a choice, messages). Returns the fields after the load; the editor closes with OK when
    // `ok`, else Cancel.
    SeedRecipe Load(const std::string& typed, const std::function<void()>& then = {}, bool ok = false,
                    int command = IDC_ADD_RECIPE) {
        SeedRecipe seen;
        script.ExpectDialog(kEditorDialog, [&seen, ok, command](TDialog& d) {
            if (command == IDC_ADD_RECIPE) TypeRecipe(d, kTyped);
            TestScript::Click(d, IDC_LOAD_FROM_TEXT_FILE);
            seen = FieldsOf(d);
            TestScript::Click(d, ok ? IDOK : IDCANCEL);
        });
        script.ExpectDialog(kPathDialog, [typed](TDialog& d) {
            TestScript::Type(d, IDC_PATH_FIELD, typed.c_str());
            TestScript::Click(d, IDOK);
        });
        if (then) then();
        Command(command);
        EXPECT_EQ(script.Pending(), 0u);
        return seen;
    }

    // The message of a file that gives no recipe.
    void ExpectNoRecipe(const std::string& typed) {
        script.ExpectMessage("No recipe could be loaded from " + typed, "Error", MB_ICONSTOP);
    }
};

// One recipe of another program's file: the fields take the bytes zestory-cli would store for it in
// the current category, and OK stores exactly those.
TEST_F(RecipeFileTest, ARecipeOfAnotherFormatFillsTheFieldsWithWhatTheImportStores) {
    const char* files[] = {"anymeal_utf8.mmf",  "quotes_windows1252.mmf", "portugues_cp850.mmf",
                           "jsonld_graph_page.html", "jsonld_top_object.json", "mx2_utf8.mx2",
                           "mxp_mac_cp1252.mxp"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const CliStore cli = ImportedByCli(Fixture(name), StartDir());
        ASSERT_EQ(cli.Recipes.size(), 1u);
        const SeedRecipe& expected = cli.Recipes[0];
        const SeedRecipe seen = Load(Fixture(name), [&] {
            // Characters outside the code page are replaced as the import replaces them, and counted.
            if (cli.Replaced > 0)
                script.ExpectMessage(std::to_string(cli.Replaced) +
                                         " characters that Windows-1252 cannot hold were replaced.",
                                     "Information", MB_ICONINFORMATION);
        }, true);
        EXPECT_EQ(seen, expected);
        ASSERT_NE(Store().CurrentRecipe, nullptr);
        EXPECT_EQ(StoredRecipe(*Store().CurrentRecipe), expected);
    }
    EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 1 + std::size(files));
}

// A file of several recipes: the choice lists their titles in the file's order; the one taken
// fills the fields as the import would store it.
TEST_F(RecipeFileTest, SeveralRecipesOfferAChoiceAndTheChosenOneFillsTheFields) {
    struct Case {
        const char* file;
        std::string source;
        int take;
    };
    const Case cases[] = {
        {"digest_cp437.mmf", "digest_cp437.mmf: Meal-Master, 4 recipes", 2},
        {"mz2_deflated.mz2", "mz2_deflated.mz2: MasterCook .mz2, 3 recipes", 1},
        {"mx2_malformed_middle.mx2", "mx2_malformed_middle.mx2: MasterCook .mx2, 2 recipes, 1 not readable", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CliStore cli = ImportedByCli(Fixture(c.file), StartDir());
        Choice choice{c.take, {}, {}};
        const SeedRecipe seen = Load(Fixture(c.file), [&] { ExpectChoice(choice); });
        EXPECT_EQ(choice.source, c.source);
        // Every recipe the import stores is offered, once, and no other.
        ASSERT_EQ(choice.titles.size(), cli.Recipes.size());
        for (const std::string& title : choice.titles) EXPECT_NE(cli.Titled(title), nullptr) << title;
        const SeedRecipe* expected = cli.Titled(choice.titles[static_cast<std::size_t>(c.take)]);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(seen, *expected);
    }
    // The titles in the file's order, not sorted.
    Choice choice{0, {}, {}};
    Load(Fixture("digest_cp437.mmf"), [&] { ExpectChoice(choice); });
    std::vector<std::string> sorted = choice.titles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NE(choice.titles, sorted);
}

TEST_F(RecipeFileTest, CancellingTheChoiceLeavesTheFieldsAndChangesNothing) {
    Choice choice{std::nullopt, {}, {}};
    EXPECT_EQ(Load(Fixture("mxp_three_recipes.mxp"), [&] { ExpectChoice(choice); }), kTyped);
    EXPECT_EQ(choice.titles.size(), 3u);
    // In Edit Recipe the fields stay as stored: OK then changes nothing.
    Win().RecipeListBox->SetSelIndex(0);
    Win().RecipeSelChange();
    const std::vector<char> data = ReadFile(DataPath(FieldText(Store().CurrentCategory->Rec.DataFile)));
    Choice again{std::nullopt, {}, {}};
    const SeedRecipe seen =
        Load(Fixture("mxp_three_recipes.mxp"), [&] { ExpectChoice(again); }, true, IDC_EDIT_RECIPE);
    EXPECT_EQ(seen, (SeedRecipe{"Leek soup", "2 leeks\r\n", "Simmer."}));
    EXPECT_FALSE(Store().RecipesChanged);
    EXPECT_EQ(ReadFile(DataPath(FieldText(Store().CurrentCategory->Rec.DataFile))), data);
}

// A file that gives no recipe says so, naming it and why; the fields keep what they held.
TEST_F(RecipeFileTest, AFileWithNoRecipeSaysWhyAndTheFieldsStay) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string why;
    };
    const Case cases[] = {
        {"empty.txt", "", "the file is empty"},
        {"photo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20) + "\r\n\r\nnot text",
         "neither a text file nor a recipe format this program knows"},
        {"page.html", "<!DOCTYPE html><html><body><p>Hello</p></body></html>",
         "schema.org JSON-LD: no schema.org Recipe found"},
        {"broken.mmf", "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Lost\r\n",
         "Meal-Master: the file ends inside the recipe"},
        {"site.json", "{\"@context\":\"https://schema.org\",\"@type\":\"WebSite\",\"name\":\"x\"}",
         "schema.org JSON-LD: no schema.org Recipe found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        const std::size_t before = script.Messages().size();
        EXPECT_EQ(Load(path, [&] { ExpectNoRecipe(path); }), kTyped);
        ASSERT_EQ(script.Messages().size(), before + 1);
        EXPECT_EQ(script.Messages().back().Detail, path + ": " + c.why);
    }
}

// Texts longer than their fields: each keeps its whole lines that fit, and the user learns what was
// left out; OK stores what the fields hold.
TEST_F(RecipeFileTest, TextsOverTheFieldLimitsKeepTheirWholeLinesThatFitAndSaySo) {
    std::string json = "{\"@context\":\"https://schema.org\",\"@type\":\"Recipe\",\"name\":\"" + std::string(150, 'T') +
                       "\",\"recipeIngredient\":[";
    std::string ingredients;
    for (int i = 0; i < 100; ++i) {
        std::string line = "ingredient " + std::to_string(1000 + i);
        line.resize(28, 'i');
        json += (i ? ",\"" : "\"") + line + "\"";
        ingredients += (i ? "\r\n" : "") + line;
    }
    json += "],\"recipeInstructions\":[";
    std::string directions;
    for (int i = 0; i < 200; ++i) {
        std::string step = "step " + std::to_string(1000 + i);
        step.resize(20, 's');
        json += (i ? ",\"" : "\"") + step + "\"";
        directions += (i ? "\r\n\r\n" : "") + step;
    }
    json += "]}";
    ASSERT_EQ(ingredients.size(), 2998u);
    ASSERT_EQ(directions.size(), 4796u);
    const std::string path = Write("long.json", json);
    const SeedRecipe seen = Load(path, [&] {
        script.ExpectMessage("The title is longer than 119 characters: the last 31 characters were left out.\n"
                             "The ingredients are longer than 2047 characters: the last 958 characters were left out.\n"
                             "The directions are longer than 4095 characters: the last 716 characters were left out.",
                             "Information", MB_ICONINFORMATION);
    }, true);
    // 68 lines of 30 bytes fit into 2047; 170 steps of 24 bytes into 4095.
    const SeedRecipe expected{std::string(119, 'T'), ingredients.substr(0, 68 * 30), directions.substr(0, 170 * 24)};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(StoredRecipe(*Store().CurrentRecipe), expected);

    // Only the title too long: only the title is said to be cut.
    const std::string titleOnly = Write("title.json", "{\"@context\":\"https://schema.org\",\"@type\":\"Recipe\","
                                                      "\"name\":\"" + std::string(125, 'L') + "\","
                                                      "\"recipeIngredient\":[\"1 egg\"],\"recipeInstructions\":\"Boil.\"}");
    EXPECT_EQ(Load(titleOnly, [&] {
        script.ExpectMessage("The title is longer than 119 characters: the last 6 characters were left out.",
                             "Information", MB_ICONINFORMATION);
    }), (SeedRecipe{std::string(119, 'L'), "1 egg", "Boil."}));
}

// A recipe its reader could not make sense of is counted beside the one loaded, with the reason.
TEST_F(RecipeFileTest, RecipesTheReaderCouldNotReadAreSaidBesideTheOneLoaded) {
    const CliStore cli = ImportedByCli(Fixture("mx2_cut_short.mx2"), StartDir());
    ASSERT_EQ(cli.Recipes.size(), 1u);
    const SeedRecipe seen = Load(Fixture("mx2_cut_short.mx2"), [&] {
        script.ExpectMessage("2 other recipes of the file could not be read (the file ends in the middle of the "
                             "recipe).",
                             "Information", MB_ICONINFORMATION);
    });
    EXPECT_EQ(seen, cli.Recipes[0]);
}

// What no other reader claims is the program's own recipe text, split as it always was.
TEST_F(RecipeFileTest, PlainTextStaysTheProgramsOwnRecipeText) {
    struct Case {
        const char* name;
        std::string bytes;
        SeedRecipe loaded;
    };
    const Case cases[] = {
        {"pancakes.txt", FileText(Fixture("pancakes.txt")),
         {"Pancakes", "2 eggs\r\n1 cup milk\r\n", "Mix.\r\nFry in butter.\r\n"}},
        {"braces.txt", "{Soup}\r\n\r\n1 leek\r\n\r\nBoil.", {"{Soup}", "1 leek\r\n", "Boil."}},
        {"markup.txt", "<b>Soup</b>\r\n\r\n1 leek\r\n\r\nBoil.", {"<b>Soup</b>", "1 leek\r\n", "Boil."}},
        {"dashes.txt", "Soup\n\n-----\n1 leek\n\nBoil.", {"Soup", "-----\r\n1 leek\r\n", "Boil."}},
        {"one line.txt", "Just a note", {kTyped.Title, kTyped.Ingredients, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(Write(c.name, c.bytes)), c.loaded);
    }
}

// Typed names are the files': two names that differ only in case are two files, an accented name
// is found under its UTF-8 spelling, and a file claimed by a reader but too large to read whole is
// refused without being read.
TEST_F(RecipeFileTest, NamesAndSizesAreTakenAsTheFilesAre) {
    const auto mealMaster = [](const std::string& title) {
        return "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: " + title +
               "\r\n Categories: Cakes\r\n\r\n      1 c  flour\r\n\r\n  Bake.\r\nMMMMM\r\n";
    };
    Write("Kuchen.mmf", mealMaster("Big cake"));
    Write("kuchen.mmf", mealMaster("Small cake"));
    Write("Cr\xC3\xA8me.mmf", mealMaster("Cr\xC3\xA8me"));
    EXPECT_EQ(Load(StartDir() + "/Kuchen.mmf").Title, "Big cake");
    EXPECT_EQ(Load(StartDir() + "/kuchen.mmf").Title, "Small cake");
    EXPECT_EQ(Load(StartDir() + "/Cr\xE8me.mmf").Title, "Cr\xE8me");

    const std::string huge = Write("huge.mmf", mealMaster("Huge"));
    ASSERT_EQ(::truncate(huge.c_str(), (256 << 20) + 1), 0);  // sparse: nothing of it is written
    const std::size_t before = script.Messages().size();
    EXPECT_EQ(Load(huge, [&] { ExpectNoRecipe(huge); }), kTyped);
    ASSERT_EQ(script.Messages().size(), before + 1);
    EXPECT_EQ(script.Messages().back().Detail, huge + ": Meal-Master: larger than 256 MiB");
}

// Zestory's own Meal-Master export loaded back: the recipe comes back byte for byte, bytes the
// fields cannot show as they are (a lone line feed or carriage return, a tilde) included, in Add
// Recipe and in Edit Recipe.
TEST_F(RecipeFileTest, ZestorysOwnExportComesBackByteForByte) {
    const SeedRecipe odd{"Odd ~ bytes", "1 egg\nlone feed\r\n~ tilde\r\n", "Stir.\rThen rest.\r\n\r\n  Indented."};
    std::string file = exchange::MealMasterFileStart();
    exchange::AppendMealMasterRecipe(file, "Soups", {odd.Title, odd.Ingredients, odd.Directions});
    const std::string path = Write("own.mmf", file);
    EXPECT_EQ(Load(path, {}, true).Title, odd.Title);
    EXPECT_EQ(StoredRecipe(*Store().CurrentRecipe), odd);

    // Edit Recipe on Leek soup, loaded over: the same bytes replace its texts.
    Win().RecipeListBox->SetSelIndex(Win().RecipeListBox->FindString("Leek soup"));
    Win().RecipeSelChange();
    Load(path, {}, true, IDC_EDIT_RECIPE);
    EXPECT_EQ(StoredRecipe(*Store().CurrentRecipe), odd);
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Odd ~ bytes", "Odd ~ bytes"}));
}

// The mouse works the choice too: a double click takes the entry under it.
TEST_F(RecipeFileTest, ADoubleClickInTheChoiceTakesThatRecipe) {
    const CliStore cli = ImportedByCli(Fixture("mx2_three_recipes.mx2"), StartDir());
    std::string clicked;
    const SeedRecipe seen = Load(Fixture("mx2_three_recipes.mx2"), [&] {
        script.ExpectDialog(kChoiceDialog, [&clicked](TDialog& d) {
            auto* view = qobject_cast<QListView*>(d.GetListBox(IDC_PICKRECIPE_LIST)->GetWidget());
            ASSERT_NE(view, nullptr);
            clicked = ListedTitles(d)[2];
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                               view->visualRect(view->model()->index(2, 0)).center());
            EXPECT_FALSE(d.IsRunning());
        });
    });
    ASSERT_NE(cli.Titled(clicked), nullptr) << clicked;
    EXPECT_EQ(seen, *cli.Titled(clicked));
}

// OK with no entry selected (a control-click takes the selection away) says so and keeps the
// choice open, its list in the focus; Cancel then leaves the fields.
TEST_F(RecipeFileTest, OkWithoutASelectedRecipeKeepsTheChoiceOpen) {
    bool stayedOpen = false;
    const SeedRecipe seen = Load(Fixture("mxp_three_recipes.mxp"), [&] {
        script.ExpectDialog(kChoiceDialog, [&stayedOpen](TDialog& d) {
            TListBox* list = d.GetListBox(IDC_PICKRECIPE_LIST);
            list->SetSelIndex(-1);
            d.GetButton(IDOK)->SetFocus();
            TestScript::Click(d, IDOK);
            stayedOpen = d.IsRunning();
            EXPECT_TRUE(list->HasFocus());
            TestScript::Click(d, IDCANCEL);
        });
        script.ExpectMessage("A Recipe must be selected", "Error", MB_ICONSTOP);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(seen, kTyped);
}

// Texts exactly at their limits: a recipe text file of exactly the bytes that are read, whose
// directions fill their field to the last character without a final line end, loads whole and
// without a notice; its last byte, a lone UTF-8 lead byte, is the file's end and not a character
// cut by the read, so the file is Windows-1252.
TEST_F(RecipeFileTest, TextsExactlyAtTheirLimitsLoadWhole) {
    std::string directions;
    while (directions.size() + 22 <= kMaxDirectionsLen) directions += "Stir and wait a bit.\r\n";
    directions += std::string(kMaxDirectionsLen - directions.size(), 'z');
    ASSERT_EQ(directions.size(), kMaxDirectionsLen);
    const std::string head = "Cr\xC3\xA8me\r\n\r\n1 egg\r\n\r\n";
    std::string file = head + directions + "\r\n\r\n";
    file += std::string(kTextFileReadLimit - 1 - file.size(), 'n') + "\xC3";
    ASSERT_EQ(file.size(), kTextFileReadLimit);
    const std::string path = Write("exact.txt", file);
    EXPECT_EQ(Load(path), (SeedRecipe{"Cr\xC3\xA8me", "1 egg\r\n", directions}));
    // The reader of the recipe text file alone, as the fuzzer drives it, the same.
    const RecipeTextFile alone = ReadRecipeTextFile(path);
    EXPECT_EQ(alone.Blocks.Title, std::optional<std::string>("Cr\xC3\xA8me"));
    EXPECT_EQ(alone.Blocks.Directions, directions);
}

}  // namespace
