// SPDX-License-Identifier: MIT
#include "platform/shutdown_hook.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/top_level.h"

namespace {

// Turns end signals, a session end and the application's quit into a single run of a shutdown
// function. The signal handler only writes a byte to a pipe; a notifier on the event loop reads it
// and hands a request to RequestShutdown, as the session's end does, while aboutToQuit runs the
// function directly. Each path checks Ran and Disarmed, so the first to reach Run wins.
constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};
int SignalPipeWrite = -1;  // the one hook's pipe; the handler may only write to it

void OnEndSignal(int signal) {
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    if (SignalPipeWrite >= 0)
        [[maybe_unused]] const ssize_t written = write(SignalPipeWrite, &byte, 1);
    errno = saved;
}

}  // namespace

struct ShutdownHook::State {
    std::function<void()> Shutdown;
    bool QuitAfterSignal = true;
    bool Ran = false;
    bool Disarmed = false;
    bool Ignoring = false;
    int Pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> Notifier;
    std::array<struct sigaction, kEndSignals.size()> Previous{};
    QMetaObject::Connection CommitData;
    QMetaObject::Connection AboutToQuit;

    void Run() {
        if (Ran || Disarmed)
            return;
        // Set before the call, so that a shutdown function that leads back here does not start
        // again.
        Ran = true;
        if (Shutdown)
            Shutdown();
    }

    // Whatever is open is closed as its Cancel would close it; the shutdown itself runs from the top
    // level of the message loop, once, however many requests come.
    void Request(bool quit) {
        if (Ran || Disarmed)
            return;
        RequestShutdown([this, quit] {
            // Another path may have run the shutdown or disarmed the hook since the request was
            // made; in that case this callback does not quit the application either.
            const bool first = !Ran && !Disarmed;
            Run();
            if (first && quit)
                QCoreApplication::quit();
        });
    }
};

ShutdownHook::ShutdownHook(std::function<void()> shutdown, bool quitAfterSignal) : D(std::make_unique<State>()) {
    D->Shutdown = std::move(shutdown);
    D->QuitAfterSignal = quitAfterSignal;
    State* state = D.get();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The session's end is a request like a signal: what is open closes, the shutdown runs from the top.
        D->CommitData = QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                                         [state](QSessionManager&) { state->Request(false); });
        D->AboutToQuit = QObject::connect(app, &QCoreApplication::aboutToQuit, app, [state] { state->Run(); });
    }
    // Both ends are non-blocking: the handler cannot stall on a full pipe, and the notifier's read
    // loop ends once the pipe is empty. Without a pipe the signals keep their former handling, and
    // the two connections above still work.
    if (pipe2(D->Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    SignalPipeWrite = D->Pipe[1];
    D->Notifier = std::make_unique<QSocketNotifier>(D->Pipe[0], QSocketNotifier::Read);
    QObject::connect(D->Notifier.get(), &QSocketNotifier::activated, [state] {
        char buffer[16];
        while (read(state->Pipe[0], buffer, sizeof buffer) > 0) {
        }
        state->Request(state->QuitAfterSignal);
    });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        sigaction(kEndSignals[i], &action, &D->Previous[i]);
}

ShutdownHook::~ShutdownHook() {
    if (D->Pipe[1] >= 0) {
        // The former handlers go back before the pipe is closed, so that OnEndSignal cannot write
        // to a descriptor that is closed or reused. After IgnoreFurtherSignals this is skipped,
        // which keeps the signals ignored.
        if (!D->Ignoring)
            for (std::size_t i = 0; i < kEndSignals.size(); ++i)
                sigaction(kEndSignals[i], &D->Previous[i], nullptr);
        SignalPipeWrite = -1;
        D->Notifier.reset();
        close(D->Pipe[0]);
        close(D->Pipe[1]);
    }
    QObject::disconnect(D->CommitData);
    QObject::disconnect(D->AboutToQuit);
    ResetShutdownRequest();
}

void ShutdownHook::Disarm() { D->Disarmed = true; }

void ShutdownHook::IgnoreFurtherSignals() {
    D->Disarmed = true;
    D->Ignoring = true;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal : kEndSignals)
        sigaction(signal, &ignore, nullptr);
}

bool ShutdownHook::HasRun() const { return D->Ran; }
