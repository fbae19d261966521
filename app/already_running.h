// SPDX-License-Identifier: MIT
#pragma once
// What a second copy of the program says on standard error before it ends: that the running copy has
// been brought to the front, and which collection it has open, so that a start in another directory
// does not seem to have opened that directory's collection.
#include <QByteArray>
#include <QString>
#include <string>

struct RunningCopy {
    bool Answered = false;     // the running copy confirmed the request
    bool SameDisplay = false;  // and shows its windows where this copy would have
    QString Where;             // its display, as it told it
    QByteArray Opened;         // its data directory, as it told it (empty: an earlier version told none)
};

// The lines for standard error (UTF-8, ending in a line break). `here` is the data directory this copy
// would have opened.
std::string AlreadyRunningNotice(const RunningCopy& running, const std::string& here);

// The first sentence alone, for the message box that a copy on another display also shows.
std::string AlreadyRunningElsewhere(const RunningCopy& running);

// A file name from outside for a terminal: its bytes as the system's encoding, with control and
// formatting characters (line breaks, escape sequences, direction overrides) shown as "?".
std::string ShownOnTerminal(const QByteArray& name);
