// SPDX-License-Identifier: MIT
// Both searches through the main window's menu commands, their dialogs and the files on disk.
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <filesystem>
#include <fstream>

#include "platform/dialog_units.h"
#include "search/search_hit.h"
#include "store/atomic_write.h"
#include "search/search_win.h"
#include "tests/search/search_fixture.h"

namespace {

// Desserts is category 0 and Soups category 1 in the dialogs. The words are spread to tell the two
// searches apart: "nutmeg" stands in a title, in directions and in one ingredient list, "saffron"
// only in directions. Titles are seeded out of order, so the expected lists also check the
// sorting. "\xC9" "clair" is split because the c would otherwise be read as another hex digit of
// the escape.
const std::vector<SeedCategory> kKitchen = {
    {"Desserts",
     {{"Apple Pie", "3 apples\r\n1 crust\r\n", "Bake it.\r\n"},
      {"PIECRUST", "flour\r\nbutter\r\n", "Roll out.\r\n"},
      {"Copied Cookies", "sugar\r\n", "Copy the cookies.\r\n"},
      {"Brownies", "cocoa\r\n", "Stir in saffron.\r\n"},
      {"\xC9" "clair", "cream\r\n", "Fill.\r\n"},
      {"Caf\xE9 Cake", "coffee\r\n", "Bake.\r\n"},
      {"Nutmeg Tart", "pastry\r\n", "Grate nutmeg.\r\n"}}},
    {"Soups",
     {{"Leek Soup", "2 leeks\r\nnutmeg\r\n", "Boil.\r\n"},
      {"Gazpacho", "tomatoes\r\n", "Chill; no saffron.\r\n"}}},
};

// All cases run one after the other in the same started program, so hits left over from one search
// would show up in the next one's list.
TEST_F(SearchTest, FindsWhatContainsTheTextIgnoringTheCaseOfAToZOnly) {
    Seed(kKitchen);
    Start();
    struct Case {
        int command;
        std::string text;
        Entries expected;
    };
    // A single space is a text like any other: it finds "Leek Soup" but not "Gazpacho" or
    // "Brownies", which have none. "Apple Pie with cream" is longer than the title it begins with
    // and must not match on that beginning. "PIE" finds nothing among ingredients although three
    // titles contain it.
    const Case cases[] = {
        {CM_SEARCH_TITLE, "pie",
         {"Desserts\tApple Pie", "Desserts\tCopied Cookies", "Desserts\tPIECRUST"}},
        // Accented letters compare byte for byte: é finds only é.
        {CM_SEARCH_TITLE, "\xE9", {"Desserts\tCaf\xE9 Cake"}},
        {CM_SEARCH_TITLE, " ",
         {"Desserts\tApple Pie", "Desserts\tCaf\xE9 Cake", "Desserts\tCopied Cookies", "Desserts\tNutmeg Tart",
          "Soups\tLeek Soup"}},
        {CM_SEARCH_TITLE, "Apple Pie with cream", {}},
        // The ingredients search looks at the ingredients only, never at directions or titles.
        {CM_SEARCH_INGREDIENT, "nutmeg", {"Soups\tLeek Soup"}},
        {CM_SEARCH_INGREDIENT, "saffron", {}},
        {CM_SEARCH_INGREDIENT, "PIE", {}},
        {CM_SEARCH_INGREDIENT, "crust", {"Desserts\tApple Pie"}},
        {CM_SEARCH_INGREDIENT, "BUTTER", {"Desserts\tPIECRUST"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Search(c.command, c.text, {0, 1}), c.expected) << c.text;
}

// Two orders are checked at once: categories in the order of the list box, and recipes by title
// within each. Alpha is seeded with "b cake" before "a cake", so neither seeding order nor click
// order can give the expected list.
TEST_F(SearchTest, HitsFollowListOrderWhateverTheClickOrder) {
    Seed({{"Alpha", {{"b cake", "x", "y"}, {"a cake", "x", "y"}}},
          {"Beta", {{"cake", "x", "y"}}},
          {"Gamma", {{"z cake", "x", "y"}, {"cakes", "x", "y"}}}});
    Start();
    const Entries expected = {"Alpha\ta cake", "Alpha\tb cake", "Beta\tcake", "Gamma\tcakes", "Gamma\tz cake"};
    for (const std::vector<int>& clicks : {std::vector<int>{2, 0, 1}, {1, 2, 0}, {0, 1, 2}})
        EXPECT_EQ(Search(CM_SEARCH_TITLE, "cake", clicks), expected);
    // Categories not clicked are not searched.
    EXPECT_EQ(Search(CM_SEARCH_TITLE, "cake", {2}), (Entries{"Gamma\tcakes", "Gamma\tz cake"}));
}

TEST_F(SearchTest, SelectAllSearchesEveryCategory) {
    Seed(kKitchen);
    Start();
    // The script clicks no category here, so the selection comes from Select All alone. It is
    // compared before OK, while the dialog and its list still exist.
    script.ExpectDialog("SEARCH_D", [](TDialog& d) {
        TestScript::Type(d, IDC_SEARCH_TEXT, "e");
        TestScript::Click(d, IDC_SEARCH_SELECT_ALL);
        EXPECT_EQ(d.GetListBox(IDC_SEARCH_CATEGORIES)->GetSelIndexes(), (std::vector<int>{0, 1}));
        TestScript::Click(d, IDOK);
    });
    auto entries = ExpectResults();
    Command(CM_SEARCH_INGREDIENT);
    // "Café Cake" comes before "Copied Cookies" because the second letter decides, a before o. The
    // title that begins with the accented letter comes after PIECRUST, at the end of its category.
    EXPECT_EQ(*entries, (Entries{"Desserts\tApple Pie", "Desserts\tCaf\xE9 Cake", "Desserts\tPIECRUST",
                                 "Desserts\t\xC9" "clair", "Soups\tGazpacho", "Soups\tLeek Soup"}));
}

// The categories are seeded with Soups first, so the expected list shows that the dialog lists
// them by name. Both commands open the same dialog template and differ in the caption.
TEST_F(SearchTest, SearchDialogSetsItselfUpAndInsistsOnAText) {
    Seed({{"Soups", {{"Leek Soup", "x", "y"}}}, {"Breads", {}}, {"Cakes", {}}});
    Start();
    for (int command : {CM_SEARCH_TITLE, CM_SEARCH_INGREDIENT}) {
        script.ExpectDialog("SEARCH_D", [command](TDialog& d) {
            char caption[64];
            d.GetWindowText(caption, sizeof caption);
            EXPECT_STREQ(caption, command == CM_SEARCH_TITLE ? "Search Recipe Title" : "Search Recipe Ingredients");
            TListBox& list = *d.GetListBox(IDC_SEARCH_CATEGORIES);
            EXPECT_EQ(MainWindowTest::Entries(list), (Entries{"Breads", "Cakes", "Soups"}));
            EXPECT_EQ(list.GetSelCount(), 0);
            EXPECT_EQ(d.GetEdit(IDC_SEARCH_TEXT)->GetLimit(), 120);
            EXPECT_TRUE(d.GetEdit(IDC_SEARCH_TEXT)->HasFocus());
            TestScript::Click(d, IDOK);  // empty: refused, the dialog stays
            EXPECT_TRUE(d.IsRunning());
            EXPECT_TRUE(d.GetEdit(IDC_SEARCH_TEXT)->HasFocus());
            TestScript::Click(d, IDCANCEL);
        });
        // Expected before the command runs, because the message comes up inside the dialog's
        // script, at the click on OK with no text. Cancel then closes the dialog, and no results
        // may follow.
        script.ExpectMessage("Search Text must be specified", "Error", MB_ICONSTOP);
        Command(command);
        script.VerifyDone();
    }
}

// Breads and Cakes are chosen in the first round, nothing at all in the second. Both end in the
// same notice, although Soups, which was not chosen, holds a title with "soup" in it.
TEST_F(SearchTest, NothingToSearchGivesTheNoticeAndNothingElse) {
    Seed({{"Breads", {}}, {"Cakes", {}}, {"Soups", {{"Leek Soup", "x", "y"}}}});
    Start();
    for (const std::vector<int>& clicks : {std::vector<int>{0, 1}, {}}) {
        ExpectSearchDialog("soup", clicks);
        script.ExpectMessage("The Categories Choosen contain no recipes", "Information", MB_ICONINFORMATION);
        Command(CM_SEARCH_TITLE);
        script.VerifyDone();
        EXPECT_EQ(SearchHitList, nullptr);
    }
}

// "pie" would have three hits in Desserts. Only the search dialog is expected, so a notice or a
// results dialog after Cancel would fail the test.
TEST_F(SearchTest, CancelInTheSearchDialogSearchesNothing) {
    Seed(kKitchen);
    Start();
    script.ExpectDialog("SEARCH_D", [](TDialog& d) {
        TestScript::Type(d, IDC_SEARCH_TEXT, "pie");
        TestScript::Click(d, IDCANCEL);
    });
    Command(CM_SEARCH_TITLE);
}

TEST_F(SearchTest, FileThatCannotBeOpenedEndsTheSearchWithoutResults) {
    enum class Spoil { IndexGone, DataGone, IndexNameNotBare };
    struct Case {
        int command;
        Spoil spoil;            // done to the second category ("Soups"), after hits in the first
        const char* message;    // null: the search runs to its results
    };
    // A title search reads just the index, so a missing data file stops only the ingredients
    // search. The last case leaves all files in place and changes the name held in the record, so
    // that it leads out of the data directory.
    const Case cases[] = {
        {CM_SEARCH_TITLE, Spoil::IndexGone, "Unable to open index file"},
        {CM_SEARCH_INGREDIENT, Spoil::IndexGone, "Unable to open index file"},
        {CM_SEARCH_INGREDIENT, Spoil::DataGone, "Unable to open data file"},
        {CM_SEARCH_TITLE, Spoil::DataGone, nullptr},  // titles need no data file
        {CM_SEARCH_TITLE, Spoil::IndexNameNotBare, "Unable to open index file"},
    };
    for (const Case& c : cases) {
        const std::string label = c.message ? c.message : "results";
        // Each case spoils the store, so the next one starts from an empty directory, which must
        // exist again before Seed writes to it.
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directory(DataDir());
        Seed(kKitchen);
        Start();
        // The record in memory, not a copy: the search takes its file names from there, so
        // changing the field below is enough to send it elsewhere. The spoiling waits until after
        // Start, so that loading the store meets whole files.
        CategoryRec& soups = GetCategory(1)->Rec;
        ASSERT_EQ(FieldText(soups.Name), "Soups");
        if (c.spoil == Spoil::IndexGone) std::filesystem::remove(DataPath(FieldText(soups.IndexFile)));
        if (c.spoil == Spoil::DataGone) std::filesystem::remove(DataPath(FieldText(soups.DataFile)));
        if (c.spoil == Spoil::IndexNameNotBare)
            SetField(soups.IndexFile, "../" + FieldText(GetCategory(0)->Rec.IndexFile));
        // "e" has hits in Desserts for both kinds of search, so there is already something in the
        // hit list when Soups fails.
        ExpectSearchDialog("e", {0, 1});
        // A file that cannot be opened gives its message and no results dialog, even with hits
        // already found. This differs from a file that opens but cannot be read whole, where the
        // hits so far are listed.
        if (c.message)
            script.ExpectMessage(c.message, "Error", MB_ICONSTOP);
        else
            ExpectResults();
        Command(c.command);
        script.VerifyDone();
        // The list is global and must be empty after either outcome: dropped after the message, or
        // freed once the results dialog has closed.
        EXPECT_EQ(SearchHitList, nullptr) << label;
        // The progress window is gone either way.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w->windowTitle().startsWith("Searching")) << label;
        // Ends this run before the next round removes the data directory and starts again.
        Exit();
    }
}

TEST_F(SearchTest, SeesARecipeJustAddedToTheCurrentCategory) {
    Seed(kKitchen);
    Start();
    // The recipe goes in through the Add dialog, into Desserts, the category current after Start.
    // The searches that follow must find it under its title and its ingredients without a restart.
    script.ExpectDialog("EDITRECIPE_D", [](TDialog& d) {
        TestScript::Type(d, IDC_RECIPE_TITLE, "Plum Pie");
        TestScript::Type(d, IDC_RECIPE_INGREDIENTS, "plums\r\n");
        TestScript::Type(d, IDC_RECIPE_DIRECTIONS, "Bake.");
        TestScript::Click(d, IDOK);
    });
    Command(IDC_ADD_RECIPE);
    script.VerifyDone();
    EXPECT_EQ(Search(CM_SEARCH_TITLE, "pie", {0}),
              (Entries{"Desserts\tApple Pie", "Desserts\tCopied Cookies", "Desserts\tPIECRUST", "Desserts\tPlum Pie"}));
    EXPECT_EQ(Search(CM_SEARCH_INGREDIENT, "plum", {0}), (Entries{"Desserts\tPlum Pie"}));
}

TEST_F(SearchTest, ReadsACategoryAsAWriteThatFailedHalfWayLeftIt) {
    Seed(kKitchen);
    Start();
    // A compaction whose last rename failed: the data file is the new one, the index still pending.
    const CategoryRec& soups = GetCategory(1)->Rec;
    const std::string index = DataPath(FieldText(soups.IndexFile));
    // Zeroed first, so that each field other than the title has a defined value when the whole
    // record is written out as bytes.
    RecipeRec rec{};
    SetField(rec.Title, "Onion Soup");
    {
        // The inner block closes the stream, so the record is on disk before the search looks for
        // it.
        std::ofstream pending(WithExtension(index, kPendingIndexExtension), std::ios::binary);
        pending.write(reinterpret_cast<const char*>(&rec), sizeof rec);
    }
    // Leek Soup is in the old index and would match too. Its absence shows that the pending index
    // was read in place of the old one.
    EXPECT_EQ(Search(CM_SEARCH_TITLE, "soup", {1}), (Entries{"Soups\tOnion Soup"}));
    // The search also finishes the interrupted write: the file under the index's own name now
    // holds the single pending record.
    EXPECT_EQ(FileSizeOf(index), static_cast<std::int64_t>(sizeof rec));
}

TEST_F(SearchTest, ResultsDialogShowsCategoryTabTitleAndTheModesCaption) {
    Seed(kKitchen);
    Start();
    for (int command : {CM_SEARCH_TITLE, CM_SEARCH_INGREDIENT}) {
        ExpectSearchDialog("e", {1});
        auto entries = ExpectResults([command](TDialog& d) {
            char caption[64];
            d.GetWindowText(caption, sizeof caption);
            EXPECT_STREQ(caption, command == CM_SEARCH_TITLE ? "Search Results of Recipe Title"
                                                             : "Search Results of Recipe Ingredients");
            // The first hit is selected as the dialog opens, so View and Print have an entry to
            // work on at once.
            EXPECT_EQ(d.GetListBox(IDC_RESULTS_LIST)->GetSelIndex(), 0);
        });
        Command(command);
        script.VerifyDone();
        // With "e" in Soups, titles give only Leek Soup, while ingredients give both recipes,
        // through "tomatoes" and "leeks".
        const Entries expected = command == CM_SEARCH_TITLE ? Entries{"Soups\tLeek Soup"}
                                                             : Entries{"Soups\tGazpacho", "Soups\tLeek Soup"};
        EXPECT_EQ(*entries, expected);
    }
}

// The x of the leftmost dark pixel of each run of text in the first row of a list.
// (Inside the row by two pixels, away from any focus frame.)
std::vector<int> TextRunStarts(const QImage& image, const QRect& row) {
    // One flag for each pixel column: the row's height is folded away, and a column counts as dark
    // if a single pixel in it is.
    std::vector<bool> dark(static_cast<std::size_t>(image.width()), false);
    for (int y = row.top() + 2; y <= row.bottom() - 2; ++y)
        for (int x = row.left() + 2; x <= row.right() - 2; ++x)
            if (qGray(image.pixel(x, y)) < 100) dark[static_cast<std::size_t>(x)] = true;
    std::vector<int> starts;
    // Starts larger than the limit below, so the first dark column always opens a run.
    int gap = 1000;
    for (int x = 0; x < image.width(); ++x) {
        if (dark[static_cast<std::size_t>(x)]) {
            // Up to 6 light columns count as the space between letters of one text. Dark columns
            // at 5, 6, 12 and 20 give the starts 5 and 20: the gap before 12 is 5 columns, the one
            // before 20 is 7.
            if (gap > 6) starts.push_back(x);
            gap = 0;
        } else {
            ++gap;
        }
    }
    return starts;
}

// The category and the title of each hit stand under their headings, "Category" and "Recipe", clear
// of the list's border.
TEST_F(SearchTest, HitsStandUnderTheirHeadings) {
    // Category and title are the same text, so both begin with the same letter shape and the same
    // small space to its left. One tolerance then serves both columns.
    Seed({{"Mm", {{"Mm", "x", "y"}}}});
    Start();
    ExpectSearchDialog("m", {0});
    ExpectResults([](TDialog& d) {
        TListBox& list = *d.GetListBox(IDC_RESULTS_LIST);
        auto* view = qobject_cast<QListView*>(list.GetWidget());
        list.SetSelIndex(-1);  // dark text on a light ground
        const QRect row = view->visualRect(view->model()->index(0, 0));
        const QImage image = view->viewport()->grab().toImage();
        const std::vector<int> starts = TextRunStarts(image, row);
        // One run for the category and one for the title. Another count would mean the columns ran
        // together or a text fell apart, and the indexes below would not fit.
        ASSERT_EQ(starts.size(), 2u);
        // Going through the headings in the outer loop puts "Category" first and "Recipe" second,
        // whatever order the labels are found in.
        std::vector<int> headings;
        for (const char* heading : {"Category", "Recipe"})
            for (QLabel* label : d.GetWidget()->findChildren<QLabel*>())
                if (label->text() == QString::fromLatin1(heading)) headings.push_back(label->x());
        ASSERT_EQ(headings.size(), 2u);
        // The runs are measured from the viewport's left edge, the labels from their parent's.
        // With the list at 10, its viewport at 1 and text at 4, the text stands at 15 on the
        // labels' scale.
        const int viewportLeft = view->x() + view->viewport()->x();
        EXPECT_NEAR(viewportLeft + starts[0], headings[0], 1);
        EXPECT_NEAR(viewportLeft + starts[1], headings[1], 1);
        // Measured inside the viewport, without the offset. The scan begins two pixels into the
        // row, so a smaller value would mean text touching the edge of what is scanned.
        EXPECT_GE(starts[0], 3);  // clear of the border
    });
    Command(CM_SEARCH_TITLE);
}

}  // namespace
