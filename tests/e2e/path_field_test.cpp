// SPDX-License-Identifier: MIT
// Path fields in the real program with real keys: the completer's list, F4 and "Browse..." in the
// context menu open the desktop's file dialog, and what they put in the field is what the command uses.
#include "tests/e2e/program_fixture.h"

namespace {

class PathFieldOnScreen : public ProgramOnScreen {};

TEST_F(PathFieldOnScreen, CompletionF4AndBrowseFillTheFieldTheCommandUses) {
    const StoreImage image = {{"Soups", {{"Leek Soup", "2 leeks", "Simmer."}}}};
    WriteStoreFiles(data_, image);
    std::filesystem::create_directories(root_ + "/Backups/weekly");
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    {
        SCOPED_TRACE("F4 in Save Category: the desktop's dialog chooses the folder");
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "s"}));
        std::string save;
        ASSERT_NO_FATAL_FAILURE(Await("Save Category", save));
        ASSERT_TRUE(desktop_->Keys({"F4"}));
        std::string chooser;
        ASSERT_NO_FATAL_FAILURE(Await("Save Category To", chooser));
        // The desktop's dialog takes a typed folder in its own name field.
        ASSERT_TRUE(desktop_->Type(root_ + "/Backups/weekly"));
        ASSERT_TRUE(desktop_->Keys({"Return"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(chooser, "Save Category To"));
        // OK with no category chosen: the export's index alone. Without a window manager the dialog may
        // take a moment to have the keyboard back after the desktop's dialog: Enter again then.
        ASSERT_TRUE(desktop_->Focus(save));
        ASSERT_TRUE(desktop_->Keys({"Return"}));
        if (desktop_->WaitForWindow("Information", std::chrono::milliseconds(3000)).empty()) {
            ASSERT_TRUE(desktop_->Focus(save));
            ASSERT_TRUE(desktop_->Keys({"Return"}));
        }
        ASSERT_NO_FATAL_FAILURE(Acknowledge("Information"));  // "Categories have been Saved"
        // Chosen without a closing separator: the index carries that form's name.
        std::error_code error;
        EXPECT_EQ(std::filesystem::file_size(root_ + "/Backups/weekly/catgeory.idx", error), 2u);
        // An export made elsewhere, with the closing separator, to load next.
        WriteStoreFiles(root_ + "/Backups/weekly/", image);
    }
    {
        SCOPED_TRACE("typing through the completer's lists; Enter with nothing chosen in one is OK");
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "l"}));
        std::string source;
        ASSERT_NO_FATAL_FAILURE(Await("Load Category Source", source));
        // Lists come and go beside the field as the path is typed; none of them takes a key.
        ASSERT_TRUE(desktop_->Type(root_ + "/Backups/weekly/"));
        ASSERT_TRUE(desktop_->Keys({"Return"}));
        const std::string selection = desktop_->WaitForWindow("Load Category Selection");
        ASSERT_FALSE(selection.empty()) << "visible: " << Visible();
        ASSERT_NO_FATAL_FAILURE(SelectAllAndOk(selection, "LOADCATLIST_D", IDC_LOADCAT_SELECT_ALL));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(selection, "Load Category Selection"));
    }
    {
        SCOPED_TRACE("Browse... in the field's context menu");
        ASSERT_NO_FATAL_FAILURE(OnMainWindow({"alt+f", "c"}));  // "Load Re&cipe"
        std::string source;
        ASSERT_NO_FATAL_FAILURE(Await("Load Recipe Source", source));
        ASSERT_TRUE(desktop_->Keys({"Menu"}));
        ASSERT_TRUE(desktop_->Keys({"b"}));  // "&Browse..."
        std::string chooser;
        ASSERT_NO_FATAL_FAILURE(Await("Load Recipe From", chooser));
        ASSERT_TRUE(desktop_->Keys({"Escape"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(chooser, "Load Recipe From"));
        ASSERT_TRUE(desktop_->Focus(source));
        ASSERT_TRUE(desktop_->Keys({"Escape"}));
        ASSERT_NO_FATAL_FAILURE(AwaitClosed(source, "Load Recipe Source"));
    }
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    const StoreImage after = StoreIn(data_);
    ASSERT_EQ(after.size(), 2u) << "the loaded copy beside the first";
    EXPECT_EQ(after[0], image[0]);
    EXPECT_EQ(after[1], image[0]);
}

}  // namespace
