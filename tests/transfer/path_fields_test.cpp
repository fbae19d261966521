// SPDX-License-Identifier: MIT
// Every field where a path is typed, in the program's own dialogs: F4 opens the desktop's file dialog
// for what the field names, and the completer's list leaves Enter to the dialog unless an entry was
// chosen in it.
#include <QAbstractItemView>
#include <fstream>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

#include "platform/edit.h"
#include "tests/transfer/transfer_fixture.h"

namespace {

constexpr int kWaitMs = 10000;

struct FieldCase {
    const char* name;
    int command;
    const char* dialog;
    int field;
    FileChoiceMode mode;
    const char* caption;
};

class PathFieldsTest : public TransferTest {};

// Presses F4 in the field, answers the file dialog with `chosen`, and returns what the field then
// holds; the dialog is cancelled.
std::string BrowseIn(TDialog& d, int id) {
    TEdit* field = d.GetEdit(id);
    field->SetFocus();
    QTest::keyClick(field->GetWidget(), Qt::Key_F4);
    char text[kNameFieldSize] = {};
    field->GetText(text, sizeof text);
    TestScript::Click(d, IDCANCEL);
    return text;
}

TEST_F(PathFieldsTest, F4AsksForWhatTheFieldNamesAndFillsIt) {
    Seed({{"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    const std::string folder = ExportDir();
    const std::string file = ExportPath("pancakes.txt");
    const std::vector<FieldCase> cases = {
        {"SaveCategory", CM_SAVE_CATEGORY, "SAVECAT_D", IDC_SAVECAT_DESTINATION, FileChoiceMode::OpenFolder, "Save Category To"},
        {"LoadCategory", CM_LOAD_CATEGORY, "LOADCATSRC_D", IDC_LOADCAT_SOURCE, FileChoiceMode::OpenFolder, "Load Category From"},
        {"SaveRecipe", CM_SAVE_RECIPE, "LOADSAVERCP_D", IDC_PATH_FIELD, FileChoiceMode::OpenFolder, "Save Recipe To"},
        {"LoadRecipe", CM_LOAD_RECIPE, "LOADSAVERCP_D", IDC_PATH_FIELD, FileChoiceMode::OpenFolder, "Load Recipe From"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string filled;
        FileChoice asked;
        script.ExpectDialog(c.dialog, [&](TDialog& d) { filled = BrowseIn(d, c.field); });
        script.ExpectFileDialog(c.mode, [&](const FileChoice& choice) {
            asked = choice;
            return std::vector<std::string>{folder};
        });
        Command(c.command);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(filled, folder);
        EXPECT_EQ(asked.Caption, c.caption);
    }
    // The recipe editor's "Load Recipe From Text File" asks for one file to read.
    std::ofstream(file) << "Pancakes\r\n\r\n2 eggs\r\n\r\nMix.";
    std::string filled;
    FileChoice asked;
    std::string title;
    script.ExpectDialog("EDITRECIPE_D", [&](TDialog& d) {
        TestScript::Click(d, IDC_LOAD_FROM_TEXT_FILE);
        char text[kNameFieldSize] = {};
        d.GetItemText(IDC_RECIPE_TITLE, text, sizeof text);
        title = text;
        TestScript::Click(d, IDCANCEL);
    });
    script.ExpectDialog("LOADSAVERCP_D", [&](TDialog& d) {
        TEdit* field = d.GetEdit(IDC_PATH_FIELD);
        field->SetFocus();
        QTest::keyClick(field->GetWidget(), Qt::Key_F4);
        char text[kNameFieldSize] = {};
        field->GetText(text, sizeof text);
        filled = text;
        TestScript::Click(d, IDOK);
    });
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, [&](const FileChoice& choice) {
        asked = choice;
        return std::vector<std::string>{file};
    });
    Command(IDC_ADD_RECIPE);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(filled, file);
    EXPECT_EQ(asked.Caption, "Load Recipe From Text File");
    EXPECT_FALSE(asked.Several);
    EXPECT_EQ(title, "Pancakes");
}

// In Load Category: with the list open and nothing chosen in it, Enter is the dialog's OK; an entry
// chosen with Down is taken by the first Enter, and the second is OK.
TEST_F(PathFieldsTest, EnterIsTheDialogsUnlessAnEntryWasChosen) {
    Seed({{"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    std::filesystem::create_directories(ExportPath("subway"));
    SaveCategories(ExportPath("subway/"), {0});
    std::filesystem::create_directories(ExportPath("winter"));

    auto typeAndWait = [](TDialog& d, const std::string& typed) {
        TEdit* field = d.GetEdit(IDC_LOADCAT_SOURCE);
        field->SetFocus();
        TestScript::Type(d, IDC_LOADCAT_SOURCE, typed.c_str());
        QCompleter* completer = field->GetWidget()->findChild<QCompleter*>();
        return QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, kWaitMs);
    };
    std::vector<std::string> listed;
    script.ExpectDialog("LOADCATSRC_D", [&](TDialog& d) {
        ASSERT_TRUE(typeAndWait(d, ExportPath("su")));
        QWidget* field = d.GetEdit(IDC_LOADCAT_SOURCE)->GetWidget();
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(d.IsRunning());
        char text[kNameFieldSize] = {};
        d.GetItemText(IDC_LOADCAT_SOURCE, text, sizeof text);
        EXPECT_EQ(std::string(text), ExportPath("subway"));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(d.IsRunning());
    });
    ExpectLoadCategoryList({}, false, &listed);
    Command(CM_LOAD_CATEGORY);
    EXPECT_EQ(listed, std::vector<std::string>{"Soups"});

    script.ExpectDialog("LOADCATSRC_D", [&](TDialog& d) {
        ASSERT_TRUE(typeAndWait(d, ExportPath("subway")));
        QTest::keyClick(d.GetEdit(IDC_LOADCAT_SOURCE)->GetWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.IsRunning());
    });
    ExpectLoadCategoryList({}, false, &listed);
    Command(CM_LOAD_CATEGORY);
    EXPECT_EQ(script.Pending(), 0u);
}

// A directory chosen with F4 whose path is longer than the 119 characters a transfer takes is
// refused, not put in the field to be cut to the name of another directory.
TEST_F(PathFieldsTest, F4RefusesADirectoryLongerThanATransferTakes) {
    const std::string folder = StartDir() + "/" + std::string(119 - StartDir().size(), 'd');
    ASSERT_EQ(folder.size(), 120u);
    std::filesystem::create_directory(folder);
    Seed({{"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    std::string filled;
    script.ExpectDialog("SAVECAT_D", [&](TDialog& d) { filled = BrowseIn(d, IDC_SAVECAT_DESTINATION); });
    script.ExpectFileDialog(FileChoiceMode::OpenFolder,
                            [&](const FileChoice&) { return std::vector<std::string>{folder}; });
    script.ExpectMessage("Unable to use the chosen directory", "Error", MB_ICONSTOP);
    Command(CM_SAVE_CATEGORY);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(filled, "A:\\");
}

}  // namespace
