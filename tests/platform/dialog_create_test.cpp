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
