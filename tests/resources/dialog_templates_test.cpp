// SPDX-License-Identifier: MIT
// Every dialog of the program against its design: the template's numbers (caption, style, place and
// size of the dialog, and each control in tab order with its id, kind, text, place, size and style),
// and the real dialog built from it (controls at their pixel rectangles, focus chain and Tab in that
// order).
#include <cctype>
#include <filesystem>
#include <set>

#include "platform/test_script.h"
#include "tests/resources/dialog_designs.h"

namespace {

using namespace dialog_designs;

class DialogDesignTest : public ::testing::TestWithParam<DesignedDialog> {};

TEST_P(DialogDesignTest, TemplateHoldsTheDesignedNumbers) {
    const DesignedDialog& design = GetParam();
    const DialogTemplate* t = FindDialogTemplate(design.Name);
    ASSERT_NE(t, nullptr) << design.Name << " is not registered";
    EXPECT_STREQ(t->Name, design.Name);
    EXPECT_EQ(TextOf(t->Caption), design.Caption);
    EXPECT_EQ(t->X, design.X);
    EXPECT_EQ(t->Y, design.Y);
    EXPECT_EQ(t->Cx, design.Cx);
    EXPECT_EQ(t->Cy, design.Cy);
    EXPECT_EQ(t->Style, design.Style) << std::hex << t->Style;
    EXPECT_EQ(TextOf(t->FontFace), "MS Sans Serif");
    EXPECT_EQ(t->FontPoints, 8);

    ASSERT_EQ(t->Controls.size(), design.Controls.size()) << design.Name;
    for (std::size_t i = 0; i < design.Controls.size(); ++i) {
        const DesignedControl& want = design.Controls[i];
        const ControlTemplate& got = t->Controls[i];
        const std::string where = Where(design, i);
        EXPECT_EQ(got.Id, want.Id) << where;
        EXPECT_EQ(KindName(got.Kind), std::string(KindName(want.Kind))) << where;
        if (want.Text == kAnyText)
            EXPECT_FALSE(TextOf(got.Text).empty()) << where;
        else
            EXPECT_EQ(TextOf(got.Text), TextOf(want.Text)) << where;
        EXPECT_EQ(got.X, want.X) << where << " x";
        EXPECT_EQ(got.Y, want.Y) << where << " y";
        EXPECT_EQ(got.Cx, want.Cx) << where << " cx";
        EXPECT_EQ(got.Cy, want.Cy) << where << " cy";
        EXPECT_EQ(got.Style, want.Style) << where << " style 0x" << std::hex << got.Style << " instead of 0x"
                                         << want.Style;
    }
}

TEST_P(DialogDesignTest, RealDialogPlacesControlsInTabOrder) {
    const DesignedDialog& design = GetParam();
    TestScript script;
    TWindow owner(nullptr);
    bool ran = false;
    script.ExpectDialog(design.Name, [&](TDialog& d) {
        ran = true;
        CheckPlaces(d, design, true);
        CheckFocusChain(d, design);
        CheckTabKey(d, design, "");
        // Checking a button of a radio group, as a set-up or a click does, takes no tab stop away.
        for (const DesignedControl& c : design.Controls) {
            if (c.Kind != K::BorRadio) continue;
            d.GetRadioButton(c.Id)->Check();
            CheckTabKey(d, design, (std::string(" with ") + std::to_string(c.Id) + " checked").c_str());
        }
        d.CloseWindow(IDCANCEL);
    });
    TDialog dialog(&owner, design.Name);
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_TRUE(ran) << design.Name;
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogDesignTest, ::testing::ValuesIn(Designs()),
                         [](const ::testing::TestParamInfo<DesignedDialog>& info) { return std::string(info.param.Name); });

// Every template file of the program has its design above, so that a new dialog cannot go untested.
TEST(DialogDesignTable, CoversEveryTemplateFile) {
    std::set<std::string> designed;
    for (const DesignedDialog& d : Designs()) designed.insert(d.Name);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZESTORY_SOURCE_DIR) / "resources")) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = "_d.cpp";
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        std::string resource = name.substr(0, name.size() - std::string(".cpp").size());
        std::transform(resource.begin(), resource.end(), resource.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        files.insert(resource);
        EXPECT_NE(FindDialogTemplate(resource), nullptr) << resource;
    }
    EXPECT_EQ(files, designed);
}

}  // namespace
