// SPDX-License-Identifier: MIT
// The program's own dialog classes, opened through their commands, keep their templates' places and
// tab order: what a set-up fills in or a class constructs itself moves no control and changes no order.
#include <fstream>
#include <set>

#include "tests/resources/dialog_designs.h"
#include "tests/transfer/transfer_fixture.h"

namespace {

using namespace dialog_designs;

// Drives the program through its commands under a script of expected dialogs, and compares each
// dialog that opens with its design. Expectations must be queued before the command that opens the
// dialogs, since their handlers run while the command does. Check finds the design by resource
// name, notes it in the shared set, then tests places and focus chain; the test at the end holds
// that set against the whole table.
class ProgramDialogsTest : public TransferTest {
protected:
    // Checks the dialog against its design and notes it as seen.
    void Check(TDialog& d) {
        const DesignedDialog* design = FindDesign(d.GetResourceName());
        // A failure here leaves Check alone; the handler that called it goes on and still closes
        // or works the dialog.
        ASSERT_NE(design, nullptr) << d.GetResourceName() << " has no design";
        seen.insert(design->Name);
        CheckPlaces(d, *design, false);
        CheckFocusChain(d, *design);
    }
    // The next dialog is checked, then closed as Cancel would.
    void ExpectCheckedAndCancelled(const char* name) {
        // The handler runs later, when the dialog opens, and reaches the fixture through the
        // captured pointer.
        script.ExpectDialog(name, [this](TDialog& d) {
            Check(d);
            d.CloseWindow(IDCANCEL);
        });
    }
    // The next dialog is checked, then `then` goes on in it.
    void ExpectChecked(const char* name, std::function<void(TDialog&)> then) {
        // Captures the follow-up by value: the callers pass temporary lambdas, which are gone by
        // the time the dialog opens.
        script.ExpectDialog(name, [this, then](TDialog& d) {
            Check(d);
            then(d);
        });
    }

    // A set, so a dialog opened more than once, as EDITRECIPE_D is, counts once.
    std::set<std::string> seen;
};

TEST_F(ProgramDialogsTest, EveryDialogOpenedByItsCommandKeepsItsTemplate) {
    Seed({{"Breads", {{"Rye Bread", "rye\r\n", "Bake."}}}, {"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    Win().RecipeListBox->SetSelIndex(0);
    Win().RecipeSelChange();
    const std::string dir = ExportDir();

    ExpectCheckedAndCancelled("ABOUT_D");
    Command(CM_ABOUT);
    ExpectCheckedAndCancelled("EDITCATNAME_D");
    Command(CM_ADD_CATEGORY);
    ExpectChecked("EDITRECIPE_D", [](TDialog& d) {
        TestScript::Click(d, IDC_LOAD_FROM_TEXT_FILE);  // the path dialog over the editor
        TestScript::Click(d, IDCANCEL);
    });
    // Queued after the editor but opened from inside its handler: the click on the load button
    // brings it up, and only then does the editor's own Cancel follow.
    ExpectCheckedAndCancelled("LOADSAVERCP_D");
    Command(CM_ADD_RECIPE);
    // A file of several recipes offers the choice of one.
    const std::string several = dir + "/several.mmf";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the dialog reads it.
    std::ofstream(several, std::ios::binary)
        << "MMMMM----- Recipe via Meal-Master (tm) v8.05\n\n      Title: Broth\n Categories: Soups\n\n"
           "      1 lb bones\n\n  Simmer.\nMMMMM\n\n"
           "MMMMM----- Recipe via Meal-Master (tm) v8.05\n\n      Title: Rye Bread\n Categories: Breads\n\n"
           "      1 lb rye\n\n  Bake.\nMMMMM\n";
    ExpectChecked("EDITRECIPE_D", [](TDialog& d) {
        TestScript::Click(d, IDC_LOAD_FROM_TEXT_FILE);
        TestScript::Click(d, IDCANCEL);
    });
    ExpectChecked("LOADSAVERCP_D", [several](TDialog& d) {
        TestScript::Type(d, IDC_PATH_FIELD, several.c_str());
        TestScript::Click(d, IDOK);
    });
    ExpectCheckedAndCancelled("PICKRECIPE_D");
    Command(CM_ADD_RECIPE);
    ExpectCheckedAndCancelled("VIEWRECIPE_D");
    Command(CM_VIEW_RECIPE);
    ExpectCheckedAndCancelled("COPYRECIPE_D");
    Command(CM_COPY_RECIPE);
    ExpectCheckedAndCancelled("PRINTRECIPE_D");
    Command(CM_PRINT_RECIPE);

    ExpectChecked("SEARCH_D", [](TDialog& d) {
        // Both seeded titles, Rye Bread and Broth, contain a small r.
        TestScript::Type(d, IDC_SEARCH_TEXT, "r");
        TestScript::Click(d, IDC_SEARCH_SELECT_ALL);
        TestScript::Click(d, IDOK);
    });
    ExpectCheckedAndCancelled("SEARCHRES_D");
    Command(CM_SEARCH_TITLE);

    // Has to come before the category load below, which reads from the directory this writes to.
    ExpectChecked("SAVECAT_D", [dir](TDialog& d) {
        TestScript::Type(d, IDC_SAVECAT_DESTINATION, dir.c_str());
        TestScript::Click(d, IDC_SAVECAT_SELECT_ALL);
        TestScript::Click(d, IDOK);
    });
    script.ExpectMessage("Categories have been Saved", "Information", MB_ICONINFORMATION);
    Command(CM_SAVE_CATEGORY);
    ExpectChecked("LOADCATSRC_D", [dir](TDialog& d) {
        TestScript::Type(d, IDC_LOADCAT_SOURCE, dir.c_str());
        TestScript::Click(d, IDOK);
    });
    ExpectCheckedAndCancelled("LOADCATLIST_D");
    Command(CM_LOAD_CATEGORY);

    SaveRecipe(dir, 0);
    ExpectPathDialog(dir);
    ExpectCheckedAndCancelled("LOADRCPLIST_D");
    Command(CM_LOAD_RECIPE);

    const std::string exported = dir + "/all.mmf";
    ExpectChecked("EXPORTRCP_D", [](TDialog& d) {
        TestScript::Click(d, IDC_EXPORT_SELECT_ALL);
        TestScript::Click(d, IDOK);
    });
    script.ExpectFileDialog(FileChoiceMode::SaveFile, std::vector<std::string>{exported});
    // The copy and load dialogs above were cancelled, so the count is still that of the two seeded
    // recipes.
    script.ExpectMessage("2 recipes of 2 categories written to " + exported + ".", "Information", MB_ICONINFORMATION);
    Command(CM_EXPORT_RECIPES);
    // Reads back the file just exported, so the import depends on the export before it.
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{exported});
    ExpectChecked("IMPORTFOUND_D", [](TDialog& d) { TestScript::Click(d, IDOK); });
    ExpectChecked("IMPORTREPORT_D", [](TDialog& d) { TestScript::Click(d, IDOK); });
    Command(CM_IMPORT_RECIPES);
    // Catches an expected dialog or message that never came up, whose handler would have checked
    // nothing.
    EXPECT_EQ(script.Pending(), 0u);

    std::set<std::string> designed;
    for (const DesignedDialog& d : Designs()) designed.insert(d.Name);
    // Compared both ways: a design whose dialog no command above opened makes the sets differ and
    // fails the test.
    EXPECT_EQ(seen, designed);
}

}  // namespace
