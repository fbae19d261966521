// SPDX-License-Identifier: MIT
#include "transfer/transfer_messages.h"

#include "platform/host_paths.h"
#include "platform/log.h"
#include "platform/system_reason.h"

// Builds the detail line under a transfer error and shows it with the message, after logging both.
std::string TransferErrorDetail(const std::string& hostPath, int error) {
    const std::string noMedium = NoMediumPath().toStdString();
    // An empty prefix would match every path, so it is ruled out before the comparison.
    if (!noMedium.empty() && hostPath.compare(0, noMedium.size(), noMedium) == 0)
        return "No removable medium was found for A:\\ (nothing is mounted under /media).";
    // Zero means there is no system error to explain, so the path stands alone.
    if (error == 0) return hostPath;
    return SystemReasonLine(hostPath, error);
}

void ShowTransferError(TWindow* owner, const char* text, const std::string& hostPath, int error) {
    const std::string detail = TransferErrorDetail(hostPath, error);
    qCDebug(lcTransfer).noquote() << text << "-" << QString::fromLocal8Bit(detail);
    MessageBox(owner, text, detail, "Error", MB_OK | MB_ICONSTOP);
}
