// SPDX-License-Identifier: MIT
// Add Recipe and Edit Recipe through the real main window and recipe editor.
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "editing/edit_recipe_dialog.h"
#include "platform/beep.h"
#include "tests/editing/recipe_editor_test.h"

namespace {

const SeedRecipe kBean{"Bean soup", "beans\r\nwater\r\n", "Soak."};
const SeedRecipe kLeek{"Leek soup", "2 leeks\r\n", "Simmer."};
const SeedRecipe kCorn{"Corn soup", "4 ears of corn\r\nmilk", "Blend until smooth."};

// Controls that make sense only with a recipe selected: the first test expects them disabled for
// an empty category and enabled after the first add. The add command is left out because it has to
// work on an empty category.
constexpr int kRecipeControls[] = {IDC_RECIPE_LIST, IDC_VIEW_RECIPE, IDC_DELETE_RECIPE,
                                   IDC_EDIT_RECIPE, IDC_COPY_RECIPE, IDC_PRINT_RECIPE};

// Data() and Index() read the files afresh on each call, so a comparison sees what is on disk at
// that moment and not what the program holds in memory.
class RecipeEditorTest : public MainWindowTest {
protected:
    std::string Data() const {
        const auto bytes = ReadFile(DataPath("Soups.rcp"));
        return std::string(bytes.begin(), bytes.end());
    }
    std::vector<char> Index() const { return ReadFile(DataPath("Soups.idx")); }
    // Gives a loop a fresh start for each of its cases within one test. The whole data directory
    // goes first, so no block, index record or temporary file of the previous case can reach the
    // next one. Loops call Exit() at the end of a case, before the directory is removed here.
    void Reseed(const std::vector<SeedCategory>& seed) {
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directory(DataDir());
        Seed(seed);
        Start();
    }
    // Runs one edit of the current recipe from start to end: the action is queued, then the
    // command opens the editor and the action plays inside it. When this returns the edit is over,
    // so callers can check the results at once, and the action may safely refer to the caller's
    // local variables.
    void EditCurrent(std::function<void(TDialog&)> action) {
        script.ExpectDialog(kEditorDialog, std::move(action));
        Command(IDC_EDIT_RECIPE);
        EXPECT_EQ(script.Pending(), 0u);
    }
};

TEST_F(RecipeEditorTest, AddAppendsTheTextsAndEnablesTheRecipeControls) {
    Seed({{"Soups", {}}});
    Start();
    // The state before the add has to be known, or the enabled controls checked further down would
    // prove nothing.
    for (int id : kRecipeControls) ASSERT_FALSE(ControlEnabled(id)) << id;
    script.ExpectDialog(kEditorDialog, [](TDialog& d) {
        EXPECT_EQ(CaptionOf(d), "Add Recipe");
        EXPECT_EQ(FieldOf(d, IDC_EDITRECIPE_CATEGORY), "Soups");
        EXPECT_EQ(FieldOf(d, IDC_RECIPE_TITLE), "");
        EXPECT_TRUE(d.GetEdit(IDC_RECIPE_TITLE)->HasFocus());
        TypeRecipe(d, kCorn);
        TestScript::Click(d, IDOK);
    });
    Command(IDC_ADD_RECIPE);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(RecipeEntries(), std::vector<std::string>{"Corn soup"});
    for (int id : kRecipeControls) EXPECT_TRUE(ControlEnabled(id)) << id;
    EXPECT_EQ(Win().RecipeListBox->GetSelIndex(), 0);
    ASSERT_NE(Store().CurrentRecipe, nullptr);
    // With one recipe in the category, the new node must be both the current recipe and the head
    // of the list.
    EXPECT_EQ(Store().CurrentRecipe, Store().RecipeList);
    EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 1);
    EXPECT_EQ(Store().CategoriesChanged, 1);
    EXPECT_EQ(Store().RecipesChanged, 1);
    // The file holds exactly the 20 bytes of ingredients and the 19 of directions, with no
    // separator or terminator; only the lengths in the record tell where one text ends.
    EXPECT_EQ(Data(), BlockOf(kCorn));

    // A second recipe of the same title: its own entry, its block behind the first.
    script.ExpectDialog(kEditorDialog, [](TDialog& d) {
        TypeRecipe(d, {"Corn soup", "corn", "Boil."});
        TestScript::Click(d, IDOK);
    });
    Command(CM_ADD_RECIPE);
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Corn soup", "Corn soup"}));
    // An equal title is inserted behind the existing one, and the selection moves to the new entry
    // at index 1.
    EXPECT_EQ(Store().CurrentRecipe, GetRecipe(1));
    // The second block begins where the first ends: 20 + 19 bytes, so at offset 39.
    EXPECT_EQ(Store().CurrentRecipe->Rec.TextOffset, BlockOf(kCorn).size());
    EXPECT_EQ(Data(), BlockOf(kCorn) + "cornBoil.");

    // On disk already: the index and the count.
    EXPECT_EQ(Index().size(), 2 * sizeof(RecipeRec));
    // A restart has only the files to go by. As the two titles are equal, the directions are what
    // shows that each record still leads to its own block.
    Restart();
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Corn soup", "Corn soup"}));
    EXPECT_EQ(StoredRecipe(*GetRecipe(0)).Directions, kCorn.Directions);
    EXPECT_EQ(StoredRecipe(*GetRecipe(1)).Directions, "Boil.");
}

// How an edit ends, for a category holding Bean soup and Leek soup with Bean soup selected.
struct EditCase {
    // Shown by SCOPED_TRACE, so that a failure inside the loop tells which row it belongs to.
    const char* name;
    std::function<void(TDialog&)> action;
    std::vector<std::string> entries;  // afterwards
    // List index of the edited recipe afterwards; it changes when a new title sorts behind Leek
    // soup.
    int selected;
    std::string data;  // the data file afterwards
    // Expected value of the store's counter. Zero also means that nothing may have been written,
    // so the test then compares the index file byte for byte.
    int recipesChanged;
};

TEST_F(RecipeEditorTest, EditFollowsWhatChanged) {
    // The starting data file is bean + leek: 19 bytes, then 16. The order of the two names in an
    // expected value therefore shows whether the edited block was rewritten.
    const std::string bean = BlockOf(kBean), leek = BlockOf(kLeek);
    const EditCase cases[] = {
        {"OK without change", [](TDialog& d) { TestScript::Click(d, IDOK); }, {"Bean soup", "Leek soup"}, 0,
         bean + leek, 0},
        {"Cancel after typing",
         [](TDialog& d) {
             // Both a title and a text are typed, so Cancel has to discard a change of either
             // kind.
             TestScript::Type(d, IDC_RECIPE_TITLE, "Zesty soup");
             TestScript::Type(d, IDC_RECIPE_INGREDIENTS, "nothing");
             TestScript::Click(d, IDCANCEL);
         },
         {"Bean soup", "Leek soup"}, 0, bean + leek, 0},
        {"title only: the entry moves, the data file stays",
         [](TDialog& d) {
             // "White bean soup" sorts after "Leek soup", which moves the entry from index 0 to 1.
             // Since the title is in the index record, the data file has no reason to change.
             TestScript::Type(d, IDC_RECIPE_TITLE, "White bean soup");
             TestScript::Click(d, IDOK);
         },
         {"Leek soup", "White bean soup"}, 1, bean + leek, 1},
        {"title typed back as it was",
         [](TDialog& d) {
             // Typing alone makes the title count as changed, even when the result is the same:
             // the counter goes to 1 although entries and data look as before.
             TestScript::Type(d, IDC_RECIPE_TITLE, "Bean soup");
             TestScript::Click(d, IDOK);
         },
         {"Bean soup", "Leek soup"}, 0, bean + leek, 1},
        {"texts typed back as they were: the block moves to the end",
         [](TDialog& d) {
             // Retyped texts are written as a new block and the old one is dropped. Leek soup's
             // block thus slides from offset 19 to 0, and Bean soup's now starts at 16.
             TestScript::Type(d, IDC_RECIPE_DIRECTIONS, "Soak.");
             TestScript::Click(d, IDOK);
         },
         {"Bean soup", "Leek soup"}, 0, leek + bean, 1},
        {"title and texts",
         [](TDialog& d) {
             TestScript::Type(d, IDC_RECIPE_TITLE, "Zesty bean soup");
             // Only the ingredients are typed, yet ingredients and directions share one block, so
             // the untouched "Soak." has to be carried over into the new one.
             TestScript::Type(d, IDC_RECIPE_INGREDIENTS, "red beans");
             TestScript::Click(d, IDOK);
         },
         {"Leek soup", "Zesty bean soup"}, 1, leek + "red beans" + "Soak.", 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reseed({{"Soups", {kBean, kLeek}}});
        const std::vector<char> indexBefore = Index();
        // The fields are checked before the case acts, so a wrong result later on cannot come from
        // an editor that opened with the wrong recipe or with incomplete texts.
        EditCurrent([&c](TDialog& d) {
            EXPECT_EQ(CaptionOf(d), "Edit Recipe");
            EXPECT_EQ(FieldOf(d, IDC_RECIPE_TITLE), kBean.Title);
            EXPECT_EQ(FieldOf(d, IDC_RECIPE_INGREDIENTS), kBean.Ingredients);
            EXPECT_EQ(FieldOf(d, IDC_RECIPE_DIRECTIONS), kBean.Directions);
            c.action(d);
        });
        EXPECT_EQ(RecipeEntries(), c.entries);
        // The list box and the list of nodes are compared separately, since an edit that moves an
        // entry has to reorder both in the same way.
        EXPECT_EQ(RecipeTitles(), c.entries);
        EXPECT_EQ(Win().RecipeListBox->GetSelIndex(), c.selected);
        // The current recipe must follow the edited node to its new place; otherwise the next
        // command would act on a different recipe than the one highlighted.
        EXPECT_EQ(Store().CurrentRecipe, GetRecipe(c.selected));
        EXPECT_EQ(Store().RecipesChanged, c.recipesChanged);
        EXPECT_EQ(Store().CategoriesChanged, 0);
        EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 2);
        EXPECT_EQ(Data(), c.data);
        // No temporary file may stay behind, whether the edit was saved, cancelled or had nothing
        // to save.
        EXPECT_FALSE(FileExists(DataPath("Soups.tmp")));
        if (c.recipesChanged == 0) {
            EXPECT_EQ(Index(), indexBefore);
        }
        // What the window shows is what a new start reads.
        const auto shown = RecipeEntries();
        // The texts are collected by way of the nodes before the restart, to be compared with
        // those reached through the reloaded index. A wrong offset after a block has moved would
        // show up here, even if the titles were right.
        std::vector<SeedRecipe> texts;
        for (RecipeNode* n = Store().RecipeList; n; n = n->Next) texts.push_back(StoredRecipe(*n));
        Restart();
        EXPECT_EQ(RecipeEntries(), shown);
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const SeedRecipe stored = StoredRecipe(*GetRecipe(static_cast<int>(k)));
            EXPECT_EQ(stored.Ingredients, texts[k].Ingredients);
            EXPECT_EQ(stored.Directions, texts[k].Directions);
        }
        // The program has to be closed before the next round of the loop deletes its data
        // directory.
        Exit();
    }
}

// Texts from elsewhere may hold a lone CR or LF, which the editor's fields give back as CR LF. A text
// the user did not change keeps its stored bytes when the other one is edited.
struct LoneBreakCase {
    const char* name;
    int editedField;  // the field typed into
    std::string typed;
    std::string ingredients;  // stored afterwards
    std::string directions;
};

TEST_F(RecipeEditorTest, AnUntouchedTextKeepsItsLoneLineBreaks) {
    // The ingredients take 16 bytes as stored and 18 as shown, the directions 18 and 20, because
    // each holds one lone CR and one lone LF that the fields widen to CR LF.
    const SeedRecipe odd{"Odd soup", "2 eggs\nmilk\rsalt", "Whisk.\rRest.\nBake."};
    const LoneBreakCase cases[] = {
        {"ingredients edited", IDC_RECIPE_INGREDIENTS, "3 eggs", "3 eggs", odd.Directions},
        {"directions edited", IDC_RECIPE_DIRECTIONS, "Stir.", odd.Ingredients, "Stir."},
        {"directions typed back as shown", IDC_RECIPE_DIRECTIONS, "Whisk.\r\nRest.\r\nBake.", odd.Ingredients,
         odd.Directions},
    };
    // In the third case the typed directions equal what the field showed, with CR LF, and still
    // the stored form with its lone breaks must survive. So a field that was typed into is
    // compared with the text as shown before its content replaces the stored bytes.
    for (const LoneBreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reseed({{"Soups", {odd}}});
        EditCurrent([&c](TDialog& d) {
            TestScript::Type(d, c.editedField, c.typed.c_str());
            TestScript::Click(d, IDOK);
        });
        const SeedRecipe stored = StoredRecipe(*Store().CurrentRecipe);
        EXPECT_EQ(stored.Ingredients, c.ingredients);
        EXPECT_EQ(stored.Directions, c.directions);
        // The lengths must count the stored bytes and not the shown ones: for the directions typed
        // back that is 18, not 20. A length taken from the field would reach beyond the end of the
        // text.
        EXPECT_EQ(Store().CurrentRecipe->Rec.IngredientsLen, c.ingredients.size());
        EXPECT_EQ(Store().CurrentRecipe->Rec.DirectionsLen, c.directions.size());
        Exit();
    }
}

// A pipe in place of the data file: the editor says it cannot read the texts instead of offering a
// recipe without them, and does not wait for a writer.
TEST_F(RecipeEditorTest, APipeInPlaceOfTheDataFileIsReportedWhenEditing) {
    Reseed({{"Soups", {kBean}}});
    // The pipe takes the place of the file only after the program has started, so the recipe is
    // already listed and the edit command has something to open.
    std::filesystem::remove(DataPath("Soups.rcp"));
    ASSERT_EQ(::mkfifo(DataPath("Soups.rcp").c_str(), 0600), 0);
    // Queued ahead of the dialog's steps, as the message comes up while the editor is being
    // filled, before the user can do anything in it.
    script.ExpectMessage("Unable to read the recipe data file Soups.rcp", "Error", MB_ICONSTOP);
    ::alarm(20);  // should the open wait for a writer after all, the test ends here instead of hanging
    const std::vector<char> indexBefore = Index();
    EditCurrent([](TDialog& d) {
        // The title still appears, because it comes from the index record and needs no data file.
        EXPECT_EQ(FieldOf(d, IDC_RECIPE_TITLE), kBean.Title);
        TestScript::Type(d, IDC_RECIPE_TITLE, "White bean soup");
        TestScript::Click(d, IDOK);
        // OK closes the editor although the title was changed, and the checks below show that even
        // this change was dropped.
        EXPECT_FALSE(d.IsRunning());
    });
    ::alarm(0);
    // OK stored nothing over the texts nobody could see.
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{kBean.Title}));
    EXPECT_EQ(Store().RecipesChanged, 0);
    EXPECT_EQ(Index(), indexBefore);
}

TEST_F(RecipeEditorTest, NewTextsOfTheOnlyRecipeStartAtOffsetZero) {
    Seed({{"Soups", {kBean}}});
    Start();
    // The edited recipe owns the only block in the file. Once that is dropped nothing precedes the
    // new one, which has to start at 0 and not behind the 19 bytes that were there before.
    EditCurrent([](TDialog& d) {
        TestScript::Type(d, IDC_RECIPE_INGREDIENTS, "lentils");
        TestScript::Click(d, IDOK);
    });
    ASSERT_EQ(RecipeTitles(), std::vector<std::string>{"Bean soup"});
    EXPECT_EQ(Store().RecipeList->Rec.TextOffset, 0u);
    EXPECT_EQ(Store().RecipeList->Rec.IngredientsLen, 7);
    // The file is just 7 + 5 bytes long, so nothing of the old block is left in it.
    EXPECT_EQ(Data(), "lentilsSoak.");
}

TEST_F(RecipeEditorTest, EmptyFieldsAreReportedInTheOrderOfTheForm) {
    struct Case {
        int mode;
        SeedRecipe typed;  // typed into all three fields, so in edit mode each one counts as changed
        const char* message;
        int focus;
    };
    // With several fields empty only the first one is reported, in the order title, ingredients,
    // directions. The second row leaves just the title empty and must give the same message as the
    // row with nothing filled in.
    const Case cases[] = {
        {kEditRecipeAdd, {"", "", ""}, "A Recipe Name must be entered", IDC_RECIPE_TITLE},
        {kEditRecipeAdd, {"", "beans", "Soak."}, "A Recipe Name must be entered", IDC_RECIPE_TITLE},
        {kEditRecipeAdd, {"Bean soup", "", ""}, "Ingredients must be entered", IDC_RECIPE_INGREDIENTS},
        {kEditRecipeAdd, {"Bean soup", "beans", ""}, "Directions must be entered", IDC_RECIPE_DIRECTIONS},
        {kEditRecipeEdit, {"", "", ""}, "A Recipe Name must be entered", IDC_RECIPE_TITLE},
        {kEditRecipeEdit, {"Bean soup", "", "Soak."}, "Ingredients must be entered", IDC_RECIPE_INGREDIENTS},
        {kEditRecipeEdit, {"Bean soup", "beans", ""}, "Directions must be entered", IDC_RECIPE_DIRECTIONS},
    };
    for (const Case& c : cases) {
        // Add and edit share their messages, so the mode is appended to tell the rows apart.
        SCOPED_TRACE(c.message + std::string(c.mode == kEditRecipeAdd ? " (add)" : " (edit)"));
        Reseed({{"Soups", {kLeek}}});
        const std::string dataBefore = Data();
        // The message is queued after the dialog because it is OK, pressed inside the dialog's
        // steps, that brings it up.
        script
            .ExpectDialog(kEditorDialog,
                          [&c](TDialog& d) {
                              TypeRecipe(d, c.typed);
                              TestScript::Click(d, IDOK);
                              // A refusal keeps the editor open with the focus on the empty field.
                              // The dialog then has to be cancelled by the script, or the command
                              // would not return.
                              EXPECT_TRUE(d.IsRunning());
                              EXPECT_TRUE(d.GetEdit(c.focus)->HasFocus());
                              TestScript::Click(d, IDCANCEL);
                          })
            .ExpectMessage(c.message, "Error", MB_ICONSTOP);
        Command(c.mode == kEditRecipeAdd ? IDC_ADD_RECIPE : IDC_EDIT_RECIPE);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(RecipeEntries(), std::vector<std::string>{"Leek soup"});
        EXPECT_EQ(Data(), dataBefore);
        EXPECT_EQ(Store().RecipesChanged, 0);
        Exit();
    }
}

TEST_F(RecipeEditorTest, FieldsAreTakenToTheirLimits) {
    Seed({{"Soups", {}}});
    Start();
    // Each text is longer than its field allows: 130 characters against 119 stored, 2100 against
    // 2047 and 4200 against 4095.
    const std::string title(130, 't'), ingredients(2100, 'i'), directions(4200, 'd');
    script.ExpectDialog(kEditorDialog, [&](TDialog& d) {
        // The title as typed (the field takes 120), the texts as loaded from a file (not cut on the way in).
        TestScript::Type(d, IDC_RECIPE_TITLE, title.c_str());
        // SetItemText is not held to the typing limit, so for these two fields the cut has to
        // happen when OK takes the texts over.
        d.SetItemText(IDC_RECIPE_INGREDIENTS, ingredients.c_str());
        d.SetItemText(IDC_RECIPE_DIRECTIONS, directions.c_str());
        TestScript::Click(d, IDOK);
    });
    Command(IDC_ADD_RECIPE);
    ASSERT_NE(Store().CurrentRecipe, nullptr);
    const RecipeRec& rec = Store().CurrentRecipe->Rec;
    EXPECT_EQ(FieldText(rec.Title), title.substr(0, 119));
    // The lengths must match the cut texts. With the full 2100, the directions would be looked for
    // 53 bytes too far into the block.
    EXPECT_EQ(rec.IngredientsLen, 2047);
    EXPECT_EQ(rec.DirectionsLen, 4095);
    EXPECT_EQ(Data(), ingredients.substr(0, 2047) + directions.substr(0, 4095));
}

// Typing or pasting stops at the limit: the byte one more is refused, with a beep, and what the field
// shows is what is stored.
TEST_F(RecipeEditorTest, TypingAndPastingStopAtTheExactLimits) {
    Seed({{"Soups", {}}});
    Start();
    int beeps = 0;
    script.ExpectDialog(kEditorDialog, [&](TDialog& d) {
        // A title is needed only because OK refuses an empty one.
        TestScript::Type(d, IDC_RECIPE_TITLE, "Long soup");
        struct Field {
            int id;
            std::size_t limit;
            char letter;
        };
        for (const Field& f : {Field{IDC_RECIPE_INGREDIENTS, 2047, 'i'}, Field{IDC_RECIPE_DIRECTIONS, 4095, 'd'}}) {
            // Starting three bytes short leaves room for exactly one line break and one letter:
            // 2044 + 2 + 1 = 2047.
            d.SetItemText(f.id, std::string(f.limit - 3, f.letter).c_str());
            TEdit* edit = d.GetEdit(f.id);
            edit->SetFocus();
            // The position lies beyond the end of the text, which puts the caret at its end; the
            // expected data has the typed characters there.
            edit->SetSelection(static_cast<int>(f.limit), static_cast<int>(f.limit));
            // The counter runs on across both fields, so each field is measured from its own
            // starting value. Filling up to the limit must not beep at all.
            const int before = BeepCountForTesting();
            TestScript::TypeKeys(edit->GetWidget(), QStringLiteral("\n"));  // a line break counts two
            TestScript::TypeKeys(edit->GetWidget(), QString(QLatin1Char(f.letter)));
            EXPECT_EQ(edit->GetTextLen(), static_cast<int>(f.limit)) << f.id;
            EXPECT_EQ(BeepCountForTesting(), before) << f.id;
            TestScript::TypeKeys(edit->GetWidget(), QStringLiteral("x"));
            EXPECT_EQ(edit->GetTextLen(), static_cast<int>(f.limit)) << f.id << ": one byte more was taken";
            // With the field full, a line break and a paste are refused just as a letter is, each
            // with its own beep.
            TestScript::TypeKeys(edit->GetWidget(), QStringLiteral("\n"));
            QGuiApplication::clipboard()->setText(QStringLiteral("y"));
            QTest::keyClick(edit->GetWidget(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(edit->GetTextLen(), static_cast<int>(f.limit)) << f.id << ": a paste went past the limit";
            beeps += BeepCountForTesting() - before;
        }
        TestScript::Click(d, IDOK);
    });
    Command(IDC_ADD_RECIPE);
    // Three refusals in each of two fields: the letter x, the line break and the paste.
    EXPECT_EQ(beeps, 6);
    ASSERT_NE(Store().CurrentRecipe, nullptr);
    const RecipeRec& rec = Store().CurrentRecipe->Rec;
    EXPECT_EQ(rec.IngredientsLen, 2047);
    EXPECT_EQ(rec.DirectionsLen, 4095);
    EXPECT_EQ(Data(), std::string(2044, 'i') + "\r\ni" + std::string(4092, 'd') + "\r\nd");
}

TEST_F(RecipeEditorTest, EditorWithoutItsBuffersClosesAsCancelled) {
    Seed({{"Soups", {kLeek}}});
    Start();
    const std::string dataBefore = Data();
    // The switch is static and outlives this test, so it has to be turned off again below. The
    // checks in between are EXPECT and not ASSERT, as an early return would leave it on for the
    // tests that follow.
    DLG_EDITRECIPE::FailBufferAllocationForTesting(true);
    for (int command : {IDC_ADD_RECIPE, IDC_EDIT_RECIPE}) {
        // The message comes before the dialog's steps: the failure is reported as the editor
        // opens, and the editor is still shown.
        script.ExpectMessage("Unable to allocate memory resources needed", "Error", MB_ICONSTOP)
            .ExpectDialog(kEditorDialog, [](TDialog& d) {
                TypeRecipe(d, kCorn);
                TestScript::Click(d, IDOK);
                EXPECT_FALSE(d.IsRunning());
                // OK ends the dialog with the result of Cancel, so the caller does not store the
                // recipe typed into it.
                EXPECT_EQ(d.GetResult(), IDCANCEL);
            });
        Command(command);
        EXPECT_EQ(script.Pending(), 0u);
    }
    DLG_EDITRECIPE::FailBufferAllocationForTesting(false);
    EXPECT_EQ(RecipeEntries(), std::vector<std::string>{"Leek soup"});
    EXPECT_EQ(Data(), dataBefore);
    EXPECT_EQ(Store().RecipesChanged, 0);
}

TEST_F(RecipeEditorTest, AddWithoutItsDataFileKeepsTheDialogOpen) {
    Seed({{"Soups", {}}});
    Start();
    // Removed after the start, so the category is loaded and selected and only the add itself
    // meets the missing file.
    std::filesystem::remove(DataPath("Soups.rcp"));
    script
        .ExpectDialog(kEditorDialog,
                      [](TDialog& d) {
                          TypeRecipe(d, kCorn);
                          TestScript::Click(d, IDOK);
                          EXPECT_TRUE(d.IsRunning());
                          // What the user typed must still be there after the failure, and the add
                          // must not create a new, empty data file in place of the lost one.
                          EXPECT_EQ(FieldOf(d, IDC_RECIPE_INGREDIENTS), kCorn.Ingredients);
                          TestScript::Click(d, IDCANCEL);
                      })
        .ExpectMessage("Unable to open recipe data file", "Error", MB_ICONSTOP);
    Command(IDC_ADD_RECIPE);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(RecipeEntries(), std::vector<std::string>{});
    EXPECT_FALSE(FileExists(DataPath("Soups.rcp")));
    EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 0);
}

TEST_F(RecipeEditorTest, EditThatCannotBeSavedChangesNothing) {
    struct Case {
        const char* name;
        int field;
        const char* typed;
    };
    // The two rows fail at different kinds of saving: new directions need a new block in the data
    // file, a new title only a changed index record.
    for (const Case& c : {Case{"texts", IDC_RECIPE_DIRECTIONS, "Soak overnight."},
                          Case{"title", IDC_RECIPE_TITLE, "White bean soup"}}) {
        SCOPED_TRACE(c.name);
        Reseed({{"Soups", {kBean, kLeek}}});
        const std::string dataBefore = Data();
        const std::vector<char> indexBefore = Index();
        // A copy of the record, not a reference, because the node itself is what a failed edit
        // might have altered.
        const RecipeRec recBefore = Store().CurrentRecipe->Rec;
        script
            .ExpectDialog(kEditorDialog,
                          [&c](TDialog& d) {
                              TestScript::Type(d, c.field, c.typed);
                              // From here on no file can be written.
                              SetFaultPlan({FaultMode::FailFromThenOn, 1});
                              TestScript::Click(d, IDOK);
                          })
            .ExpectMessage("Unable to save the recipe", "Error", MB_ICONSTOP);
        Command(IDC_EDIT_RECIPE);
        ClearFaultPlan();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Bean soup", "Leek soup"}));
        EXPECT_EQ(RecipeTitles(), RecipeEntries());
        EXPECT_EQ(Win().RecipeListBox->GetSelIndex(), 0);
        ASSERT_EQ(Store().CurrentRecipe, GetRecipe(0));
        // Comparing the whole record covers title, offset and lengths together. An offset already
        // moved to a block that was not written would be caught here.
        EXPECT_EQ(std::memcmp(&Store().CurrentRecipe->Rec, &recBefore, sizeof recBefore), 0);
        EXPECT_EQ(Store().CurrentCategory->Rec.RecipeCount, 2);
        EXPECT_EQ(Store().RecipesChanged, 0);
        EXPECT_EQ(Data(), dataBefore);
        EXPECT_EQ(Index(), indexBefore);
        EXPECT_EQ(StoredRecipe(*GetRecipe(0)).Directions, kBean.Directions);
        Exit();
    }
}

TEST_F(RecipeEditorTest, NoRecipeBeyondWhatTheCountCanHold) {
    Seed({{"Soups", {}}});
    Start();
    // The largest value of a 16-bit count; one more would wrap to 0. Setting it by hand saves
    // creating that many recipes.
    Store().CurrentCategory->Rec.RecipeCount = 65535;
    // No dialog is queued: the refusal comes before the editor opens, so the user does not fill in
    // a recipe that cannot be kept.
    script.ExpectMessage("Unable to allocate resources.", "Error", MB_ICONSTOP);
    Command(IDC_ADD_RECIPE);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Data(), "");
    // Put back to match the list, which is really empty, before the fixture shuts down.
    Store().CurrentCategory->Rec.RecipeCount = 0;
}

}  // namespace
