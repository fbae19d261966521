// SPDX-License-Identifier: MIT
// View Recipe: the current recipe or a search hit, read-only, and its Print button.
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "editing/view_recipe_dialog.h"
#include "search/search_hit.h"
#include "tests/editing/view_delete_copy_support.h"

namespace {

using view_delete_copy::TextOf;

// Opens the recipe view from the main window and from a search hit, and compares its fields with a
// small seeded store. Each test first scripts the dialogs and messages it expects and then gives
// the command that raises them, so the checks on the fields run inside the scripted handlers while
// the dialog is open. A handler clicks IDOK last, which lets the command return to the test. The
// hit tests put a window that counts print messages in the place of the dialog's usual parent.
const std::vector<SeedCategory> kStore{
    {"Breads", {{"Rye Bread", "500 g rye\r\n", "Knead."}}},
    {"Soups",
     {{"Leek Soup", "2 leeks\r\n1 l water\r\n", "Simmer for an hour.\r\n"},
      {"Onion Soup", "4 onions\r\n", "Brown the onions.\r\nAdd stock."}}}};

class ViewRecipeTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Seed(kStore);
        Start();
        // Soups, second recipe: neither the first category nor the first recipe is on view.
        Win().CategoryListBox->SetSelIndex(1);
        // The handlers are called by hand because in Windows a selection set from code sends no
        // LBN_SELCHANGE. The category goes first: recipe index 1 exists in Soups but not in
        // Breads, which has one recipe.
        Win().CategorySelChange();
        Win().RecipeListBox->SetSelIndex(1);
        Win().RecipeSelChange();
    }
};

// The parameter is either a command id or the notification code LBN_DBLCLK, and the test body
// tells them apart by value.
class ViewSourceTest : public ViewRecipeTest, public ::testing::WithParamInterface<int> {};

TEST_P(ViewSourceTest, ShowsTheCurrentRecipeReadOnly) {
    script.ExpectDialog("VIEWRECIPE_D", [](TDialog& d) {
        EXPECT_EQ(TextOf(d, IDC_VIEW_CATEGORY), "Soups");
        EXPECT_EQ(TextOf(d, IDC_VIEW_TITLE), "Onion Soup");
        EXPECT_EQ(TextOf(d, IDC_VIEW_INGREDIENTS), "4 onions\r\n");
        EXPECT_EQ(TextOf(d, IDC_VIEW_DIRECTIONS), "Brown the onions.\r\nAdd stock.");
        EXPECT_TRUE(d.GetEdit(IDC_VIEW_INGREDIENTS)->IsReadOnly());
        EXPECT_TRUE(d.GetEdit(IDC_VIEW_DIRECTIONS)->IsReadOnly());
        TestScript::Click(d, IDOK);
    });
    const int source = GetParam();
    // A double click reaches the window as a notification from the recipe list, not as a command,
    // so it needs its own way in.
    if (source == LBN_DBLCLK)
        Win().DispatchNotify(IDC_RECIPE_LIST, LBN_DBLCLK);
    else
        Command(source);
    // Viewing must leave the selection alone: the same recipe is still current after the dialog
    // has closed.
    EXPECT_EQ(FieldText(Store().CurrentRecipe->Rec.Title), "Onion Soup");
}

INSTANTIATE_TEST_SUITE_P(View, ViewSourceTest, ::testing::Values(IDC_VIEW_RECIPE, CM_VIEW_RECIPE, int(LBN_DBLCLK)),
                         [](const auto& info) {
                             // The last branch takes whatever is left, so a further source needs a
                             // branch of its own; otherwise two cases would both be called
                             // "double_click", and GoogleTest requires unique names.
                             return std::string(info.param == IDC_VIEW_RECIPE  ? "button"
                                                : info.param == CM_VIEW_RECIPE ? "menu"
                                                                               : "double_click");
                         });

TEST_F(ViewRecipeTest, PrintPrintsTheCurrentRecipeAndTheDialogStaysOpen) {
    // The print dialog and its message are raised from within the first handler, during the click
    // on Print, so all three expectations have to be in the script before the command is given.
    script
        .ExpectDialog("VIEWRECIPE_D",
                      [](TDialog& d) {
                          TestScript::Click(d, IDC_VIEW_PRINT);
                          // By now the print dialog has come and gone inside the click, and the
                          // view must have outlived it.
                          EXPECT_TRUE(d.IsRunning());
                          TestScript::Click(d, IDOK);
                      })
        .ExpectDialog("PRINTRECIPE_D",
                      [](TDialog& d) {
                          d.GetRadioButton(IDC_PRINT_TO_FILE)->Click();
                          TestScript::Type(d, IDC_PRINT_FILE_NAME, "out.txt");
                          TestScript::Click(d, IDOK);
                      })
        .ExpectMessage("Recipe Onion Soup has been sent to file " + HomePath("out.txt"), "Information",
                       MB_ICONINFORMATION);
    Command(IDC_VIEW_RECIPE);
    const std::vector<char> bytes = ReadFile(HomePath("out.txt"));
    // The file gets bare line feeds and a blank line after each part: "4 onions\r\n" becomes "4
    // onions\n\n", and the directions, stored without a final line end, also finish with "\n\n".
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Onion Soup\n\n4 onions\n\nBrown the onions.\nAdd stock.\n\n");
}

TEST_F(ViewRecipeTest, MissingDataFileShowsTitleAndCategoryOnly) {
    // The file goes only after SetUp has made the recipe current, so the title and category are
    // still held in memory while the texts have nowhere to come from.
    std::filesystem::remove(DataPath(FieldText(Store().CurrentCategory->Rec.DataFile)));
    script.ExpectDialog("VIEWRECIPE_D", [](TDialog& d) {
        EXPECT_EQ(TextOf(d, IDC_VIEW_CATEGORY), "Soups");
        EXPECT_EQ(TextOf(d, IDC_VIEW_TITLE), "Onion Soup");
        EXPECT_EQ(TextOf(d, IDC_VIEW_INGREDIENTS), "");
        EXPECT_EQ(TextOf(d, IDC_VIEW_DIRECTIONS), "");
        TestScript::Click(d, IDOK);
    });
    Command(IDC_VIEW_RECIPE);
    // A missing file leaves the texts blank without a message, unlike a file that is there but
    // cannot be read.
    EXPECT_TRUE(script.Messages().empty());
}

// A pipe in place of the data file is there but cannot be read: the view says so, naming the file,
// instead of showing a recipe without texts, and does not wait for a writer.
TEST_F(ViewRecipeTest, APipeInPlaceOfTheDataFileIsReportedWithoutWaiting) {
    const std::string dataFile = FieldText(Store().CurrentCategory->Rec.DataFile);
    std::filesystem::remove(DataPath(dataFile));
    // Opening a pipe for reading normally blocks until some process opens it for writing, and here
    // none ever does.
    ASSERT_EQ(::mkfifo(DataPath(dataFile).c_str(), 0600), 0);
    script.ExpectMessage("Unable to read the recipe data file " + dataFile, "Error", MB_ICONSTOP);
    script.ExpectDialog("VIEWRECIPE_D", [](TDialog& d) {
        EXPECT_EQ(TextOf(d, IDC_VIEW_TITLE), "Onion Soup");
        EXPECT_EQ(TextOf(d, IDC_VIEW_INGREDIENTS), "");
        TestScript::Click(d, IDOK);
    });
    ::alarm(20);  // should the open wait for a writer after all, the test ends here instead of hanging
    Command(IDC_VIEW_RECIPE);
    ::alarm(0);
}

// Answers the View dialog's message the way a search results dialog does, counting it.
class PrintMessageReceiver : public TWindow {
public:
    PrintMessageReceiver() : TWindow(nullptr) {}
    LRESULT EvPrintRecipe(WPARAM, LPARAM) {
        ++Received;
        return 0;
    }
    const TResponseTable& GetResponseTable() const override {
        // The table is chained to the one of TWindow, so messages other than UM_PRINTRECIPE are
        // still looked up there.
        static const TResponseEntry entries[] = {EvMessage(UM_PRINTRECIPE, &PrintMessageReceiver::EvPrintRecipe)};
        static const TResponseTable table(&TWindow::GetResponseTable(), entries);
        return table;
    }
    int Received = 0;
};

// One search hit and the texts the view should show for it. An empty dataFile stands for the real
// data file of Breads, whose name is known only once the store is seeded.
struct HitCase {
    const char* name;
    const char* dataFile;  // as the hit names it
    const char* ingredients;
    const char* directions;
};

// GoogleTest finds this by its name and prints the case as its label instead of as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class ViewHitTest : public ViewRecipeTest, public ::testing::WithParamInterface<HitCase> {};

// The hit is the Breads recipe, while Soups is current; only a bare name in the data directory opens.
TEST_P(ViewHitTest, ShowsTheHitWhateverIsCurrent) {
    const HitCase& c = GetParam();
    // A file outside the data directory that a hit must never reach.
    std::ofstream(StartDir() + "/outside.rcp", std::ios::binary) << "500 g rye\r\nKnead.";
    const CategoryRec breads = Store().CategoryList->Rec;
    // at(0) throws if the index file holds no record, which fails the test instead of reading past
    // the vector.
    const RecipeRec rye = view_delete_copy::RecipesOnDisk(DataDir(), FieldText(breads.IndexFile)).at(0);
    SearchHit hit{};
    SetField(hit.CategoryName, "Breads");
    // Only the file name differs between the cases. Offset and lengths stay those of Rye Bread (11
    // bytes of ingredients, 6 of directions), so blank texts come from the name and not from a bad
    // range.
    SetField(hit.DataFile, std::string(c.dataFile).empty() ? FieldText(breads.DataFile) : c.dataFile);
    SetField(hit.Title, "Rye Bread");
    hit.TextOffset = rye.TextOffset;
    hit.IngredientsLen = rye.IngredientsLen;
    hit.DirectionsLen = rye.DirectionsLen;

    PrintMessageReceiver parent;
    parent.Create();
    script.ExpectDialog("VIEWRECIPE_D", [&](TDialog& d) {
        EXPECT_EQ(TextOf(d, IDC_VIEW_CATEGORY), "Breads");
        EXPECT_EQ(TextOf(d, IDC_VIEW_TITLE), "Rye Bread");
        EXPECT_EQ(TextOf(d, IDC_VIEW_INGREDIENTS), c.ingredients);
        EXPECT_EQ(TextOf(d, IDC_VIEW_DIRECTIONS), c.directions);
        TestScript::Click(d, IDC_VIEW_PRINT);
        // For a hit, Print is passed to the parent as one message and no print dialog is scripted;
        // the view itself stays open.
        EXPECT_EQ(parent.Received, 1);
        EXPECT_TRUE(d.IsRunning());
        TestScript::Click(d, IDOK);
    });
    ExecDialog(new DLG_VIEWRECIPE(&parent, "VIEWRECIPE_D", &hit));
    // Neither the path outside the directory nor the missing file may raise a message; both just
    // show blank texts.
    EXPECT_TRUE(script.Messages().empty());
    parent.Destroy();
}

INSTANTIATE_TEST_SUITE_P(Hit, ViewHitTest,
                         ::testing::Values(HitCase{"in_the_data_directory", "", "500 g rye\r\n", "Knead."},
                                           HitCase{"path_outside_the_data_directory", "../outside.rcp", "", ""},
                                           HitCase{"missing_data_file", "gone.rcp", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
