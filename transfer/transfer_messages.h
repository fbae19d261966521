// SPDX-License-Identifier: MIT
#pragma once
// The two kinds of message box the transfer commands show. An error about a file says below the
// program's own message which file it was and what the system said, or that no removable medium was
// found when the path stands for one that is not there.
#include <cerrno>
#include <string>

#include "platform/message_box.h"

inline void ShowTransferError(TWindow* owner, const char* text) {
    MessageBox(owner, text, "Error", MB_OK | MB_ICONSTOP);
}

inline void ShowTransferInfo(TWindow* owner, const char* text) {
    MessageBox(owner, text, "Information", MB_OK | MB_ICONINFORMATION);
}

// The line below a transfer error: the host path and the system's reason for `error`.
std::string TransferErrorDetail(const std::string& hostPath, int error);

void ShowTransferError(TWindow* owner, const char* text, const std::string& hostPath, int error);
// The same with a detail of the caller's own.
inline void ShowTransferError(TWindow* owner, const char* text, const std::string& detail) {
    MessageBox(owner, text, detail, "Error", MB_OK | MB_ICONSTOP);
}
