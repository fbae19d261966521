// SPDX-License-Identifier: MIT
#pragma once
// The Print Recipe dialog: to the printer, or appended to a text file whose name the user types.
#include <cstdint>

#include "platform/dialog.h"

inline constexpr std::uint16_t kPrintToPrinter = 1;
inline constexpr std::uint16_t kPrintToTextFile = 2;
inline constexpr int kPrintFileNameLimit = 100;  // characters the file name field takes

class DLG_PRINTRCP : public TDialog {
public:
    // printFileName: the caller's 120-byte buffer, filled with the typed name when printing to a file.
    DLG_PRINTRCP(TWindow* parent, const char* resourceName, std::uint16_t& printTarget, char* printFileName);
    void SetupWindow() override;
    bool CanClose() override;

private:
    std::uint16_t& PrintTarget;
    char* PrintFileName;
};
