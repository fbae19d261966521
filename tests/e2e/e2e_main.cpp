// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <iostream>

#include "tests/e2e/child_process.h"

// Without the virtual screen or the input tool the test cannot run: it reports itself skipped.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (FindInPath(tool).empty()) {
                std::cout << "Skipped: the end-to-end test needs " << tool
                          << " (Debian packages xvfb and xdotool; scripts/install-deps.sh installs them)\n";
                return ZESTORY_E2E_SKIP_CODE;
            }
        }
    }
    return RUN_ALL_TESTS();
}
