// SPDX-License-Identifier: MIT
// Widget tests need one QApplication; the script installed here makes any dialog or message box a
// test did not script fail that test instead of waiting for input.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/test_script.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs without the test environment; widgets need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int status = 0;
    {
        TestScript nothingUnscripted;
        status = RUN_ALL_TESTS();
    }
    return status;
}
