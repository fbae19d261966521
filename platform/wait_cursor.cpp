// SPDX-License-Identifier: MIT
#include "platform/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

// Pushes the wait shape on Qt's override cursor stack and pops it again, so scopes can nest.
TWaitCursor::TWaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

TWaitCursor::~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }

bool IsWaitCursorShown() {
    // Null when no override is active.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}
