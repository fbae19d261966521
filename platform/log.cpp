// SPDX-License-Identifier: MIT
#include "platform/log.h"

// Defines the logging categories that log.h declares; below warning level each stays silent until
// logging rules enable it.
Q_LOGGING_CATEGORY(lcApp, "zestory.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStore, "zestory.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcEditing, "zestory.editing", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTransfer, "zestory.transfer", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPrint, "zestory.print", QtWarningMsg)
