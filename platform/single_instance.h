// SPDX-License-Identifier: MIT
#pragma once
// One running copy per user. The first copy holds a lock file and listens on a per-user local
// socket (owner-only permissions); a later copy tells it to come to the top and ends.
//
//   SingleInstanceServer server(PerUserInstanceName("TZestoryWin"));
//   if (!server.Start([&] { RaiseMainWindow(); })) {
//       SignalRunningInstance(PerUserInstanceName("TZestoryWin"));
//       return 0;
//   }
//
// A socket left behind by a crashed copy does not block a new start, and two copies started at
// the same moment cannot both run: only the holder of the lock listens.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

// base plus the user's id, usable as a local server name and lock file name.
QString PerUserInstanceName(const QString& base);

// Tells the running copy to come to the top; true when it confirmed. Waits at most timeoutMs for
// a copy that is still starting up. `where`, when given, receives the location the running copy
// told (its display), empty when it told none; `opened` what it has open, as it told it (bytes, as
// a file name is; empty when it told nothing, as copies of earlier versions do).
bool SignalRunningInstance(const QString& name, int timeoutMs = 3000, QString* where = nullptr,
                           QByteArray* opened = nullptr);

// Where this copy shows its windows, as a person would name it: the X display or the Wayland socket.
QString DisplayLocation();

class SingleInstanceServer {
public:
    explicit SingleInstanceServer(const QString& name);
    ~SingleInstanceServer();
    SingleInstanceServer(const SingleInstanceServer&) = delete;
    SingleInstanceServer& operator=(const SingleInstanceServer&) = delete;

    // Becomes the running copy: false when another copy holds the lock (or the socket cannot be
    // made). onRaise runs on the event loop each time another copy signals; `where` is told to it,
    // and what `opened` returns at that moment (any bytes).
    bool Start(std::function<void()> onRaise, const QString& where = DisplayLocation(),
               std::function<QByteArray()> opened = {});
    bool IsRunning() const;

private:
    struct State;
    std::unique_ptr<State> D;
};
