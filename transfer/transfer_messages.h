// SPDX-License-Identifier: MIT
#pragma once
// The two kinds of message box the transfer commands show.
#include "platform/message_box.h"

inline void ShowTransferError(TWindow* owner, const char* text) {
    MessageBox(owner, text, "Error", MB_OK | MB_ICONSTOP);
}

inline void ShowTransferInfo(TWindow* owner, const char* text) {
    MessageBox(owner, text, "Information", MB_OK | MB_ICONINFORMATION);
}
