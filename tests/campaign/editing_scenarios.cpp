// SPDX-License-Identifier: MIT
// The category and recipe commands of the main window, as the campaign runs them. Every run starts with
// Soups (Bean soup, Leek soup) selected and Bean soup current; Pies (Apple pie) comes first in the list.
#include "tests/campaign/campaign.h"
#include "tests/editing/recipe_editor_test.h"

namespace campaign {
namespace {

const std::string kCannotSave = "Unable to save the recipe";
const std::string kCannotWriteIndex = "Unable to write the Category Index.";
const std::string kCannotReadIndex = "Unable to open Recipe Index File";
const std::string kCannotReadTexts = "Unable to read the recipe data file Soups.rcp";

void NameDialog(ScriptedRunner& r, const char* name) {
    r.ExpectDialog("EDITCATNAME_D", [name](TDialog& d) {
        TestScript::Type(d, IDC_CATEGORY_NAME, name);
        PressOkOrGiveUp(d);
    });
}

void EditorDialog(ScriptedRunner& r, std::function<void(TDialog&)> fill) {
    r.ExpectDialog(kEditorDialog, [fill](TDialog& d) {
        fill(d);
        PressOkOrGiveUp(d);
    });
}

const Recipe kCorn{"Corn soup", "corn", "Blend."};

}  // namespace

// Built on first use: the shared recipes they name are initialized in another file.
std::vector<const Scenario*> EditingScenarios() {
    static const Scenario kScenarios[] = {
    {.name = "AddCategory",
     .command = IDC_ADD_CATEGORY,
     .expect = [](ScriptedRunner& r, RunNotes&) { NameDialog(r, "Breads"); },
     .after = {{"Breads", {}}, kPies, {"Soups", {R(kBean), R(kLeek)}}},
     .messages = {{"Unable to create category index file", Leaves::Before},
                  {"Unable to create category recipe data file", Leaves::Before},
                  {kCannotWriteIndex, Leaves::Before}}},
    {.name = "RenameCategory",
     .command = IDC_EDIT_CATEGORY,
     .expect = [](ScriptedRunner& r, RunNotes&) { NameDialog(r, "Broths"); },
     .after = {{"Broths", {R(kBean), R(kLeek)}}, kPies},
     .messages = {{"Unable to rename the category files", Leaves::Before}}},
    {.name = "DeleteCategory",
     .command = IDC_DELETE_CATEGORY,
     .expect =
         [](ScriptedRunner& r, RunNotes&) {
             r.ExpectMessage("Deleting Category Soups will remove all the recipes in this category. Do you wish to "
                             "continue?",
                             "Warning", MB_ICONQUESTION, IDYES);
         },
     .after = {kPies},
     // Pies becomes current after the deletion; its recipes may be what cannot be read.
     .messages = {{kCannotWriteIndex, Leaves::Before}, {kCannotReadIndex, Leaves::After}}},
    {.name = "AddRecipe",
     .command = IDC_ADD_RECIPE,
     .expect =
         [](ScriptedRunner& r, RunNotes&) {
             EditorDialog(r, [](TDialog& d) { TypeRecipe(d, {kCorn.title, kCorn.ingredients, kCorn.directions}); });
         },
     .after = {kPies, {"Soups", {R(kBean), kCorn, R(kLeek)}}},
     // A failed index write reads the category again, which may fail as well.
     .messages = {{"Unable to open recipe data file", Leaves::Before},
                  {kCannotSave, Leaves::Before},
                  {kCannotReadIndex, Leaves::Before}}},
    {.name = "EditRecipeTexts",
     .command = IDC_EDIT_RECIPE,
     .expect =
         [](ScriptedRunner& r, RunNotes&) {
             EditorDialog(r, [](TDialog& d) {
                 TestScript::Type(d, IDC_RECIPE_TITLE, "White bean soup");
                 TestScript::Type(d, IDC_RECIPE_INGREDIENTS, "white beans");
             });
         },
     .after = {kPies, {"Soups", {R(kLeek), {"White bean soup", "white beans", kBean.Directions}}}},
     // Texts that could not be read are reported, and the editor then stores nothing.
     .messages = {{kCannotSave, Leaves::Before},
                  {kCannotReadTexts, Leaves::Before},
                  {"Directions must be entered", Leaves::Before}}},
    {.name = "EditRecipeTitle",
     .command = IDC_EDIT_RECIPE,
     .expect =
         [](ScriptedRunner& r, RunNotes&) {
             EditorDialog(r, [](TDialog& d) { TestScript::Type(d, IDC_RECIPE_TITLE, "White bean soup"); });
         },
     .after = {kPies, {"Soups", {R(kLeek), {"White bean soup", kBean.Ingredients, kBean.Directions}}}},
     .messages = {{kCannotSave, Leaves::Before}, {kCannotReadTexts, Leaves::Before}}},
    {.name = "DeleteRecipe",
     .command = IDC_DELETE_RECIPE,
     .expect =
         [](ScriptedRunner& r, RunNotes&) {
             r.ExpectMessage("Deleting Recipe Bean soup will remove it from this category. Do you wish to continue?",
                             "Warning", MB_ICONQUESTION, IDYES);
         },
     .after = {kPies, {"Soups", {R(kLeek)}}},
     .messages = {{"Unable to delete the recipe", Leaves::Before}}},
    {.name = "CopyRecipe",
     .command = IDC_COPY_RECIPE,
     .expect =
         [](ScriptedRunner& r, RunNotes&) {
             r.ExpectDialog("COPYRECIPE_D", [](TDialog& d) { TestScript::Click(d, IDOK); });
         },
     .after = {{"Pies", {R(kApple), R(kBean)}}, {"Soups", {R(kBean), R(kLeek)}}},
     // Pies becomes current before the copy is made; its recipes may be what cannot be read.
     .messages = {{"Unable to open data file", Leaves::Before},
                  {kCannotReadIndex, Leaves::Before},
                  {kCannotSave, Leaves::Before}}},
    };
    std::vector<const Scenario*> all;
    for (const Scenario& s : kScenarios) all.push_back(&s);
    return all;
}

}  // namespace campaign
