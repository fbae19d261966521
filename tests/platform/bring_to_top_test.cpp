// SPDX-License-Identifier: MIT
// What a second copy's request does to the running copy's window: back from the task bar, shown, on top.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/framework.h"

namespace {

TEST(BringWindowToTopTest, AMinimizedOrHiddenWindowComesBackNormal) {
    TFrameWindow main(nullptr, "Zest");
    main.Attr.Style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    main.Attr.W = 300;
    main.Attr.H = 200;
    ASSERT_TRUE(main.Create());
    main.GetWidget()->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(main.GetWidget()->isMinimized());
    main.BringWindowToTop();
    EXPECT_FALSE(main.GetWidget()->isMinimized());
    EXPECT_TRUE(main.GetWidget()->isVisible());
    main.Show(false);
    main.BringWindowToTop();
    EXPECT_TRUE(main.GetWidget()->isVisible());
    // A window already gone is left alone.
    main.Destroy();
    main.BringWindowToTop();
    EXPECT_FALSE(main.IsWindow());
}

}  // namespace
