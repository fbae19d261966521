// SPDX-License-Identifier: MIT
// The main window's buttons as the user sees them: ordinary push buttons (none is the default
// one), and a button that cannot be used shows its caption greyed.
#include <QImage>
#include <QPushButton>

#include "platform/button.h"
#include "tests/support/main_window_fixture.h"

namespace {

constexpr int kButtons[] = {IDC_EXIT,        IDC_ADD_CATEGORY, IDC_DELETE_CATEGORY, IDC_EDIT_CATEGORY,
                            IDC_VIEW_RECIPE, IDC_ADD_RECIPE,   IDC_DELETE_RECIPE,   IDC_EDIT_RECIPE,
                            IDC_COPY_RECIPE, IDC_PRINT_RECIPE};

// The darkest grey level among the caption's pixels (the middle of the button, clear of its frame).
int DarkestInk(QWidget* button) {
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int darkest = 255;
    for (int y = 5; y < image.height() - 5; ++y)
        for (int x = 8; x < image.width() - 8; ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

class MainWindowButtonsTest : public MainWindowTest {};

TEST_F(MainWindowButtonsTest, NoneIsTheDefaultButton) {
    Seed({{"Soups", {{"Leek soup", "2 leeks\r\n", "Simmer."}}}});
    Start();
    for (int id : kButtons) {
        SCOPED_TRACE(id);
        auto* button = dynamic_cast<TButton*>(Win().ChildWithId(id));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsDefault());
        auto* push = qobject_cast<QPushButton*>(button->GetWidget());
        ASSERT_NE(push, nullptr);
        EXPECT_FALSE(push->isDefault());
    }
}

// With no categories only Exit and Add Category can be used: the others' captions are grey, theirs black.
TEST_F(MainWindowButtonsTest, ButtonsThatCannotBeUsedShowGreyCaptions) {
    Start();
    for (int id : kButtons) {
        SCOPED_TRACE(id);
        QWidget* button = Win().ChildWithId(id)->GetWidget();
        const bool usable = id == IDC_EXIT || id == IDC_ADD_CATEGORY;
        ASSERT_EQ(button->isEnabled(), usable);
        const int ink = DarkestInk(button);
        if (usable)
            EXPECT_LT(ink, 64) << "the caption of a usable button is not black";
        else
            EXPECT_GT(ink, 96) << "the caption of a button that cannot be used is not grey";
    }
}

}  // namespace
