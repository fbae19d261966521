// SPDX-License-Identifier: MIT
// A dialog whose template says "visible" is made without showing it: it appears when it is run,
// modally, never before (a dialog that was only made for its controls stays out of sight).
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/dialog.h"
#include "tests/platform/sample_templates.h"

namespace {

TEST(DialogCreate, ADialogThatIsMadeButNotRunIsNotShown) {
    RegisterSampleTemplates();
    TWindow owner{nullptr};
    TDialog dialog(&owner, "TESTMIXED_D");
    ASSERT_TRUE(dialog.Create());
    ASSERT_NE(dialog.GetWidget(), nullptr);
    EXPECT_FALSE(dialog.GetWidget()->isVisible());
    dialog.Destroy();
}

}  // namespace

namespace {

// A template registered again under the same name (in any case) replaces the earlier one: the
// dialog gets the later caption.
TEST(DialogCreate, ATemplateRegisteredAgainReplacesTheEarlierOne) {
    static const DialogTemplate first = {"TESTTWICE_D", "First", 10, 10, 100, 50, kDialogStyle, kTemplateFontFace,
                                         kTemplateFontPoints, {}};
    static const DialogTemplate second = {"TestTwice_D", "Second", 10, 10, 100, 50, kDialogStyle, kTemplateFontFace,
                                          kTemplateFontPoints, {}};
    RegisterDialogTemplate(first);
    RegisterDialogTemplate(second);
    EXPECT_EQ(FindDialogTemplate("testtwice_d"), &second);
    TWindow owner{nullptr};
    TDialog dialog(&owner, "TESTTWICE_D");
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetWidget()->windowTitle(), QStringLiteral("Second"));
    dialog.Destroy();
}

}  // namespace
