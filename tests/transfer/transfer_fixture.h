// SPDX-License-Identifier: MIT
#pragma once
// A main window over a seeded store with an export directory beside it, and the steps a user takes
// through the transfer dialogs.
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host_paths.h"
#include "platform/listbox.h"
#include "tests/store/store_bytes.h"
#include "tests/support/main_window_fixture.h"

// Gives the transfer tests a main window with an export directory beside its store, and drives the
// menu commands through scripted dialogs. The methods that begin with Expect only queue what the
// script will do when a dialog opens; the save and load methods queue their dialogs in opening
// order and then issue the command that uses them up. Tests seed the store and start the window
// themselves before they call any of these. The free functions handle raw bytes: one writes a
// file, the other builds the index that a recipe export should contain.
inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TransferTest : public MainWindowTest {
protected:
    // Creates only the empty export directory. Start is left to each test, which seeds its store
    // first.
    void SetUp() override {
        MainWindowTest::SetUp();
        std::filesystem::create_directory(ExportDir());
    }
    // The removable media directory is set through a free function and not kept in the fixture, so
    // it is reset after every test, including those that never changed it.
    void TearDown() override {
        SetRemovableMediaDirForTesting(QString());
        MainWindowTest::TearDown();
    }

    std::string ExportDir() const { return StartDir() + "/export"; }
    std::string ExportPath(const std::string& name) const { return ExportDir() + "/" + name; }

    // Chooses list entries as the user does: every entry through Select All, or the given ones.
    static void Choose(TDialog& d, int listId, int selectAllId, const std::vector<int>* positions) {
        // A null pointer means Select All, while an empty vector selects nothing and leaves the
        // list as the dialog opened it.
        if (!positions) {
            TestScript::Click(d, selectAllId);
            return;
        }
        for (int p : *positions) d.GetListBox(listId)->SetSel(p, true);
    }

    // The dialogs of Save Category: types the path, chooses, presses OK. No positions: Select All.
    void ExpectSaveCategoryDialog(const std::string& typed, std::vector<int> positions, bool all = false) {
        // Captured by value, because the handler runs later, when the command opens the dialog and
        // this method has already returned.
        script.ExpectDialog("SAVECAT_D", [=](TDialog& d) {
            TestScript::Type(d, IDC_SAVECAT_DESTINATION, typed.c_str());
            // The address is that of the copy held by the handler, so it is still valid when the
            // dialog opens. With all set, the positions are ignored.
            Choose(d, IDC_SAVECAT_LIST, IDC_SAVECAT_SELECT_ALL, all ? nullptr : &positions);
            TestScript::Click(d, IDOK);
        });
    }
    // Fits only a save that succeeds, since it queues the closing message itself. A test of a
    // failing save queues ExpectSaveCategoryDialog and its own error message instead.
    void SaveCategories(const std::string& typed, std::vector<int> positions, bool all = false) {
        ExpectSaveCategoryDialog(typed, positions, all);
        script.ExpectMessage("Categories have been Saved", "Information", MB_ICONINFORMATION);
        Command(CM_SAVE_CATEGORY);
    }

    // Kept apart from the list dialog because a load can end with an error message right after the
    // source is entered.
    void ExpectLoadCategorySource(const std::string& typed) {
        script.ExpectDialog("LOADCATSRC_D", [=](TDialog& d) {
            TestScript::Type(d, IDC_LOADCAT_SOURCE, typed.c_str());
            TestScript::Click(d, IDOK);
        });
    }
    // listed: receives the entries the selection list showed.
    void ExpectLoadCategoryList(std::vector<int> positions, bool all = false,
                                std::vector<std::string>* listed = nullptr) {
        script.ExpectDialog("LOADCATLIST_D", [=](TDialog& d) {
            // Only the pointer is captured, so the caller's vector must live until the command has
            // run. The entries are read before anything is chosen.
            if (listed) *listed = Entries(*d.GetListBox(IDC_LOADCAT_LIST));
            Choose(d, IDC_LOADCAT_LIST, IDC_LOADCAT_SELECT_ALL, all ? nullptr : &positions);
            TestScript::Click(d, IDOK);
        });
    }
    // Queues both dialogs in the order they open, but no message, unlike the save.
    void LoadCategories(const std::string& typed, std::vector<int> positions, bool all = false) {
        ExpectLoadCategorySource(typed);
        ExpectLoadCategoryList(positions, all);
        Command(CM_LOAD_CATEGORY);
    }

    // Serves saving and loading alike, since both commands ask for their path with the same
    // dialog.
    void ExpectPathDialog(const std::string& typed) {
        script.ExpectDialog("LOADSAVERCP_D", [=](TDialog& d) {
            TestScript::Type(d, IDC_PATH_FIELD, typed.c_str());
            TestScript::Click(d, IDOK);
        });
    }
    // Saves the recipe at this position of the current category.
    void SaveRecipe(const std::string& typed, int position) {
        Win().RecipeListBox->SetSelIndex(position);
        // The handler is called by hand after the index is set, so that the window has taken up
        // the new selection before the command runs.
        Win().RecipeSelChange();
        ExpectPathDialog(typed);
        script.ExpectMessage("Recipe has been Saved", "Information", MB_ICONINFORMATION);
        Command(CM_SAVE_RECIPE);
    }
    void ExpectLoadRecipeList(std::vector<int> positions, bool all = false,
                              std::vector<std::string>* listed = nullptr, std::string* label = nullptr) {
        script.ExpectDialog("LOADRCPLIST_D", [=](TDialog& d) {
            if (listed) *listed = Entries(*d.GetListBox(IDC_LOADRCP_LIST));
            if (label) {
                char text[256] = {};
                d.GetItemText(IDC_LOADRCP_CATEGORY, text, sizeof text);
                *label = text;
            }
            Choose(d, IDC_LOADRCP_LIST, IDC_LOADRCP_SELECT_ALL, all ? nullptr : &positions);
            TestScript::Click(d, IDOK);
        });
    }
    // Takes positions in the list of the export, not in the current category.
    void LoadRecipes(const std::string& typed, std::vector<int> positions, bool all = false) {
        ExpectPathDialog(typed);
        ExpectLoadRecipeList(positions, all);
        Command(CM_LOAD_RECIPE);
    }

    void SelectCategoryNamed(const std::string& name) {
        // The index found goes straight on to the list box, so the name must be in the category
        // list.
        int at = Win().CategoryListBox->FindString(name.c_str());
        Win().CategoryListBox->SetSelIndex(at);
        Win().CategorySelChange();
    }

    std::vector<std::string> FilesIn(const std::string& dir) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // A directory iterator gives no particular order, so the names are sorted to make them
        // comparable with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// "recipe.idx" of an export: the count, then the records.
inline Bytes RecipeExportIndexBytes(const std::vector<RecordSpec>& records, int count = -1) {
    Bytes b;
    // A negative count stands for the real number of records. Any other value is written as it is,
    // so a test can build a header that disagrees with its records: two records with count 5 give
    // the bytes 05 00 followed by the two records.
    PutLE16(b, static_cast<std::uint16_t>(count < 0 ? records.size() : static_cast<std::size_t>(count)));
    Bytes recs = RecipeIndexBytes(records);
    b.insert(b.end(), recs.begin(), recs.end());
    return b;
}
