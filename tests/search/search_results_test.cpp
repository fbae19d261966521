// SPDX-License-Identifier: MIT
// View and Print of a hit from the results dialog, and from the View dialog opened there.
#include <QListView>

#include "platform/static.h"
#include "tests/search/search_fixture.h"

namespace {

class SearchResultsTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        Seed({{"Desserts", {{"Apple Pie", "3 apples\r\n", "Bake.\r\n"}}},
              {"Soups", {{"Gazpacho", "tomatoes\r\n", "Chill.\r\n"}, {"Leek Soup", "2 leeks\r\n", "Boil it.\r\n"}}}});
        Start();  // Desserts is the current category
    }

    // The print dialog sends the recipe to `file`, and its notice follows.
    void ExpectPrintToFile(const std::string& title, const std::string& file) {
        script.ExpectDialog("PRINTRECIPE_D", [file](TDialog& d) {
            d.GetRadioButton(IDC_PRINT_TO_FILE)->Click();
            TestScript::Type(d, IDC_PRINT_FILE_NAME, file.c_str());
            TestScript::Click(d, IDOK);
        });
        script.ExpectMessage("Recipe " + title + " has been sent to file " + HomePath(file), "Information",
                             MB_ICONINFORMATION);
    }

    static std::string WithoutCarriageReturns(const std::string& text) {
        std::string out;
        for (char c : text)
            if (c != '\r') out += c;
        return out;
    }

    // What a printout of the recipe adds to a text file, line ends aside (the printout's own matter).
    static std::string Printout(const std::string& title, const std::string& ingredients, const std::string& directions) {
        return WithoutCarriageReturns(title + "\n\n" + ingredients + "\n" + directions + "\n\n");
    }

    std::string FileText(const std::string& name) const {
        const std::vector<char> bytes = ReadFile(HomePath(name));
        return WithoutCarriageReturns(std::string(bytes.begin(), bytes.end()));
    }

    void ExpectCurrentCategoryUnchanged() {
        EXPECT_EQ(FieldText(Store().CurrentCategory->Rec.Name), "Desserts");
        EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), 0);
        EXPECT_EQ(RecipeEntries(), (Entries{"Apple Pie"}));
    }
};

TEST_F(SearchResultsTest, ViewShowsTheSelectedHitAndItsPrintPrintsIt) {
    ExpectSearchDialog("e", {1});
    ExpectResults([this](TDialog& d) {
        EXPECT_EQ(MainWindowTest::Entries(*d.GetListBox(IDC_RESULTS_LIST)), (Entries{"Soups\tGazpacho", "Soups\tLeek Soup"}));
        d.GetListBox(IDC_RESULTS_LIST)->SetSelIndex(1);
        script.ExpectDialog("VIEWRECIPE_D", [this](TDialog& view) {
            char text[128];
            view.GetStatic(IDC_VIEW_CATEGORY)->GetText(text, sizeof text);
            EXPECT_STREQ(text, "Soups");
            view.GetStatic(IDC_VIEW_TITLE)->GetText(text, sizeof text);
            EXPECT_STREQ(text, "Leek Soup");
            view.GetEdit(IDC_VIEW_INGREDIENTS)->GetText(text, sizeof text);
            EXPECT_STREQ(text, "2 leeks\r\n");
            view.GetEdit(IDC_VIEW_DIRECTIONS)->GetText(text, sizeof text);
            EXPECT_STREQ(text, "Boil it.\r\n");
            // Print in the View dialog prints the hit on view, and the dialog stays open.
            ExpectPrintToFile("Leek Soup", "out.txt");
            TestScript::Click(view, IDC_VIEW_PRINT);
            EXPECT_TRUE(view.IsRunning());
            TestScript::Click(view, IDOK);
        });
        TestScript::Click(d, IDC_RESULTS_VIEW);
        // Print in the results dialog prints the selected hit as well.
        ExpectPrintToFile("Leek Soup", "out.txt");
        TestScript::Click(d, IDC_RESULTS_PRINT);
        d.GetListBox(IDC_RESULTS_LIST)->SetSelIndex(0);
        ExpectPrintToFile("Gazpacho", "out.txt");
        TestScript::Click(d, IDC_RESULTS_PRINT);
    });
    Command(CM_SEARCH_INGREDIENT);
    script.VerifyDone();
    const std::string leek = Printout("Leek Soup", "2 leeks\r\n", "Boil it.\r\n");
    EXPECT_EQ(FileText("out.txt"), leek + leek + Printout("Gazpacho", "tomatoes\r\n", "Chill.\r\n"));
    // Printed without the hit's category being selected in the main window.
    ExpectCurrentCategoryUnchanged();
}

TEST_F(SearchResultsTest, DoubleClickViewsTheEntry) {
    ExpectSearchDialog("soup", {1});
    ExpectResults([this](TDialog& d) {
        auto* view = qobject_cast<QListView*>(d.GetListBox(IDC_RESULTS_LIST)->GetWidget());
        script.ExpectDialog("VIEWRECIPE_D", [](TDialog& v) {
            char text[128];
            v.GetStatic(IDC_VIEW_TITLE)->GetText(text, sizeof text);
            EXPECT_STREQ(text, "Leek Soup");
            TestScript::Click(v, IDOK);
        });
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    });
    Command(CM_SEARCH_TITLE);
    script.VerifyDone();
    ExpectCurrentCategoryUnchanged();
}

TEST_F(SearchResultsTest, EmptyResultsOpenAndViewAndPrintDoNothing) {
    ExpectSearchDialog("no such recipe", {0, 1});
    ExpectResults([](TDialog& d) {
        EXPECT_EQ(d.GetListBox(IDC_RESULTS_LIST)->GetCount(), 0);
        // No dialog may follow any of these (the script fails on one it does not expect).
        TestScript::Click(d, IDC_RESULTS_VIEW);
        TestScript::Click(d, IDC_RESULTS_PRINT);
        EXPECT_EQ(d.SendMessage(UM_PRINTRECIPE, 0, 0), 0);
    });
    Command(CM_SEARCH_TITLE);
    script.VerifyDone();
    EXPECT_FALSE(FileExists(DataPath("out.txt")));
}

}  // namespace
