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

// The request of earlier versions, answered "ok", then a space and where the running copy shows its
// windows.
constexpr char kRaiseRequest[] = "raise\n";
// This version's: answered "ok", a space, where, a space, what it has open; both percent-encoded, so
// that no name can break the line or the fields.
constexpr char kRaiseAndTellRequest[] = "raise tell\n";
constexpr char kRaiseAnswer[] = "ok";
constexpr qint64 kMaxRequest = 64;       // a request is one short line; more is not ours
constexpr qint64 kMaxAnswer = 64 * 1024; // a path percent-encoded is at most three times its length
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

namespace {

enum class Reply { Answered, NoAnswer, NoCopy };

// Sends one request and reads the one line of the answer (without its line end).
Reply Ask(const QString& name, const char* request, const QElapsedTimer& clock, int timeoutMs, QByteArray& answer) {
    const auto left = [&] { return static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed())); };
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(left())) {
            socket.write(request);
            socket.flush();
            answer.clear();
            while (!answer.contains('\n') && answer.size() < kMaxAnswer && socket.waitForReadyRead(left()))
                answer += socket.read(kMaxAnswer - answer.size());
            if (!answer.endsWith('\n') || answer.indexOf('\n') != answer.size() - 1) return Reply::NoAnswer;
            answer.chop(1);
            return Reply::Answered;
        }
        const QLocalSocket::LocalSocketError error = socket.error();
        const bool notYet = error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
        if (!notYet || clock.elapsed() + kRetryPauseMs >= timeoutMs)
            return Reply::NoCopy;
        QThread::msleep(kRetryPauseMs);
    }
}

}  // namespace

bool SignalRunningInstance(const QString& name, int timeoutMs, QString* where, QByteArray* opened) {
    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    const QByteArray ok = QByteArray(kRaiseAnswer) + ' ';
    const Reply reply = Ask(name, kRaiseAndTellRequest, clock, timeoutMs, answer);
    if (reply == Reply::NoCopy) return false;
    if (reply == Reply::Answered && answer.startsWith(ok)) {
        const QList<QByteArray> fields = answer.mid(ok.size()).split(' ');
        if (fields.size() != 2) return false;
        if (where != nullptr) *where = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0]));
        if (opened != nullptr) *opened = QByteArray::fromPercentEncoding(fields[1]);
        return true;
    }
    // A copy of an earlier version ends the connection without an answer: ask it its own way.
    if (reply != Reply::NoAnswer || Ask(name, kRaiseRequest, clock, timeoutMs, answer) != Reply::Answered) return false;
    if (answer != kRaiseAnswer && !answer.startsWith(ok)) return false;
    if (where != nullptr) *where = QString::fromUtf8(answer.mid(ok.size()));
    if (opened != nullptr) opened->clear();
    return true;
}

struct SingleInstanceServer::State {
    explicit State(const QString& n) : Name(n), Lock(n + QLatin1String(kLockSuffix)) {}
    QString Name;
    QLockFile Lock;
    QLocalServer Server;
    std::function<void()> OnRaise;
    std::function<QByteArray()> Opened;
    QByteArray Answer;      // to the request of earlier versions
    QByteArray WhereField;  // percent-encoded, for this version's answer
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

bool SingleInstanceServer::Start(std::function<void()> onRaise, const QString& where,
                                 std::function<QByteArray()> opened) {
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
    D->Opened = std::move(opened);
    D->WhereField = where.toUtf8().toPercentEncoding();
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
                const bool tell = *seen == kRaiseAndTellRequest;
                const bool raise = tell || *seen == kRaiseRequest;
                if (raise && state->OnRaise)
                    state->OnRaise();
                if (tell)
                    socket->write(QByteArray(kRaiseAnswer) + ' ' + state->WhereField + ' ' +
                                  (state->Opened ? state->Opened() : QByteArray()).toPercentEncoding() + '\n');
                else if (raise)
                    socket->write(state->Answer);
                socket->flush();
                socket->disconnectFromServer();
            });
        }
    });
    D->Running = true;
    return true;
}
