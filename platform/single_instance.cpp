// SPDX-License-Identifier: MIT
#include "platform/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

constexpr char kRaiseRequest[] = "raise\n";
// "ok", then a space and where the running copy shows its windows.
constexpr char kRaiseAnswer[] = "ok";
constexpr qint64 kMaxRequest = 64;       // a request is one short line; more is not ours
constexpr int kRetryPauseMs = 50;        // while a copy that holds the lock is still starting
constexpr const char* kLockSuffix = ".lock";

}  // namespace

QString PerUserInstanceName(const QString& base) {
    const QString named = base + QLatin1Char('-') + QString::number(static_cast<qulonglong>(getuid()));
    // The user's runtime directory is private to the user; the temporary directory is shared.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir(QDir::tempPath()).filePath(named) : QDir(runtime).filePath(named);
}

QString DisplayLocation() {
    const QString x = qEnvironmentVariable("DISPLAY");
    if (!x.isEmpty()) return QStringLiteral("display ") + x;
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    return wayland.isEmpty() ? QString() : QStringLiteral("display ") + wayland;
}

bool SignalRunningInstance(const QString& name, int timeoutMs, QString* where) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(name);
        const int left = static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed()));
        if (socket.waitForConnected(left)) {
            socket.write(kRaiseRequest);
            socket.flush();
            QByteArray answer;
            while (!answer.contains('\n') && socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed()))))
                answer += socket.read(kMaxRequest);
            if (!answer.endsWith('\n')) return false;
            answer.chop(1);
            if (answer != kRaiseAnswer && !answer.startsWith(QByteArray(kRaiseAnswer) + ' ')) return false;
            if (where != nullptr) *where = QString::fromUtf8(answer.mid(sizeof kRaiseAnswer));
            return true;
        }
        const QLocalSocket::LocalSocketError error = socket.error();
        const bool notYet = error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
        if (!notYet || clock.elapsed() + kRetryPauseMs >= timeoutMs)
            return false;
        QThread::msleep(kRetryPauseMs);
    }
}

struct SingleInstanceServer::State {
    explicit State(const QString& n) : Name(n), Lock(n + QLatin1String(kLockSuffix)) {}
    QString Name;
    QLockFile Lock;
    QLocalServer Server;
    std::function<void()> OnRaise;
    QByteArray Answer;
    bool Running = false;
};

SingleInstanceServer::SingleInstanceServer(const QString& name) : D(std::make_unique<State>(name)) {}

SingleInstanceServer::~SingleInstanceServer() {
    if (D->Running) {
        D->Server.close();
        D->Lock.unlock();
    }
}

bool SingleInstanceServer::IsRunning() const { return D->Running; }

bool SingleInstanceServer::Start(std::function<void()> onRaise, const QString& where) {
    if (D->Running)
        return true;
    // A lock left by a copy that is no longer running counts as stale and is taken over.
    D->Lock.setStaleLockTime(0);
    if (!D->Lock.tryLock(0))
        return false;
    // We hold the lock, so a socket file here was left behind by a crashed copy.
    QLocalServer::removeServer(D->Name);
    D->Server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!D->Server.listen(D->Name)) {
        D->Lock.unlock();
        return false;
    }
    D->OnRaise = std::move(onRaise);
    D->Answer = QByteArray(kRaiseAnswer);
    // One line: a location with a line break in it could not be told apart from the end.
    if (!where.isEmpty()) D->Answer += ' ' + where.toUtf8().replace('\n', ' ');
    D->Answer += '\n';
    State* state = D.get();
    QObject::connect(&D->Server, &QLocalServer::newConnection, &D->Server, [state] {
        while (QLocalSocket* socket = state->Server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto seen = std::make_shared<QByteArray>();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [state, socket, seen] {
                *seen += socket->read(kMaxRequest);
                if (!seen->contains('\n') && seen->size() < kMaxRequest)
                    return;
                const bool raise = *seen == kRaiseRequest;
                if (raise && state->OnRaise)
                    state->OnRaise();
                if (raise)
                    socket->write(state->Answer);
                socket->flush();
                socket->disconnectFromServer();
            });
        }
    });
    D->Running = true;
    return true;
}
