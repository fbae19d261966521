// SPDX-License-Identifier: MIT
// Save Category into a folder that is not there yet, and Load Category from a folder typed either way.
#include <fstream>
#include <functional>

#include "platform/listbox.h"
#include "tests/transfer/transfer_fixture.h"

namespace {

constexpr const char* kQuestionEnd = " does not exist. Do you wish to create it?";

std::string Question(const std::string& typed) { return "Directory " + typed + kQuestionEnd; }

const std::vector<SeedCategory> kSix = {{"Breads", {{"Rye", "rye\r\n", "Bake."}}},
                                        {"Cakes", {{"Sponge", "eggs\r\n", "Whisk."}}},
                                        {"Fish", {{"Trout", "trout\r\n", "Grill."}}},
                                        {"Pies", {{"Apple pie", "apples\r\n", "Bake."}}},
                                        {"Salads", {{"Slaw", "cabbage\r\n", "Toss."}}},
                                        {"Soups", {{"Broth", "bones\r\n", "Simmer."}}}};

class MissingFolderTest : public TransferTest {
protected:
    // The Save Category dialog: types the path, chooses the categories, presses OK; `then` runs on
    // the dialog afterwards (its question answered in between).
    void ExpectSave(const std::string& typed, const std::vector<int>& positions,
                    std::function<void(TDialog&)> then = {}) {
        script.ExpectDialog("SAVECAT_D", [=](TDialog& d) {
            TestScript::Type(d, IDC_SAVECAT_DESTINATION, typed.c_str());
            for (int p : positions) d.GetListBox(IDC_SAVECAT_LIST)->SetSel(p, true);
            TestScript::Click(d, IDOK);
            if (then) then(d);
        });
    }
};

// Yes makes the folder with the folders above it (an accented name among them) and saves there.
TEST_F(MissingFolderTest, YesCreatesTheFolderWithItsParentsAndSaves) {
    Seed(kSix);
    Start();
    const std::string typed = StartDir() + "/Sp\xE9" "cial/neu/export";  // Windows-1252, as typed
    const std::string host = StartDir() + "/Sp\xC3\xA9" "cial/neu/export";
    ExpectSave(typed, {0, 5});
    script.ExpectMessage(Question(typed), "Warning", MB_ICONQUESTION, IDYES)
        .ExpectMessage("Categories have been Saved", "Information", MB_ICONINFORMATION);
    Command(CM_SAVE_CATEGORY);
    ASSERT_GE(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].Buttons(), static_cast<unsigned>(MB_YESNO));
    EXPECT_EQ(script.Messages()[0].Detail, host);
    EXPECT_EQ(FilesIn(host), (std::vector<std::string>{"Breads.idx", "Breads.rcp", "Soups.idx", "Soups.rcp", "catgeory.idx"}));
    EXPECT_EQ(ReadFile(host + "/catgeory.idx"),
              CategoryIndexBytes({{"Breads", "Breads.idx", "Breads.rcp", 1}, {"Soups", "Soups.idx", "Soups.rcp", 1}}));
}

// No changes nothing: the dialog stays open with the categories still chosen and the path still
// typed, the focus in the path; a path typed right then saves them.
TEST_F(MissingFolderTest, NoKeepsTheDialogWithItsSelectionAndMakesNothing) {
    Seed(kSix);
    Start();
    const std::string missing = StartDir() + "/not-yet";
    ExpectSave(missing, {1, 3}, [&](TDialog& d) {
        EXPECT_TRUE(d.IsRunning());
        EXPECT_EQ(d.GetListBox(IDC_SAVECAT_LIST)->GetSelIndexes(), (std::vector<int>{1, 3}));
        char text[kNameFieldSize] = {};
        d.GetItemText(IDC_SAVECAT_DESTINATION, text, sizeof text);
        EXPECT_EQ(text, missing);
        EXPECT_TRUE(d.GetEdit(IDC_SAVECAT_DESTINATION)->HasFocus());
        EXPECT_FALSE(FileExists(missing));
        TestScript::Type(d, IDC_SAVECAT_DESTINATION, ExportDir().c_str());
        TestScript::Click(d, IDOK);
    });
    script.ExpectMessage(Question(missing), "Warning", MB_ICONQUESTION, IDNO)
        .ExpectMessage("Categories have been Saved", "Information", MB_ICONINFORMATION);
    Command(CM_SAVE_CATEGORY);
    EXPECT_FALSE(FileExists(missing));
    EXPECT_EQ(ReadFile(ExportPath("catgeory.idx")),
              CategoryIndexBytes({{"Cakes", "Cakes.idx", "Cakes.rcp", 1}, {"Pies", "Pies.idx", "Pies.rcp", 1}}));
    EXPECT_EQ(CategoryEntries(), CategoryNames());
}

// What the question says, and when there is none: a folder that exists (typed with a trailing blank
// it is another folder, and the question says so), no medium for "A:\", a path through a plain file,
// a folder that cannot be made.
TEST_F(MissingFolderTest, TheQuestionComesOnlyForAFolderThatCanBeMade) {
    Seed({{"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    SetRemovableMediaDirForTesting(QString::fromStdString(StartDir() + "/no media"));
    const std::string blocker = StartDir() + "/blocker";
    std::ofstream(blocker) << "not a directory";

    ExpectSave(ExportDir() + " ", {0}, [](TDialog& d) { TestScript::Click(d, IDCANCEL); });
    script.ExpectMessage(Question(ExportDir() + " "), "Warning", MB_ICONQUESTION, IDNO);
    Command(CM_SAVE_CATEGORY);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].Detail, ExportDir() + " \nThe name ends with a blank.");

    ExpectSave("A:\\export", {0});
    script.ExpectMessage("Unable to Create Category Index", "Error", MB_ICONSTOP);
    Command(CM_SAVE_CATEGORY);

    ExpectSave(blocker + "/export", {0});
    script.ExpectMessage("Unable to Create Category Index", "Error", MB_ICONSTOP);
    Command(CM_SAVE_CATEGORY);

    // /proc takes no folders of ours, even from the superuser.
    ExpectSave("/proc/zestory-no-such/export", {0}, [](TDialog& d) {
        EXPECT_TRUE(d.IsRunning());
        TestScript::Click(d, IDCANCEL);
    });
    script.ExpectMessage(Question("/proc/zestory-no-such/export"), "Warning", MB_ICONQUESTION, IDYES)
        .ExpectMessage("Unable to create the Directory", "Error", MB_ICONSTOP);
    Command(CM_SAVE_CATEGORY);
    EXPECT_NE(script.Messages().back().Detail.find("/proc/zestory-no-such/export: "), std::string::npos);
    EXPECT_EQ(FilesIn(ExportDir()), std::vector<std::string>{});
}

// A folder holding six saved categories, typed without its closing separator, lists all six; so does
// every spelling the exported index may carry on disk.
TEST_F(MissingFolderTest, LoadFindsTheExportUnderEitherNameInAnyCase) {
    Seed(kSix);
    Start();
    SaveCategories(ExportDir() + "/", {0, 1, 2, 3, 4, 5});
    ASSERT_TRUE(FileExists(ExportPath("category.idx")));
    const Bytes index = ReadFile(ExportPath("category.idx"));
    std::filesystem::remove(ExportPath("category.idx"));
    const std::vector<std::string> six = {"Breads", "Cakes", "Fish", "Pies", "Salads", "Soups"};
    struct Case {
        const char* onDisk;
        const char* typedEnd;  // appended to the folder as typed
    };
    for (const Case& c : {Case{"category.idx", ""}, Case{"CATEGORY.IDX", ""}, Case{"Catgeory.Idx", "/"},
                          Case{"CATGEORY.IDX", "\\"}, Case{"catgeory.idx", ""}}) {
        SCOPED_TRACE(c.onDisk);
        WriteBytes(ExportPath(c.onDisk), index);
        std::vector<std::string> listed;
        ExpectLoadCategorySource(ExportDir() + c.typedEnd);
        ExpectLoadCategoryList({}, false, &listed);
        Command(CM_LOAD_CATEGORY);
        EXPECT_EQ(listed, six);
        std::filesystem::remove(ExportPath(c.onDisk));
    }
}

// Where both names are there, the typed form's own is read.
TEST_F(MissingFolderTest, LoadReadsTheTypedFormsOwnIndexWhenBothAreThere) {
    Seed(kSix);
    Start();
    SaveCategories(ExportDir() + "/", {0});
    SaveCategories(ExportDir(), {5});
    for (const auto& [typed, name] : {std::pair<std::string, const char*>{ExportDir(), "Soups"},
                                      std::pair<std::string, const char*>{ExportDir() + "/", "Breads"}}) {
        std::vector<std::string> listed;
        ExpectLoadCategorySource(typed);
        ExpectLoadCategoryList({}, false, &listed);
        Command(CM_LOAD_CATEGORY);
        EXPECT_EQ(listed, std::vector<std::string>{name}) << typed;
    }
}

// Neither name there: the message says which names were looked for where, or that the folder is not there.
TEST_F(MissingFolderTest, NoExportNamesBothNamesOrTheMissingFolder) {
    Seed(kSix);
    Start();
    for (const auto& [typed, detail] :
         {std::pair<std::string, std::string>{ExportDir(), "Neither catgeory.idx nor category.idx is in " + ExportDir() + "."},
          std::pair<std::string, std::string>{ExportDir() + "/", "Neither catgeory.idx nor category.idx is in " + ExportDir() + "."},
          std::pair<std::string, std::string>{StartDir() + "/gone/", StartDir() + "/gone: No such file or directory"}}) {
        ExpectLoadCategorySource(typed);
        script.ExpectMessage("Specified Directory does not contain any categories to load", "Error", MB_ICONSTOP);
        Command(CM_LOAD_CATEGORY);
        EXPECT_EQ(script.Messages().back().Detail, detail) << typed;
    }
}

}  // namespace
