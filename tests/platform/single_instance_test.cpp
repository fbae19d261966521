// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/single_instance.h"

namespace {

constexpr int kSignalTimeoutMs = 10000;

// Signals from another thread (a second copy would be another process) while this thread serves.
bool SignalFromSecondCopy(const QString& name, QString* where = nullptr, QByteArray* opened = nullptr) {
    // The server under test lives on the calling thread and needs its event loop turned, so a
    // blocking request made there would wait for an answer that cannot come. The callers' where
    // and opened are written on the other thread and may be read only after get() below.
    auto reply = std::async(std::launch::async,
                            [name, where, opened] { return SignalRunningInstance(name, kSignalTimeoutMs, where, opened); });
    // Twice the client's own timeout, 20 s against 10 s, so the client normally gives up first and
    // its false result is what the test sees.
    QDeadlineTimer deadline(2 * kSignalTimeoutMs);
    while (reply.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return reply.get();
}

// What a crashed copy leaves: a socket file nobody listens on, and a lock naming a dead process.
void LeaveCrashedCopyBehind(const QString& name) {
    // A bare socket is used because QLocalServer removes its file when it closes, and here the
    // file has to stay.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    // Strictly less leaves room for the ending zero, which the zero-filled address already holds.
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    // Binding creates the file; without listen() a connection to it is refused, and closing the
    // descriptor does not remove it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(name));
    // The child leaves through _exit, so none of the exit handlers or buffers copied from the test
    // process run a second time.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    // Until it is reaped, the ended child still counts as an existing process; afterwards its
    // number can stand for a dead one in the lock.
    waitpid(child, nullptr, 0);
    QFile lock(name + ".lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(child) + "\n\n\n");
}

// Each test gets a fresh temporary directory, so sockets and locks from one test cannot meet those
// of another.
class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString Name() const { return Dir.filePath("zestory-instance"); }
    QTemporaryDir Dir;
};

TEST_F(SingleInstance, ASecondCopyReachesTheFirstAndCannotStart) {
    int raised = 0;
    SingleInstanceServer first(Name());
    ASSERT_TRUE(first.Start([&] { ++raised; }));
    SingleInstanceServer second(Name());
    EXPECT_FALSE(second.Start([] {}));
    EXPECT_TRUE(SignalFromSecondCopy(Name()));
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(SignalFromSecondCopy(Name()));
    EXPECT_EQ(raised, 2);
}

// A second copy on another display learns where the running one is, so that it can say so.
TEST_F(SingleInstance, TheRunningCopyTellsWhereItIs) {
    for (const QString& where : {QStringLiteral("display :7"), QString()}) {
        SingleInstanceServer first(Name());
        ASSERT_TRUE(first.Start([] {}, where));
        // Starting from "unset" shows that an empty place is really written by the call and not
        // just left alone.
        QString told = QStringLiteral("unset");
        EXPECT_TRUE(SignalFromSecondCopy(Name(), &told));
        EXPECT_EQ(told, where);
    }
}

// What the running copy has open reaches the second copy byte for byte, whatever bytes a name holds.
TEST_F(SingleInstance, TheRunningCopyTellsWhatItHasOpen) {
    QByteArray open = "/home/anna/.local/share/zestory/recipes";
    static const char kHostile[] = "/tmp/a b\nok x y\r%41%\x1b[31m\xff\xfe\0end";
    // The explicit length keeps the zero byte in the middle and the "end" after it, and drops only
    // the literal's own terminator.
    const QByteArray hostile(kHostile, sizeof kHostile - 1);
    for (const QByteArray& told : {open, hostile, QByteArray()}) {
        SingleInstanceServer first(Name());
        int raised = 0;
        ASSERT_TRUE(first.Start([&] { ++raised; }, QStringLiteral("display :7 \n x"), [&] { return told; }));
        QString where;
        QByteArray opened = "unset";
        EXPECT_TRUE(SignalFromSecondCopy(Name(), &where, &opened));
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(where, QStringLiteral("display :7 \n x"));
        EXPECT_EQ(opened, told);
    }
    // Asked at each request: what is open now, not what was open at the start.
    SingleInstanceServer first(Name());
    // The callback captures open by reference, so the assignment below changes its next answer
    // without a restart.
    ASSERT_TRUE(first.Start([] {}, QString(), [&] { return open; }));
    open = "/elsewhere/recipes";
    QByteArray opened;
    EXPECT_TRUE(SignalFromSecondCopy(Name(), nullptr, &opened));
    EXPECT_EQ(opened, "/elsewhere/recipes");
}

// A copy of an earlier version answers only its own request: it is still raised and told about.
TEST_F(SingleInstance, ACopyOfAnEarlierVersionIsRaisedAndSaysWhereItIs) {
    QLocalServer earlier;
    ASSERT_TRUE(earlier.listen(Name()));
    QList<QByteArray> requests;
    QObject::connect(&earlier, &QLocalServer::newConnection, [&] {
        QLocalSocket* socket = earlier.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [&requests, socket] {
            const QByteArray request = socket->readAll();
            requests << request;
            // Only the exact old request is answered. "raise tell" gets a closed connection and no
            // text, which makes the caller connect again with plain "raise".
            if (request == "raise\n") socket->write("ok display :3\n");
            socket->flush();
            socket->disconnectFromServer();
        });
        // Deleted later because the signal comes from the socket itself, which must outlive its
        // own handler.
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    });
    QString where;
    QByteArray opened = "unset";
    EXPECT_TRUE(SignalFromSecondCopy(Name(), &where, &opened));
    EXPECT_EQ(where, QStringLiteral("display :3"));
    // The old answer has no part for open files, so "unset" must have been replaced by an empty
    // value.
    EXPECT_EQ(opened, QByteArray());
    // The order matters too: the newer request goes first, and the old one follows only when that
    // brings no answer.
    EXPECT_EQ(requests, (QList<QByteArray>{"raise tell\n", "raise\n"}));
}

// And a copy of an earlier version asking this one gets the answer it knows.
TEST_F(SingleInstance, AnEarlierVersionsRequestGetsItsOwnAnswer) {
    SingleInstanceServer first(Name());
    int raised = 0;
    ASSERT_TRUE(first.Start([&] { ++raised; }, QStringLiteral("display :7"), [] { return QByteArray("/x"); }));
    // The socket is created and used wholly on this second thread, with blocking waits, while the
    // test thread serves it below.
    auto answer = std::async(std::launch::async, [this] {
        QLocalSocket socket;
        socket.connectToServer(Name());
        if (!socket.waitForConnected(kSignalTimeoutMs)) return QByteArray("no connection");
        socket.write("raise\n");
        socket.flush();
        // An answer may arrive in pieces, so reading goes on until the newline, or until a wait
        // fails and the partial text is returned for the comparison.
        QByteArray got;
        while (!got.contains('\n') && socket.waitForReadyRead(kSignalTimeoutMs)) got += socket.readAll();
        return got;
    });
    QDeadlineTimer deadline(2 * kSignalTimeoutMs);
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The whole line is compared, so the "/x" reported as open must not leak into the old form of
    // answer.
    EXPECT_EQ(answer.get(), "ok display :7\n");
    EXPECT_EQ(raised, 1);
}

TEST_F(SingleInstance, TheSocketIsTheOwnersOnly) {
    SingleInstanceServer server(Name());
    ASSERT_TRUE(server.Start([] {}));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Masking out the owner's bits leaves nothing when group and others have no access at all.
    EXPECT_EQ(QFileInfo(Name()).permissions() & others, QFileDevice::Permissions());
}

TEST_F(SingleInstance, WhatACrashedCopyLeftDoesNotBlockANewStart) {
    LeaveCrashedCopyBehind(Name());
    EXPECT_FALSE(SignalRunningInstance(Name(), 0));  // nobody answers on the stale socket
    int raised = 0;
    SingleInstanceServer server(Name());
    // Start has to get past both leftovers, the socket file and the lock; the signal after it
    // shows that the new server really listens under the same name.
    ASSERT_TRUE(server.Start([&] { ++raised; }));
    EXPECT_TRUE(SignalFromSecondCopy(Name()));
    EXPECT_EQ(raised, 1);
}

TEST_F(SingleInstance, AfterTheFirstEndsAnotherMayStart) {
    {
        // The inner scope destroys the first server before the name is tried again.
        SingleInstanceServer first(Name());
        ASSERT_TRUE(first.Start([] {}));
    }
    EXPECT_FALSE(SignalRunningInstance(Name(), 0));
    SingleInstanceServer next(Name());
    EXPECT_TRUE(next.Start([] {}));
    EXPECT_TRUE(next.IsRunning());
}

TEST_F(SingleInstance, NamesArePerUser) {
    const QString name = PerUserInstanceName("TZestoryWin");
    // The user's number is the suffix, so user 1000 gets a name ending in "TZestoryWin-1000".
    EXPECT_TRUE(name.endsWith("TZestoryWin-" + QString::number(getuid())));
    EXPECT_TRUE(QFileInfo(name).isAbsolute());
}

}  // namespace
