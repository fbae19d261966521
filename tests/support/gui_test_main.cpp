// SPDX-License-Identifier: MIT
// Test main for every layer with windows: one QApplication for the whole run, no screen needed.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    UseWholeDevicePixels();  // as the program does
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
