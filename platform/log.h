// SPDX-License-Identifier: MIT
#pragma once
// Diagnostics on standard error through QLoggingCategory, one category per part of the program.
// Quiet by default (only warnings get through); QT_LOGGING_RULES="zestory.*.debug=true" shows all,
// "zestory.transfer.debug=true" one part.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)       // "zestory.app": start-up and shutdown
Q_DECLARE_LOGGING_CATEGORY(lcStore)     // "zestory.store": reading and writing the store's files
Q_DECLARE_LOGGING_CATEGORY(lcEditing)   // "zestory.editing": the recipe editor and its text files
Q_DECLARE_LOGGING_CATEGORY(lcTransfer)  // "zestory.transfer": export and import
Q_DECLARE_LOGGING_CATEGORY(lcPrint)     // "zestory.print": the printout
