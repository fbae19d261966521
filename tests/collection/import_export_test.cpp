// SPDX-License-Identifier: MIT
// Import Recipes and Export Recipes through the real main window and dialogs: what the found files
// dialog shows, where the recipes go, the report and its rejects file, Cancel, input and a shutdown
// request while the import runs, files dropped on the window, and export then import held byte for
// byte against zestory-cli.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/dialog_units.h"
#include "platform/static.h"
#include "store/file_layer.h"
#include "platform/top_level.h"
#include "platform/widget_link.h"
#include "search/search_win.h"
#include "tests/search/fake_clock.h"
#include "tests/support/main_window_fixture.h"

namespace {

namespace fs = std::filesystem;

// Builds one complete Meal-Master record with CRLF line ends. The ingredient and direction texts
// must bring their own CRLFs. The closing MMMMM and the blank line after it let records be joined
// with +, so kPlumCake + kLeekSoup is a file of two recipes. Servings are fixed at 4.
std::string MealMaster(const std::string& title, const std::string& categories, const std::string& ingredients,
                       const std::string& directions) {
    return "MMMMM----- Recipe via Meal-Master (tm) v8.02\r\n\r\n      Title: " + title + "\r\n Categories: " +
           categories + "\r\n   Servings: 4\r\n\r\n" + ingredients + "\r\n" + directions + "\r\nMMMMM\r\n\r\n";
}

// Its category, Cakes, is one that many of the tests seed beforehand, so this recipe usually lands
// in a category that is already there.
const std::string kPlumCake = MealMaster("Plum Cake", "Cakes", "      2 c  Flour\r\n      6    Plums\r\n",
                                         "  Bake for an hour.\r\n");
// Soups is mostly not seeded, so importing this recipe makes a new category and shows where that
// one is sorted in.
const std::string kLeekSoup = MealMaster("Leek Soup", "Soups", "      2    Leeks\r\n", "  Simmer.\r\n");
// No ingredients: the reader takes it, the store refuses it.
const std::string kNoIngredients = MealMaster("Empty Pie", "Cakes", "", "  Nothing to do.\r\n");

// Makes the parent folders first, so a test can name a path such as In("more/b.mmf") without
// preparing the folder. Binary mode keeps the CRLFs as given.
void WriteBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the function returns and a window or a zestory-cli process can read them.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads in binary so that comparisons are of bytes, not of translated line ends. A file that
// cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of a data directory with its bytes.
std::map<std::string, std::string> FilesOf(const std::string& dir) {
    // The map is ordered by file name, so two directories compare equal whatever order the file
    // system lists them in. Subfolders are not entered; regular files directly in `dir` are what
    // counts.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().filename().string()] = ReadBytes(e.path().string());
    return files;
}

// Runs zestory-cli on the store in `dir` through the shell and returns its exit code, or -1 when
// it did not end by exiting. The folder is quoted here, but paths within `args` must be quoted by
// the caller, and a single quote in any of them would end the quoting early. Output is thrown
// away, so the exit code and the files written are what a test can check.
int Cli(const std::string& dir, const std::string& args) {
    const std::string command = std::string(ZESTORY_CLI) + " -C '" + dir + "' " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Copies a control's text out of the dialog. The buffer starts zeroed, so a text that is never
// filled in comes back as an empty string.
std::string StaticText(TDialog& d, int id) {
    char text[1024] = {};
    d.GetItemText(id, text, sizeof text);
    return text;
}

// Where the second column of the first entry of a list starts: the first ink, in pixels from the
// entry's left, past the first column's own text `first`.
int SecondColumnAt(TListBox& list, const std::string& first) {
    // Works on a picture of the list, because the tab stop can only be checked where the text is
    // really painted. The list needs at least one entry, as row 0 is the one measured.
    auto* view = static_cast<QListView*>(list.GetWidget());
    const QImage image = view->viewport()->grab().toImage();
    const QRect row = view->visualRect(view->model()->index(0, 0));
    // The scan begins 4 pixels past the measured width of the first column's text, which keeps the
    // edge of its last letter from being taken for the second column.
    const int from = row.left() + QFontMetrics(view->font()).horizontalAdvance(QString::fromStdString(first)) + 4;
    // The outer loop runs over x, so the first dark pixel met is the leftmost one. The top and
    // bottom pixel lines of the row are left out, and a grey value below 128 counts as ink.
    for (int x = from; x < image.width(); ++x)
        for (int y = row.top() + 1; y < row.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) return x - row.left();
    // No ink found. As an offset from the row's left edge is never negative, -1 cannot be mistaken
    // for one, and it fails the callers' comparison with the tab stop.
    return -1;
}

// Runs `act` on the progress window of this caption each time its gauge is painted.
class ProgressWatcher : public QObject {
public:
    // The filter sits on the application object and so sees the events of widgets that do not
    // exist yet. That is needed because the progress window is created inside the command under
    // test, after the watcher.
    ProgressWatcher(QString caption, std::function<void(TSearchWin&)> act)
        : Caption(std::move(caption)), Act(std::move(act)) {
        qApp->installEventFilter(this);
    }
    // The tests declare a watcher after the locals its callback captures, so it is destroyed first
    // and the filter is gone before those references end.
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }
    // Counts the matching paints, so a test can prove that the progress window was painted at all
    // and not merely that nothing went wrong.
    int Paints = 0;

    // Returns false on each path, so the event still reaches its widget. The filter runs before
    // delivery, which means `Act` is called just before the gauge draws itself.
    bool eventFilter(QObject* object, QEvent* event) override {
        // Paint events are sorted out first because the filter sees the whole application's
        // events. The isWidgetType test is what makes the static_cast below valid.
        if (event->type() != QEvent::Paint || !object->isWidgetType()) return false;
        // Goes from the Qt widget back to the object that owns it. Anything that is not a TStat
        // gives null here, and a TStat whose parent is not a TSearchWin gives null in the next
        // step.
        auto* gauge = dynamic_cast<TStat*>(platform_detail::OwnerOf(static_cast<QWidget*>(object)));
        auto* progress = gauge ? dynamic_cast<TSearchWin*>(gauge->GetParent()) : nullptr;
        // The caption tells the phases apart: "Reading Recipe Files", "Importing Recipes" and
        // "Exporting Recipes" have a watcher each in the tests below, and one must not act on
        // another's window.
        if (!progress || !progress->IsWindow() || progress->GetWidget()->windowTitle() != Caption) return false;
        ++Paints;
        // The callback runs in the middle of painting and again on each later paint. One that must
        // act once keeps a flag of its own, as `pressed` does in the Cancel tests.
        Act(*progress);
        return false;
    }

private:
    QString Caption;
    std::function<void(TSearchWin&)> Act;
};

// The tests queue with `script` the dialogs, file choosers and messages they expect, in the order
// in which these open, and then raise them with Command. The callbacks run inside that call, so
// they may capture the test's locals by reference. Checks on the window, the store and the files
// follow once the command has returned.
class ImportExportTest : public MainWindowTest {
protected:
    // Only puts the path together. The folder comes into being when WriteBytes writes the first
    // file to it.
    std::string In(const std::string& name) const { return StartDir() + "/in/" + name; }

    // Answers the found files dialog: `act` sees it and presses its buttons.
    void ExpectFound(std::function<void(TDialog&)> act) { script.ExpectDialog("IMPORTFOUND_D", std::move(act)); }
    // Scripts the report that ends an import and closes it with OK. Either pointer may be null;
    // one that is given is kept until the report opens, so what it points to must outlive the
    // Command call. The first of `rows` is the header line, not a category.
    void ExpectReport(std::string* summary = nullptr, std::vector<std::string>* rows = nullptr) {
        script.ExpectDialog("IMPORTREPORT_D", [summary, rows](TDialog& d) {
            EXPECT_TRUE(d.GetButton(IDOK)->HasFocus()) << "Enter closes the report";
            if (summary) *summary = StaticText(d, IDC_REPORT_SUMMARY);
            if (rows) *rows = Entries(*d.GetListBox(IDC_REPORT_CATEGORIES));
            TestScript::Click(d, IDOK);
        });
    }
    static void Ok(TDialog& d) { TestScript::Click(d, IDOK); }

    // Reads the count kept in the category's own record, not the length of the recipe list on
    // show, so a test can hold the two against each other. With two categories of one name the
    // first is taken. A missing name fails the test but returns 0, so the remaining checks still
    // run.
    std::uint16_t CountOf(const std::string& name) {
        for (CategoryNode* n = Store().CategoryList; n; n = n->Next)
            if (FieldText(n->Rec.Name) == name) return n->Rec.RecipeCount;
        ADD_FAILURE() << "no category " << name;
        return 0;
    }
};

// Import must be possible in an empty store, since it can make categories itself. Export needs a
// category, but one without recipes is enough, as the second half shows.
TEST_F(ImportExportTest, MenuItemsFollowTheStore) {
    Start();
    EXPECT_TRUE(MenuEnabled(CM_IMPORT_RECIPES));
    EXPECT_FALSE(MenuEnabled(CM_EXPORT_RECIPES)) << "nothing to export without categories";
    Exit();
    Seed({{"Cakes", {}}});
    Start();
    EXPECT_TRUE(MenuEnabled(CM_IMPORT_RECIPES));
    EXPECT_TRUE(MenuEnabled(CM_EXPORT_RECIPES));
}

// Follows one import from the file dialog to the files on disk. Cakes exists and receives a
// recipe, Soups has to be made, and Tarts is left alone; the notes file must be reported without
// stopping the rest.
TEST_F(ImportExportTest, FoundFilesAreShownAndEachRecipeGoesToItsOwnCategory) {
    Seed({{"Cakes", {{"Apple Cake", "1 apple", "Bake."}}}, {"Tarts", {{"Lemon Tart", "1 lemon", "Bake."}}}});
    WriteBytes(In("a.mmf"), kPlumCake + kLeekSoup);
    WriteBytes(In("sub/notes.txt"), "just some notes\n");
    Start();
    std::vector<std::string> found, report;
    std::string summary, reportSummary;
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, [&](const FileChoice& choice) {
        EXPECT_EQ(choice.Caption, "Choose Recipe Files");
        EXPECT_EQ(choice.Directory, QDir::homePath().toStdString());
        return std::vector<std::string>{In("a.mmf"), In("sub/notes.txt")};
    });
    ExpectFound([&](TDialog& d) {
        EXPECT_TRUE(d.GetButton(IDOK)->HasFocus());
        // The format column starts at its tab stop, past the longest name that fits before it.
        TListBox& files = *d.GetListBox(IDC_IMPORT_FILES);
        const int column = SecondColumnAt(files, "a.mmf");
        // The expected place is 110 horizontal dialog units, turned into pixels with the list's
        // own font. The 4 pixels of slack are there because the scan finds the first ink of a
        // letter, not the tab stop itself.
        EXPECT_NEAR(column, DluToPixelsX(BaseUnitsOf(files.GetWidget()->font()), 110), 4);
        found = Entries(*d.GetListBox(IDC_IMPORT_FILES));
        summary = StaticText(d, IDC_IMPORT_SUMMARY);
        EXPECT_EQ(d.GetRadioButton(IDC_IMPORT_OWN_CATEGORIES)->GetCheck(), BF_CHECKED);
        EXPECT_EQ(Entries(*d.GetListBox(IDC_IMPORT_CATEGORY_LIST)), (std::vector<std::string>{"Cakes", "Tarts"}));
        Ok(d);
    });
    ExpectReport(&reportSummary, &report);
    Command(CM_IMPORT_RECIPES);

    // The names are shown without the folder the two files share, so "sub/" stays while the path
    // up to "in" is gone. The unread file keeps its row and gives its reason in place of format,
    // code page and count.
    EXPECT_EQ(found, (std::vector<std::string>{"a.mmf\tMeal-Master\twindows-1252\t2 recipes",
                                               "sub/notes.txt\tnot read: not a recipe format this program knows"}));
    EXPECT_EQ(summary, "2 recipes in 1 file, 1 not read");
    EXPECT_EQ(report, (std::vector<std::string>{"Category\tImported\tDuplicates\tRejected\tReplaced",
                                                "Cakes\t1\t0\t0\t0", "Soups (new)\t1\t0\t0\t0"}));
    // The sentence about unread files is there because notes.txt was not read; the reports of the
    // duplicates test below, where the one file was read, end after the characters replaced.
    EXPECT_EQ(reportSummary,
              "2 recipes imported, 0 duplicates skipped, 0 rejected, 0 characters replaced. 1 file could not be read.");
    // The new category in its sorted place; the current one, still selected, shows its new recipe.
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Cakes", "Soups", "Tarts"}));
    EXPECT_EQ(CategoryNames(), CategoryEntries());
    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), 0);
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Apple Cake", "Plum Cake"}));
    EXPECT_EQ(RecipeTitles(), RecipeEntries());
    EXPECT_EQ(CountOf("Cakes"), 2);
    EXPECT_EQ(CountOf("Soups"), 1);
    EXPECT_TRUE(ControlEnabled(IDC_VIEW_RECIPE));
    // What the window shows is what the files hold.
    Restart();
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Cakes", "Soups", "Tarts"}));
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Apple Cake", "Plum Cake"}));
    EXPECT_EQ(CountOf("Soups"), 1);
}

// Goes through the ways of naming a single target category. Both recipes must land there, although
// they name Cakes and Soups themselves.
TEST_F(ImportExportTest, AllRecipesGoIntoOneCategoryPickedOrTyped) {
    // `choose` works the dialog, `categories` is the whole list expected afterwards, and `target`
    // is the category that must hold the recipes.
    struct Case {
        const char* name;
        std::function<void(TDialog&)> choose;
        std::vector<std::string> categories;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"typed new",
         [](TDialog& d) { TestScript::Type(d, IDC_IMPORT_CATEGORY_NAME, "Winter Food"); },
         {"Cakes", "Winter Food"},
         "Winter Food"},
        {"typed new, with an accent",
         [](TDialog& d) { TestScript::Type(d, IDC_IMPORT_CATEGORY_NAME, "Cr\xE8me Desserts"); },
         {"Cakes", "Cr\xE8me Desserts"},
         "Cr\xE8me Desserts"},
        {"typed longer than a name can be: the field takes its first 119 characters",
         [](TDialog& d) {
             // Of the 125 letters typed the field keeps 119, and the category made from it must
             // have exactly that name of 119 letters.
             TestScript::Type(d, IDC_IMPORT_CATEGORY_NAME, std::string(125, 'n').c_str());
             EXPECT_EQ(d.GetEdit(IDC_IMPORT_CATEGORY_NAME)->GetTextLen(), 119);
         },
         {"Cakes", std::string(119, 'n')},
         std::string(119, 'n')},
        {"picked from the list",
         [](TDialog& d) {
             // Selecting by code does not count as a user's pick, so the notification is sent by
             // hand. It is what makes the dialog switch to the one category.
             d.GetListBox(IDC_IMPORT_CATEGORY_LIST)->SetSelIndex(0);
             d.DispatchNotify(IDC_IMPORT_CATEGORY_LIST, LBN_SELCHANGE);
         },
         {"Cakes"},
         "Cakes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh data directory, as a category made by the case before
        // would otherwise show up in the expected list. The Exit at the end of the loop closes the
        // window before its files are removed.
        fs::remove_all(DataDir());
        fs::create_directories(DataDir());
        Seed({{"Cakes", {{"Apple Cake", "1 apple", "Bake."}}}});
        WriteBytes(In("a.mmf"), kPlumCake + kLeekSoup);
        Start();
        script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("a.mmf")});
        ExpectFound([&](TDialog& d) {
            c.choose(d);
            // No case touches the radio buttons; typing a name or picking one must have moved the
            // choice by itself.
            EXPECT_EQ(d.GetRadioButton(IDC_IMPORT_ONE_CATEGORY)->GetCheck(), BF_CHECKED);
            EXPECT_EQ(d.GetRadioButton(IDC_IMPORT_OWN_CATEGORIES)->GetCheck(), BF_UNCHECKED);
            Ok(d);
        });
        ExpectReport();
        Command(CM_IMPORT_RECIPES);
        EXPECT_EQ(CategoryEntries(), c.categories);
        // Cakes held one recipe and gains two, which makes 3. A new category holds just the two
        // imported ones.
        EXPECT_EQ(CountOf(c.target), c.target == "Cakes" ? 3 : 2);
        Exit();
    }
}

TEST_F(ImportExportTest, OneCategoryWithoutANameKeepsTheDialogOpen) {
    WriteBytes(In("a.mmf"), kPlumCake);
    Start();
    // Nothing typed, or only blanks: no name either way.
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("a.mmf")});
        ExpectFound([&](TDialog& d) {
            // For the empty case nothing is typed at all, so the field is tested untouched as well
            // as filled with blanks.
            if (*typed) TestScript::Type(d, IDC_IMPORT_CATEGORY_NAME, typed);
            // Both buttons are set explicitly, so the dialog is in the same state whether or not
            // typing has already switched the choice.
            d.GetRadioButton(IDC_IMPORT_OWN_CATEGORIES)->Uncheck();
            d.GetRadioButton(IDC_IMPORT_ONE_CATEGORY)->Check();
            Ok(d);
            EXPECT_TRUE(d.IsRunning());
            EXPECT_TRUE(d.GetEdit(IDC_IMPORT_CATEGORY_NAME)->HasFocus());
            TestScript::Click(d, IDCANCEL);
        });
        script.ExpectMessage("A Category Name must be specified", "Error", MB_ICONSTOP);
        // The message comes while the dialog is open: script order is dialog, then message.
        Command(CM_IMPORT_RECIPES);
        // An empty script proves that the message did appear; the empty category list below proves
        // that the refused OK imported nothing.
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(CategoryEntries().empty());
    }
}

// A file named again, directly or through its folder, is read and listed once, and its recipes are
// imported once.
TEST_F(ImportExportTest, AFileNamedTwiceIsListedAndImportedOnce) {
    WriteBytes(In("a.mmf"), kPlumCake);
    Start();
    std::vector<std::string> rows;
    std::string summary;
    // The file and the folder that holds it are chosen together, so the same file is reached twice
    // in one go. Add Files then names it a third time from inside the dialog.
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("a.mmf"), StartDir() + "/in"});
    ExpectFound([&](TDialog& d) {
        TestScript::Click(d, IDC_IMPORT_ADD_FILES);
        rows = Entries(*d.GetListBox(IDC_IMPORT_FILES));
        summary = StaticText(d, IDC_IMPORT_SUMMARY);
        Ok(d);
    });
    // This chooser is opened by the button pressed inside the found files dialog, so it is queued
    // after that dialog and before the report.
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("a.mmf")});
    ExpectReport();
    Command(CM_IMPORT_RECIPES);
    EXPECT_EQ(rows, (std::vector<std::string>{"a.mmf\tMeal-Master\twindows-1252\t1 recipe"}));
    EXPECT_EQ(summary, "1 recipe in 1 file");
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Cakes"}));
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Plum Cake"}));
}

// Starts with a file that holds no recipe, so OK must be refused, and then adds a folder to the
// same dialog and imports. The unreadable file stays in the list and does not block the others.
TEST_F(ImportExportTest, FilesWithoutRecipesCannotBeImportedAndFoldersCanBeAdded) {
    WriteBytes(In("notes.txt"), "nothing here\n");
    WriteBytes(In("more/b.mmf"), kLeekSoup);
    WriteBytes(In("more/c.mmf"), kPlumCake);
    Start();
    std::vector<std::string> rows;
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("notes.txt")});
    ExpectFound([&](TDialog& d) {
        Ok(d);  // nothing to import: refused
        EXPECT_TRUE(d.IsRunning());
        EXPECT_TRUE(d.GetButton(IDC_IMPORT_ADD_FILES)->HasFocus()) << "where the way on is";
        TestScript::Click(d, IDC_IMPORT_ADD_FOLDER);
        rows = Entries(*d.GetListBox(IDC_IMPORT_FILES));
        Ok(d);
    });
    // The refusal comes before the folder chooser because the callback above presses OK before Add
    // Folder; the script follows the order of those presses.
    script.ExpectMessage("None of the files holds a recipe that can be imported.", "Error", MB_ICONSTOP);
    script.ExpectFileDialog(FileChoiceMode::OpenFolder, [&](const FileChoice& choice) {
        EXPECT_EQ(choice.Caption, "Choose a Folder of Recipe Files");
        EXPECT_EQ(choice.Directory, QDir::homePath().toStdString());
        return std::vector<std::string>{In("more")};
    });
    ExpectReport();
    Command(CM_IMPORT_RECIPES);
    EXPECT_EQ(rows, (std::vector<std::string>{"notes.txt\tnot read: not a recipe format this program knows",
                                              "more/b.mmf\tMeal-Master\twindows-1252\t1 recipe",
                                              "more/c.mmf\tMeal-Master\twindows-1252\t1 recipe"}));
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Cakes", "Soups"}));
    // A window that had no category shows the first one recipes went into.
    EXPECT_EQ(Win().CategoryListBox->GetSelIndex(), 1);
    // b.mmf comes before c.mmf, so Soups is the first category to receive a recipe and is the one
    // shown, at index 1, although Cakes sorts ahead of it.
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Leek Soup"}));
    EXPECT_TRUE(ControlEnabled(IDC_DELETE_CATEGORY));
    EXPECT_TRUE(ControlEnabled(IDC_ADD_RECIPE));
    EXPECT_TRUE(MenuEnabled(CM_EXPORT_RECIPES));
}

// A folder with no files at all: the dialog says so and imports nothing.
TEST_F(ImportExportTest, AnEmptyFolderFindsNothing) {
    fs::create_directories(StartDir() + "/empty");
    Start();
    // Starts with an entry of its own, so the check for an empty list at the end holds only if the
    // dialog really opened and its list was copied.
    std::vector<std::string> rows{"not shown"};
    std::string summary;
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{StartDir() + "/empty"});
    ExpectFound([&](TDialog& d) {
        rows = Entries(*d.GetListBox(IDC_IMPORT_FILES));
        summary = StaticText(d, IDC_IMPORT_SUMMARY);
        Ok(d);
        EXPECT_TRUE(d.IsRunning());
        TestScript::Click(d, IDCANCEL);
    });
    script.ExpectMessage("None of the files holds a recipe that can be imported.", "Error", MB_ICONSTOP);
    Command(CM_IMPORT_RECIPES);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(summary, "0 recipes in 0 files");
    EXPECT_TRUE(CategoryEntries().empty());
}

// Imports the same file twice into one store. The first run stores two recipes; the second finds
// both as duplicates. The recipe without ingredients was not stored, so it is rejected again
// rather than counted as a duplicate.
TEST_F(ImportExportTest, DuplicatesAreSkippedAndRejectsAreSavedAsTheCliWritesThem) {
    const std::string file = In("mixed.mmf");
    WriteBytes(file, kPlumCake + kNoIngredients + kLeekSoup);
    // zestory-cli's rejects file for the same import into the same store.
    const std::string cliDir = StartDir() + "/cli";
    fs::create_directories(cliDir);
    // Exit code 1 is expected here because one of the three recipes is rejected. The command line
    // works on a store of its own, so the window's first import still finds an empty one.
    ASSERT_EQ(Cli(cliDir, "import --rejects '" + StartDir() + "/cli.txt' '" + file + "'"), 1);
    Start();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first import" : "the same file again");
        const std::string rejects = StartDir() + "/rejected" + std::to_string(run) + ".txt";
        std::vector<std::string> rejectedRows;
        std::string summary;
        script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{file});
        ExpectFound(Ok);
        script.ExpectDialog("IMPORTREPORT_D", [&](TDialog& d) {
            summary = StaticText(d, IDC_REPORT_SUMMARY);
            rejectedRows = Entries(*d.GetListBox(IDC_REPORT_REJECTED));
            EXPECT_TRUE(d.GetButton(IDC_REPORT_SAVE_REJECTED)->IsEnabled());
            // The imported file itself is refused, then a file of its own is written.
            TestScript::Click(d, IDC_REPORT_SAVE_REJECTED);
            TestScript::Click(d, IDC_REPORT_SAVE_REJECTED);
            Ok(d);
        });
        // The first press of Save answers with the imported file itself. Were that accepted, the
        // user's source would be overwritten with only the rejects; the comparison of the file's
        // bytes below confirms that it is unchanged.
        script.ExpectFileDialog(FileChoiceMode::SaveFile, std::vector<std::string>{file});
        script.ExpectMessage("Unable to write the rejected recipes to " + file +
                                 ": it is one of the files that were imported.",
                             "Error", MB_ICONSTOP);
        script.ExpectFileDialog(FileChoiceMode::SaveFile, [&](const FileChoice& choice) {
            EXPECT_EQ(choice.Caption, "Save Rejected Recipes");
            EXPECT_EQ(choice.FileName, "rejected.txt");
            EXPECT_EQ(choice.DefaultSuffix, "txt");
            return std::vector<std::string>{rejects};
        });
        script.ExpectMessage("1 rejected recipe written to " + rejects + ".", "Information", MB_ICONINFORMATION);
        Command(CM_IMPORT_RECIPES);
        EXPECT_EQ(summary, run == 0 ? "2 recipes imported, 0 duplicates skipped, 1 rejected, 0 characters replaced."
                                    : "0 recipes imported, 2 duplicates skipped, 1 rejected, 0 characters replaced.");
        ASSERT_EQ(rejectedRows.size(), 1u);
        // rfind with position 0 equals 0 only if the row begins with this text. The reason after
        // the tab is left open here.
        EXPECT_EQ(rejectedRows[0].rfind("Empty Pie (mixed.mmf)\t", 0), 0u) << rejectedRows[0];
        // Both runs must give the command line's bytes, so skipped duplicates may not leak into
        // the rejects file.
        EXPECT_EQ(ReadBytes(rejects), ReadBytes(StartDir() + "/cli.txt"));
        EXPECT_EQ(ReadBytes(file), kPlumCake + kNoIngredients + kLeekSoup);
    }
    // Still one recipe each after two imports.
    EXPECT_EQ(CountOf("Cakes"), 1);
    EXPECT_EQ(CountOf("Soups"), 1);
}

// Checks both directions for each format: the window's export equals the command line's, and
// importing it into an empty store leaves the same data files as the command line's import does.
TEST_F(ImportExportTest, ExportThenImportIsByteExactAsFromTheCli) {
    // Three categories with one, two and one recipes, hence the "4 recipes of 3 categories" below.
    // The first recipe has several ingredient lines, a blank line and a tilde in its texts, which
    // the formats have to carry through unchanged.
    const std::vector<SeedCategory> seed = {
        {"Crème Brûlée", {{"Caramel", "2 eggs\r\nmilk\r\n", "Whisk.\r\n\r\nBake ~ slowly."}}},
        {"Soups", {{"Leek Soup", "2 leeks", "Simmer."}, {"Pea Soup", "peas", "Boil."}}},
        {"Tarts", {{"Lemon Tart", "1 lemon", "Bake."}}}};
    struct Case {
        int radio;
        const char* format;
        const char* suffix;
    };
    for (const Case& c : {Case{IDC_EXPORT_MEALMASTER, "mealmaster", "mmf"}, Case{IDC_EXPORT_JSON, "json", "json"}}) {
        SCOPED_TRACE(c.format);
        fs::remove_all(DataDir());
        fs::create_directories(DataDir());
        Seed(seed);
        const std::string fromWindows = StartDir() + "/windows." + c.suffix;
        const std::string fromCli = StartDir() + "/cli." + c.suffix;
        // The command line exports before the window is started, so both read the same seeded
        // files and only one program has the store open at a time.
        ASSERT_EQ(Cli(DataDir(), std::string("export --format ") + c.format + " '" + fromCli + "'"), 0);
        Start();
        script.ExpectDialog("EXPORTRCP_D", [&](TDialog& d) {
            EXPECT_TRUE(d.GetListBox(IDC_EXPORT_LIST)->HasFocus());
            EXPECT_EQ(d.GetRadioButton(IDC_EXPORT_MEALMASTER)->GetCheck(), BF_CHECKED);
            EXPECT_EQ(Entries(*d.GetListBox(IDC_EXPORT_LIST)),
                      (std::vector<std::string>{"Crème Brûlée", "Soups", "Tarts"}));
            Ok(d);  // nothing chosen
            EXPECT_TRUE(d.IsRunning());
            TestScript::Click(d, IDC_EXPORT_SELECT_ALL);
            // Both buttons are cleared before the wanted one is checked, because Meal-Master is
            // already checked when the dialog opens and must not remain so beside JSON.
            d.GetRadioButton(IDC_EXPORT_MEALMASTER)->Uncheck();
            d.GetRadioButton(IDC_EXPORT_JSON)->Uncheck();
            d.GetRadioButton(c.radio)->Check();
            Ok(d);
        });
        script.ExpectMessage("Select the Categories to be Exported", "Error", MB_ICONSTOP);
        script.ExpectFileDialog(FileChoiceMode::SaveFile, [&](const FileChoice& choice) {
            EXPECT_EQ(choice.DefaultSuffix, c.suffix);
            EXPECT_EQ(choice.FileName, std::string("recipes.") + c.suffix);
            // The desktop's save dialog opens in the home folder, not wherever the program was started.
            EXPECT_EQ(choice.Directory, QDir::homePath().toStdString());
            return std::vector<std::string>{fromWindows};
        });
        script.ExpectMessage("4 recipes of 3 categories written to " + fromWindows + ".", "Information",
                             MB_ICONINFORMATION);
        Command(CM_EXPORT_RECIPES);
        // This must hold before the import is compared, since each side imports the file it
        // exported itself. With differing files a difference in the stores would say nothing about
        // the import.
        ASSERT_EQ(ReadBytes(fromWindows), ReadBytes(fromCli));

        // Into an empty store, from the windows and from the CLI: the same files, byte for byte.
        Exit();
        fs::remove_all(DataDir());
        fs::create_directories(DataDir());
        const std::string cliStore = StartDir() + "/cli-store";
        fs::remove_all(cliStore);
        fs::create_directories(cliStore);
        ASSERT_EQ(Cli(cliStore, "import '" + fromCli + "'"), 0);
        Start();
        script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{fromWindows});
        ExpectFound(Ok);
        ExpectReport();
        Command(CM_IMPORT_RECIPES);
        Exit();
        // Compares the names and bytes of all data files, index files included, so a difference in
        // order or record layout shows up even if both stores would look alike in the window.
        EXPECT_EQ(FilesOf(DataDir()), FilesOf(cliStore));
    }
}

// Cancels an import before its first category is written and requires the store to be as it was.
// At the same moment it clicks on the main window, which must not react while the import runs.
TEST_F(ImportExportTest, CancelWritesNothingAndInputToTheMainWindowIsNotLetThrough) {
    // The span given to the clock is one millisecond longer than the progress window's frame
    // interval. The test depends on the gauge being painted during the import, as the watcher acts
    // on a paint and on nothing else.
    const FakeClock clock(TSearchWin::kFrameInterval + std::chrono::milliseconds(1));
    Seed({{"Cakes", {{"Apple Cake", "1 apple", "Bake."}}}});
    std::string many;
    // Odd numbers go to Cakes and even ones to Pies, 1500 each, so both an existing category and a
    // new one are at stake when Cancel arrives.
    for (int i = 0; i < 3000; ++i)
        many += MealMaster("Cake " + std::to_string(i), i % 2 ? "Cakes" : "Pies", "      1    Egg\r\n", "  Mix.\r\n");
    WriteBytes(In("many.mmf"), many);
    // Taken after seeding and before the window opens; the second picture is taken after Exit, so
    // what closing writes is compared too.
    const auto before = FilesOf(DataDir());
    Start();
    bool pressed = false;
    ProgressWatcher watcher("Importing Recipes", [&](TSearchWin& progress) {
        if (pressed) return;
        pressed = true;
        // A click on the main window's Add Category, then Cancel: only the second may arrive.
        QPointer<QWidget> add = Win().AddCategoryButton->GetWidget();
        // Queued, because this code runs inside a paint. The click is posted ahead of Cancel and
        // so gets its chance first. The QPointer turns null if the button is destroyed before the
        // click is carried out.
        QMetaObject::invokeMethod(
            qApp, [add] { if (add) QTest::mouseClick(add, Qt::LeftButton); }, Qt::QueuedConnection);
        QueueCancelClick(progress);
    });
    std::string summary;
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("many.mmf")});
    ExpectFound(Ok);
    ExpectReport(&summary);
    Command(CM_IMPORT_RECIPES);
    // Lets events still waiting in the queue run before the checks, so that a click merely held
    // back during the import would show its effect here.
    QApplication::processEvents();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(summary, "The import was cancelled. The categories listed are complete; nothing of the others was "
                       "written. 0 recipes imported, 0 duplicates skipped, 0 rejected, 0 characters replaced.");
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Cakes"}));
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Apple Cake"}));
    Exit();
    const auto after = FilesOf(DataDir());
    // Nothing new; texts appended to an existing data file are named by nothing.
    ASSERT_EQ(after.size(), before.size());
    // A .rcp file may have grown, so only its old length is compared: one of 500 bytes that is now
    // 9000 long must still begin with the same 500. The other files must match in full. The size
    // test keeps substr from being given a position before the start of a short name.
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(after.count(name)) << name;
        if (name.size() > 4 && name.substr(name.size() - 4) == ".rcp")
            EXPECT_EQ(after.at(name).substr(0, bytes.size()), bytes) << name;
        else
            EXPECT_EQ(after.at(name), bytes) << name;
    }
}

// Cancel while added files are read ends the reading alone: what is listed is then imported.
TEST_F(ImportExportTest, CancellingTheReadingOfAddedFilesKeepsWhatWasFound) {
    const FakeClock clock(TSearchWin::kFrameInterval + std::chrono::milliseconds(1));
    WriteBytes(In("a.mmf"), kPlumCake);
    // Many files: the reading stops between them.
    for (int i = 0; i < 300; ++i)
        WriteBytes(In("more/pie" + std::to_string(i) + ".mmf"),
                   MealMaster("Pie " + std::to_string(i), "Pies", "      1    Egg\r\n", "  Mix.\r\n"));
    Start();
    // The first chooser's file is read under the same caption, so the watcher must hold still
    // until `armed` is set inside the found files dialog. Otherwise Cancel could hit the first
    // reading instead of the second.
    bool armed = false, pressed = false;
    ProgressWatcher watcher("Reading Recipe Files", [&](TSearchWin& progress) {
        if (!armed || pressed) return;
        pressed = true;
        QueueCancelClick(progress);
    });
    std::vector<std::string> rows;
    std::string summary;
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("a.mmf")});
    ExpectFound([&](TDialog& d) {
        armed = true;
        TestScript::Click(d, IDC_IMPORT_ADD_FOLDER);
        // The click returns once the reading has ended, so these rows are the final list and their
        // number can be held against the report.
        rows = Entries(*d.GetListBox(IDC_IMPORT_FILES));
        Ok(d);
    });
    script.ExpectFileDialog(FileChoiceMode::OpenFolder, std::vector<std::string>{In("more")});
    ExpectReport(&summary);
    Command(CM_IMPORT_RECIPES);
    EXPECT_TRUE(pressed);
    // The files read before Cancel stay listed, the others are left out; every listed one is imported.
    ASSERT_GE(rows.size(), 1u);
    // With a.mmf and the 300 added files a complete reading would list 301 rows. Fewer than that
    // proves that Cancel took effect.
    EXPECT_LT(rows.size(), 301u);
    EXPECT_EQ(rows[0], "a.mmf\tMeal-Master\twindows-1252\t1 recipe");
    // Each file holds one recipe, so the number of rows is also the number of recipes imported.
    // The singular covers a Cancel that came before any added file was read, when a.mmf is alone
    // in the list.
    EXPECT_EQ(summary.rfind(std::to_string(rows.size()) + (rows.size() == 1 ? " recipe imported, " : " recipes imported, "), 0),
              0u)
        << summary;
    EXPECT_EQ(CountOf("Cakes"), 1);
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Plum Cake"}));
}

// Asks for a shutdown while the import is running. How far the import gets is left open, but a
// category may not be left half filled.
TEST_F(ImportExportTest, ShutdownRequestDuringTheImportEndsItWithWholeCategories) {
    const FakeClock clock(TSearchWin::kFrameInterval + std::chrono::milliseconds(1));
    std::string many;
    // All 3000 go to one category, so there are only two permitted results: 3000 recipes or no
    // category.
    for (int i = 0; i < 3000; ++i)
        many += MealMaster("Cake " + std::to_string(i), "Cakes", "      1    Egg\r\n", "  Mix.\r\n");
    WriteBytes(In("many.mmf"), many);
    Start();
    bool requested = false, shutDown = false;
    ProgressWatcher watcher("Importing Recipes", [&](TSearchWin&) {
        if (requested) return;
        requested = true;
        // The callback closes the main window. It may run as late as the processEvents after the
        // command, which is why `shutDown` is checked only after that.
        RequestShutdown([&] {
            shutDown = true;
            Win().CmExit();
        });
    });
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("many.mmf")});
    ExpectFound(Ok);
    // No report: the program is ending.
    Command(CM_IMPORT_RECIPES);
    QApplication::processEvents();
    EXPECT_TRUE(requested);
    EXPECT_TRUE(shutDown);
    // The program has ended as far as the window is concerned, but the test process goes on. The
    // request and the store in memory are cleared so that Start reads afresh what reached the
    // files.
    ResetShutdownRequest();
    ResetStore();
    Start();
    // Either the category is there whole or not at all.
    const std::vector<std::string> categories = CategoryEntries();
    if (!categories.empty()) {
        EXPECT_EQ(CountOf("Cakes"), 3000);
    }
    EXPECT_EQ(RecipeEntries().size(), categories.empty() ? 0u : 3000u);
}

// Sends the drag and drop events to the window directly: first a web address, which must be
// refused, then a file together with a folder, which must go the same way as files chosen from the
// menu.
TEST_F(ImportExportTest, FilesDroppedOnTheWindowAreImported) {
    Seed({{"Cakes", {}}});
    WriteBytes(In("a.mmf"), kPlumCake);
    WriteBytes(In("folder/b.mmf"), kLeekSoup);
    Start();
    QWidget* client = Win().GetClientWidget();
    // Returns a new object that the caller owns; both uses put it in a unique_ptr. The events only
    // point to it, so it has to live until the last event has been sent.
    auto mime = [&](std::vector<QUrl> urls) {
        auto* data = new QMimeData;
        data->setUrls(QList<QUrl>(urls.begin(), urls.end()));
        return data;
    };
    {
        // Something that is not a local file is not taken.
        std::unique_ptr<QMimeData> web(mime({QUrl("https://example.org/recipe.mmf")}));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, web.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(client, &enter);
        EXPECT_FALSE(enter.isAccepted());
    }
    std::unique_ptr<QMimeData> files(
        mime({QUrl::fromLocalFile(QString::fromStdString(In("a.mmf"))),
              QUrl::fromLocalFile(QString::fromStdString(In("folder")))}));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(client, &enter);
    EXPECT_TRUE(enter.isAccepted());
    std::vector<std::string> rows;
    ExpectFound([&](TDialog& d) {
        rows = Entries(*d.GetListBox(IDC_IMPORT_FILES));
        Ok(d);
    });
    ExpectReport();
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(client, &drop);
    // The import runs once the drop has been answered.
    EXPECT_EQ(script.Pending(), 2u);
    // Runs the import that the drop left pending. Until now the found files dialog and the report,
    // the 2 entries counted above, were both still waiting in the script.
    QApplication::processEvents();
    EXPECT_EQ(rows, (std::vector<std::string>{"a.mmf\tMeal-Master\twindows-1252\t1 recipe",
                                              "folder/b.mmf\tMeal-Master\twindows-1252\t1 recipe"}));
    EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"Cakes", "Soups"}));
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Plum Cake"}));
}

// A first run counts the file operations of the import; the loop then repeats the import once for
// each of them and makes that one fail. After every run the report, the window and the files read
// back must tell the same story.
TEST_F(ImportExportTest, AFailedWriteAtAnyPointLeavesTheReportTheWindowAndTheFilesInStep) {
    WriteBytes(In("a.mmf"), kPlumCake + kLeekSoup + MealMaster("Pea Soup", "Soups", "      1 c  Peas\r\n", "  Boil.\r\n"));
    // The operations of the whole command, less those of showing the category again at its end (whose
    // failures are the category list's own, with their own message).
    long operations = 0;
    {
        Seed({{"Cakes", {{"Apple Cake", "1 apple", "Bake."}}}, {"Tarts", {}}});
        Start();
        script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("a.mmf")});
        ExpectFound([&](TDialog& d) {
            // The operation set to fail, number 1L << 40, is far beyond what the run reaches.
            // Nothing fails, and the plan serves only to count.
            SetFaultPlan({FaultMode::FailOnce, 1L << 40});
            Ok(d);
        });
        script.ExpectDialog("IMPORTREPORT_D", [&](TDialog& d) {
            operations = CountedOperations();
            // Setting a plan starts the count afresh. Showing the category once more then measures
            // what that step costs, and this is subtracted: were 60 operations counted and 5
            // needed for showing, the loop would run from 1 to 55.
            SetFaultPlan({FaultMode::FailOnce, 1L << 40});
            Win().SelectCategory(0);
            operations -= CountedOperations();
            ClearFaultPlan();
            Ok(d);
        });
        Command(CM_IMPORT_RECIPES);
        Exit();
    }
    // Guards the loop below, which would pass without testing anything if the counting had stopped
    // working.
    ASSERT_GT(operations, 10);
    bool completed = false;
    int partial = 0;  // runs that stopped with one category in place and not the other
    for (long failAt = 1; failAt <= operations; ++failAt) {
        SCOPED_TRACE("operation " + std::to_string(failAt) + " fails");
        fs::remove_all(DataDir());
        fs::create_directories(DataDir());
        Seed({{"Cakes", {{"Apple Cake", "1 apple", "Bake."}}}, {"Tarts", {}}});
        Start();
        std::string summary;
        std::vector<std::string> rows;
        script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("a.mmf")});
        ExpectFound([&](TDialog& d) {
            // Set as OK is pressed, at the same point as in the counting run, so that `failAt`
            // means the same operation in both. Reading the files is over by then and is not
            // disturbed.
            SetFaultPlan({FaultMode::FailOnce, failAt});
            Ok(d);
        });
        script.ExpectDialog("IMPORTREPORT_D", [&](TDialog& d) {
            // Cleared as the report opens, so a failure not yet used up cannot strike in the
            // checks or in showing the category again.
            ClearFaultPlan();
            summary = StaticText(d, IDC_REPORT_SUMMARY);
            rows = Entries(*d.GetListBox(IDC_REPORT_CATEGORIES));
            Ok(d);
        });
        Command(CM_IMPORT_RECIPES);
        ClearFaultPlan();
        // True unless the summary begins with "The import stopped". It is overwritten in each
        // round, so the check after the loop concerns the run in which the last operation failed.
        completed = summary.rfind("The import stopped", 0) != 0;
        // What the report lists as imported is what the window and the files hold.
        const bool cakesIn = std::find(rows.begin(), rows.end(), "Cakes\t1\t0\t0\t0") != rows.end();
        // Leek Soup and Pea Soup make 2; the row for Cakes counts Plum Cake alone.
        const bool soupsIn = std::find(rows.begin(), rows.end(), "Soups (new)\t2\t0\t0\t0") != rows.end();
        if (completed) {
            EXPECT_TRUE(cakesIn && soupsIn) << summary;
        }
        // Adds 1 when exactly one of the two categories was written.
        partial += cakesIn != soupsIn;
        // The header row plus one row for each category written; a category that failed must not
        // be listed.
        EXPECT_EQ(rows.size(), 1u + cakesIn + soupsIn) << summary;
        EXPECT_EQ(CategoryNames(), CategoryEntries());
        const std::vector<std::string> expected =
            soupsIn ? std::vector<std::string>{"Cakes", "Soups", "Tarts"} : std::vector<std::string>{"Cakes", "Tarts"};
        EXPECT_EQ(CategoryEntries(), expected);
        EXPECT_EQ(CountOf("Cakes"), cakesIn ? 2 : 1);
        EXPECT_EQ(RecipeEntries().size(), cakesIn ? 2u : 1u);
        // The same checks again on what is read back from the files, since the window could be
        // right while the files are not.
        Restart();
        EXPECT_EQ(CategoryEntries(), expected);
        EXPECT_EQ(CountOf("Cakes"), cakesIn ? 2 : 1);
        if (soupsIn) {
            EXPECT_EQ(CountOf("Soups"), 2);
        }
        Exit();
    }
    EXPECT_TRUE(completed) << "no failure is taken in its stride";
    // At least one failure must have fallen between the two categories; otherwise the case of a
    // partial import was not tested at all.
    EXPECT_GT(partial, 0);
}

// The import changes the file of a category whose list has a change in memory. Both the added
// recipe and the imported one must survive, in the window and after a restart.
TEST_F(ImportExportTest, ARecipeAddedJustBeforeTheImportStaysWithTheImportedOnes) {
    Seed({{"Cakes", {{"Apple Cake", "1 apple", "Bake."}}}});
    WriteBytes(In("a.mmf"), kPlumCake);
    Start();
    script.ExpectDialog("EDITRECIPE_D", [](TDialog& d) {
        TestScript::Type(d, IDC_RECIPE_TITLE, "Banana Cake");
        TestScript::Type(d, IDC_RECIPE_INGREDIENTS, "3 bananas");
        TestScript::Type(d, IDC_RECIPE_DIRECTIONS, "Mash and bake.");
        TestScript::Click(d, IDOK);
    });
    // Adding a recipe changes the list in memory and marks it as changed; its index file is not
    // yet up to date when the import begins.
    Command(CM_ADD_RECIPE);
    ASSERT_EQ(RecipeEntries(), (std::vector<std::string>{"Apple Cake", "Banana Cake"}));
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("a.mmf")});
    ExpectFound(Ok);
    ExpectReport();
    Command(CM_IMPORT_RECIPES);
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Apple Cake", "Banana Cake", "Plum Cake"}));
    Restart();
    EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Apple Cake", "Banana Cake", "Plum Cake"}));
    EXPECT_EQ(CountOf("Cakes"), 3);
}

// The report lists each rejected recipe by title and file with its reason, a nameless one as such;
// with nothing rejected there is nothing to save.
TEST_F(ImportExportTest, TheReportListsTheRejectedRecipesAndSavesOnlyWhenThereAreAny) {
    // The title line is present but empty, so the record is read as a recipe and then rejected for
    // its title.
    const std::string nameless = MealMaster("", "Cakes", "      1    Egg\r\n", "  Nothing.\r\n");
    struct Case {
        const char* file;
        std::string bytes;
        std::vector<std::string> rows;
    };
    // The expected rows are beginnings of rows. The first stops at the tab and leaves the reason
    // open; the second also fixes how its reason begins. The second file has nothing to reject, so
    // its list and its Save button must both stay empty-handed.
    const Case cases[] = {
        {"rejects.mmf", kNoIngredients + nameless,
         {"Empty Pie (rejects.mmf)\t", "(no title) (rejects.mmf)\tno title"}},
        {"good.mmf", kPlumCake, {}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteBytes(In(c.file), c.bytes);
        std::vector<std::string> rows;
        bool canSave = false;
        script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In(c.file)});
        ExpectFound(Ok);
        script.ExpectDialog("IMPORTREPORT_D", [&](TDialog& d) {
            rows = Entries(*d.GetListBox(IDC_REPORT_REJECTED));
            canSave = d.GetButton(IDC_REPORT_SAVE_REJECTED)->IsEnabled();
            // The reasons in a column of their own at its tab stop.
            if (!rows.empty()) {
                TListBox& rejected = *d.GetListBox(IDC_REPORT_REJECTED);
                // The first column's text is cut off at the tab, because that is the width the
                // scan has to skip. The reasons are expected at 150 dialog units.
                EXPECT_NEAR(SecondColumnAt(rejected, rows[0].substr(0, rows[0].find('\t'))),
                            DluToPixelsX(BaseUnitsOf(rejected.GetWidget()->font()), 150), 4);
            }
            Ok(d);
        });
        Command(CM_IMPORT_RECIPES);
        // Must stop the test on a difference, since the loop uses the same index in both lists.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].rfind(c.rows[i], 0), 0u) << rows[i];
        EXPECT_EQ(canSave, !c.rows.empty());
    }
}

// Three failures with different causes: an export and a rejects file whose folder is missing, and
// a rejects file that opens but cannot be written. Each must name the path and the reason.
TEST_F(ImportExportTest, ExportAndSaveRejectedSayWhyTheyCouldNotWrite) {
    Seed({{"Cakes", {{"Apple Cake", "1 apple", "Bake."}}}});
    WriteBytes(In("a.mmf"), kNoIngredients);
    // None of the folders on this path exist, and the failed export must not create them.
    const std::string nowhere = StartDir() + "/missing/folder/out.mmf";
    Start();
    script.ExpectDialog("EXPORTRCP_D", [](TDialog& d) {
        TestScript::Click(d, IDC_EXPORT_SELECT_ALL);
        Ok(d);
    });
    script.ExpectFileDialog(FileChoiceMode::SaveFile, std::vector<std::string>{nowhere});
    // The message names the .part file because the export is written there first; the target
    // itself has not been touched when this fails.
    script.ExpectMessage("Unable to export the recipes to " + nowhere + ": cannot create " + nowhere + ".part.", "Error",
                         MB_ICONSTOP);
    Command(CM_EXPORT_RECIPES);
    EXPECT_FALSE(fs::exists(StartDir() + "/missing"));

    // The file's only recipe is rejected and nothing of it is stored, so the same import can be
    // repeated further down with the same result.
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("a.mmf")});
    ExpectFound(Ok);
    script.ExpectDialog("IMPORTREPORT_D", [](TDialog& d) {
        TestScript::Click(d, IDC_REPORT_SAVE_REJECTED);
        Ok(d);
    });
    script.ExpectFileDialog(FileChoiceMode::SaveFile, std::vector<std::string>{StartDir() + "/missing/rejected.txt"});
    script.ExpectMessage("Unable to write the rejected recipes to " + StartDir() +
                             "/missing/rejected.txt: No such file or directory.",
                         "Error", MB_ICONSTOP);
    Command(CM_IMPORT_RECIPES);

    // A file that opens but cannot take the bytes (a full disk) is no success either.
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("a.mmf")});
    ExpectFound(Ok);
    script.ExpectDialog("IMPORTREPORT_D", [](TDialog& d) {
        TestScript::Click(d, IDC_REPORT_SAVE_REJECTED);
        Ok(d);
    });
    // /dev/full is a Linux device that can be opened but fails each write for lack of space, so
    // the error shows only when the bytes are written out, not on opening.
    script.ExpectFileDialog(FileChoiceMode::SaveFile, std::vector<std::string>{"/dev/full"});
    script.ExpectMessage("Unable to write the rejected recipes to /dev/full: No space left on device.", "Error",
                         MB_ICONSTOP);
    Command(CM_IMPORT_RECIPES);
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(ImportExportTest, CancelEndsAnExportAndLeavesNoFile) {
    const FakeClock clock(TSearchWin::kFrameInterval + std::chrono::milliseconds(1));
    std::vector<SeedRecipe> many;
    // Numbers from 1000 to 1199 have the same number of digits, so sorting the titles as text
    // keeps them in numerical order.
    for (int i = 0; i < 200; ++i) many.push_back({"Cake " + std::to_string(1000 + i), "1 egg", "Mix."});
    Seed({{"Cakes", many}});
    const std::string out = StartDir() + "/out.json";
    Start();
    ProgressWatcher watcher("Exporting Recipes", [](TSearchWin& progress) {
        // Waits until the gauge has moved, so that Cancel arrives with the export under way and
        // not before its start.
        if (progress.Gauge->Value > 0) QueueCancelClick(progress);
    });
    script.ExpectDialog("EXPORTRCP_D", [](TDialog& d) {
        TestScript::Click(d, IDC_EXPORT_SELECT_ALL);
        d.GetRadioButton(IDC_EXPORT_MEALMASTER)->Uncheck();
        d.GetRadioButton(IDC_EXPORT_JSON)->Check();
        Ok(d);
    });
    script.ExpectFileDialog(FileChoiceMode::SaveFile, std::vector<std::string>{out});
    Command(CM_EXPORT_RECIPES);
    EXPECT_GT(watcher.Paints, 0);
    EXPECT_FALSE(fs::exists(out));
    // The unfinished .part file must be gone as well, not only the target. The script also expects
    // no message, so a cancelled export ends silently.
    EXPECT_FALSE(fs::exists(out + ".part"));
}

// With two categories of the same name, the export must go by the position chosen in the list.
// Looking the category up by name would find the first one and write Apple Cake.
TEST_F(ImportExportTest, TwoCategoriesOfOneNameAreExportedEachAsChosen) {
    Seed({{"Cakes", {{"Apple Cake", "1 apple", "Bake."}}}, {"Cakes", {{"Plum Cake", "6 plums", "Bake."}}}});
    const std::string out = StartDir() + "/second.mmf";
    Start();
    ASSERT_EQ(CategoryEntries(), (std::vector<std::string>{"Cakes", "Cakes"}));
    script.ExpectDialog("EXPORTRCP_D", [](TDialog& d) {
        d.GetListBox(IDC_EXPORT_LIST)->SetSel(1, true);
        Ok(d);
    });
    script.ExpectFileDialog(FileChoiceMode::SaveFile, std::vector<std::string>{out});
    script.ExpectMessage("1 recipe of 1 category written to " + out + ".", "Information", MB_ICONINFORMATION);
    Command(CM_EXPORT_RECIPES);
    const std::string written = ReadBytes(out);
    EXPECT_NE(written.find("Plum Cake"), std::string::npos);
    EXPECT_EQ(written.find("Apple Cake"), std::string::npos);
}

TEST_F(ImportExportTest, AccentedFileNamesAreShownInTheWindowsCodePage) {
    // The literals are split because a hex escape takes in all hex digits that follow: "\xBCche"
    // would read the c as part of the escape, and "\x9Fe" the e.
    WriteBytes(In("K\xC3\xBC" "che/Gr\xC3\xBC\xC3\x9F" "e.mmf"), kPlumCake);
    Start();
    std::vector<std::string> rows;
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("K\xC3\xBC" "che")});
    ExpectFound([&](TDialog& d) {
        rows = Entries(*d.GetListBox(IDC_IMPORT_FILES));
        TestScript::Click(d, IDCANCEL);
    });
    Command(CM_IMPORT_RECIPES);
    // The file name is UTF-8 on disk, C3 BC and C3 9F, and must appear as the single windows-1252
    // bytes FC and DF. The chosen folder itself is not part of the name shown.
    EXPECT_EQ(rows, (std::vector<std::string>{"Gr\xFC\xDF" "e.mmf\tMeal-Master\twindows-1252\t1 recipe"}));
    EXPECT_TRUE(CategoryEntries().empty()) << "Cancel imports nothing";
}

// The current category's list, changed since it was read, goes to its file before the import or the
// export reads that file; when it cannot, nothing is done.
TEST_F(ImportExportTest, NothingHappensWhenTheCurrentListCannotBeWrittenFirst) {
    for (const int command : {CM_IMPORT_RECIPES, CM_EXPORT_RECIPES}) {
        SCOPED_TRACE(command == CM_IMPORT_RECIPES ? "import" : "export");
        fs::remove_all(DataDir());
        fs::create_directories(DataDir());
        Seed({{"Cakes", {{"Apple Cake", "1 apple", "Bake."}}}});
        WriteBytes(In("a.mmf"), kPlumCake);
        const std::string out = StartDir() + "/out.mmf";
        Start();
        script.ExpectDialog("EDITRECIPE_D", [](TDialog& d) {
            TestScript::Type(d, IDC_RECIPE_TITLE, "Banana Cake");
            TestScript::Type(d, IDC_RECIPE_INGREDIENTS, "3 bananas");
            TestScript::Type(d, IDC_RECIPE_DIRECTIONS, "Bake.");
            TestScript::Click(d, IDOK);
        });
        Command(CM_ADD_RECIPE);
        // Makes sure there really is an unwritten change. Without one there would be nothing to
        // write first, and the failure set below would strike somewhere else.
        ASSERT_EQ(Store().RecipesChanged, 1);
        const auto before = FilesOf(DataDir());
        if (command == CM_IMPORT_RECIPES) {
            script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{In("a.mmf")});
            ExpectFound([](TDialog& d) {
                // Fails every operation from the first one on, beginning as OK is pressed, so
                // writing the current list is the first thing to go wrong. No report is scripted,
                // because the command must end with the message.
                SetFaultPlan({FaultMode::FailFromThenOn, 1});
                Ok(d);
            });
            script.ExpectMessage("Unable to write the Recipe Index File. Nothing has been imported.", "Error",
                                 MB_ICONSTOP);
        } else {
            script.ExpectDialog("EXPORTRCP_D", [](TDialog& d) {
                TestScript::Click(d, IDC_EXPORT_SELECT_ALL);
                Ok(d);
            });
            script.ExpectFileDialog(FileChoiceMode::SaveFile, [&](const FileChoice&) {
                // For the export the failures start in the file chooser, the last step before the
                // program touches the store.
                SetFaultPlan({FaultMode::FailFromThenOn, 1});
                return std::vector<std::string>{out};
            });
            script.ExpectMessage("Unable to write the Recipe Index File. Nothing has been exported.", "Error",
                                 MB_ICONSTOP);
        }
        Command(command);
        // Cleared before the checks and before Exit, so that closing the window can write the
        // pending list normally.
        ClearFaultPlan();
        EXPECT_FALSE(fs::exists(out));
        EXPECT_EQ(FilesOf(DataDir()), before);
        // The added recipe must still be in the window: a failed write may not cost the user the
        // change in memory.
        EXPECT_EQ(RecipeEntries(), (std::vector<std::string>{"Apple Cake", "Banana Cake"}));
        Exit();
    }
}

}  // namespace
