// SPDX-License-Identifier: MIT
// The rule for loops inside a command, with input as the window system delivers it (spontaneous
// events through the windows), windows closed from outside, deferred deletes, nested loops and
// shutdown requests that come before a loop opens or while the program is busy.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <QPointer>
#include <QShortcutEvent>
#include <QPushButton>
#include <QSessionManager>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <csignal>

#include "platform/beep.h"
#include "platform/command_loop.h"
#include "platform/shutdown_hook.h"
#include "platform/top_level.h"

namespace {

// A top-level window with one push button that counts its clicks and a count of the key presses
// its widgets receive.
struct Window : QObject {
    explicit Window(const char* caption) : widget(new QWidget), button(new QPushButton(caption, widget)) {
        widget->setWindowTitle(caption);
        widget->resize(120, 60);
        button->setGeometry(10, 10, 80, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        widget->installEventFilter(this);
        button->installEventFilter(this);
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
    }
    ~Window() override { delete widget.data(); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) ++keys;
        return false;
    }
    // A click at the button as the window system delivers it: through the window, spontaneous.
    void Click() { QTest::mouseClick(widget->windowHandle(), Qt::LeftButton, {}, button->geometry().center()); }
    // Closing from outside (the window manager's close button) reaches the window as a spontaneous event.
    bool CloseFromOutside() {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        QCoreApplication::sendEvent(widget->windowHandle(), &close);
        QCoreApplication::processEvents();
        return !widget->isVisible();
    }
    void Activate() {
        widget->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(widget));
    }
    QPointer<QWidget> widget;
    QPushButton* button;
    int clicks = 0;
    int keys = 0;
};

TEST(LoopRule, RealPressesOnOtherWindowsAreRefusedWithABeepAndTheLoopsOwnWindowsTakeThem) {
    Window main("Main");
    {
        TCommandLoop loop;
        Window progress("Progress");
        const int beeps = BeepCountForTesting();
        main.Click();
        EXPECT_EQ(main.clicks, 0);
        EXPECT_EQ(BeepCountForTesting(), beeps + 1) << "one beep for the press, none for the release";
        QTest::keyClick(main.widget->windowHandle(), Qt::Key_A);
        EXPECT_EQ(main.keys, 0);
        EXPECT_EQ(BeepCountForTesting(), beeps + 2);
        // What the program posts itself is dropped as well, but nobody pressed anything.
        QCoreApplication::postEvent(main.button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
        TCommandLoop::Pump();
        EXPECT_EQ(main.keys, 0);
        EXPECT_EQ(BeepCountForTesting(), beeps + 2);
        progress.Click();
        QTest::keyClick(progress.widget->windowHandle(), Qt::Key_A);
        EXPECT_EQ(progress.clicks, 1);
        EXPECT_GT(progress.keys, 0);
        EXPECT_EQ(BeepCountForTesting(), beeps + 2);
    }
    const int beeps = BeepCountForTesting();
    main.Click();
    EXPECT_EQ(main.clicks, 1) << "the main window takes input again after the loop";
    EXPECT_EQ(BeepCountForTesting(), beeps);
}

// Every kind of press the window system can deliver to a blocked window is refused with one beep;
// what is not a press (a release, a move, a wheel turn) is refused silently.
TEST(LoopRule, EachKindOfPressOnABlockedWindowBeepsOnceAndNothingElseDoes) {
    Window main("Main");
    int delivered = 0;
    struct Counter : QObject {
        int* delivered;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::Paint && e->type() != QEvent::UpdateRequest) ++*delivered;
            return false;
        }
    } counter;
    counter.delivered = &delivered;
    TCommandLoop loop;
    main.button->installEventFilter(&counter);
    const QPointF at(5, 5);
    struct Kind {
        const char* what;
        std::function<QEvent*()> make;
        int beeps;
    };
    const Kind kinds[] = {
        {"mouse press", [&] { return new QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {}); }, 1},
        {"double click", [&] { return new QMouseEvent(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, {}); }, 1},
        {"press on the frame", [&] { return new QMouseEvent(QEvent::NonClientAreaMouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {}); }, 1},
        {"key press", [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_A, {}, "a"); }, 1},
        {"tablet pen down", [&] { return new QTabletEvent(QEvent::TabletPress, QPointingDevice::primaryPointingDevice(), at, at, 0.5, 0, 0, 0, 0, 0, {}, Qt::LeftButton, Qt::LeftButton); }, 1},
        {"mouse release", [&] { return new QMouseEvent(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, {}); }, 0},
        {"mouse move", [&] { return new QMouseEvent(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, {}); }, 0},
        {"key release", [] { return new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, {}, "a"); }, 0},
        {"wheel", [&] { return new QWheelEvent(at, at, {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false); }, 0},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        std::unique_ptr<QEvent> event(k.make());
        QSpontaneKeyEvent::setSpontaneous(event.get());
        const int beeps = BeepCountForTesting();
        QCoreApplication::instance()->notify(main.button, event.get());  // sendEvent would make it non-spontaneous
        EXPECT_EQ(BeepCountForTesting(), beeps + k.beeps);
        EXPECT_EQ(delivered, 0);
    }
    main.button->removeEventFilter(&counter);
}

// What belongs to no window of the program (a timer of the command's own) goes on during the loop,
// also once a window that the loop blocks has been closed for good.
TEST(LoopRule, ATimerOfNoWindowRunsDuringTheLoopEvenAfterABlockedWindowIsGone) {
    Window main("Main");
    auto* other = new Window("Other");
    TCommandLoop loop;
    delete other;
    int fired = 0;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    timer.start(0);
    for (int i = 0; i < 5 && fired == 0; ++i) TCommandLoop::Pump();
    EXPECT_EQ(fired, 1);
    main.Click();
    EXPECT_EQ(main.clicks, 0);
}

// Keys go where the keyboard is: a key sent straight at a widget of a blocked window is refused even
// while a window of the loop has the focus, and a key pressed in a blocked window fires no shortcut,
// not even an application-wide one of a window of the loop.
TEST(LoopRule, KeysForABlockedWindowReachNeitherItNorAShortcutWhereverTheFocusIs) {
    Window main("Main");
    TCommandLoop loop;
    Window progress("Progress");
    int fired = 0;
    auto* cancel = new QAction("Cancel", progress.widget);
    cancel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    cancel->setShortcutContext(Qt::ApplicationShortcut);
    progress.widget->addAction(cancel);
    QObject::connect(cancel, &QAction::triggered, [&] { ++fired; });

    progress.Activate();
    QTest::keyClick(main.button, Qt::Key_Space);
    EXPECT_EQ(main.keys, 0) << "a key for the main window got through while the progress window had the focus";
    EXPECT_EQ(main.clicks, 0);

    main.Activate();
    QTest::keyClick(main.widget->windowHandle(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(fired, 0) << "a key pressed in the main window fired the progress window's shortcut";
    progress.Activate();
    QTest::keyClick(progress.widget->windowHandle(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(fired, 1) << "the progress window's own shortcut";
}

// A key or shortcut that reaches an object of no window belongs to the window with the keyboard
// focus: refused while that is a blocked window, taken while it is one of the loop's. Other input
// for such an object is nobody's to refuse.
TEST(LoopRule, KeysForAnObjectOfNoWindowAreJudgedByTheWindowWithTheFocus) {
    Window main("Main");
    TCommandLoop loop;
    Window progress("Progress");
    struct Receiver : QObject {
        int received = 0;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::MetaCall) ++received;
            return true;
        }
    } receiver;
    const QEvent::Type keys[] = {QEvent::KeyPress, QEvent::KeyRelease, QEvent::ShortcutOverride, QEvent::Shortcut};
    for (Window* focus : {&main, &progress}) {
        focus->Activate();
        for (const QEvent::Type type : keys) {
            SCOPED_TRACE(std::to_string(type) + (focus == &main ? " with the focus in the main window" : " in the progress window"));
            std::unique_ptr<QEvent> event;
            if (type == QEvent::Shortcut)
                event = std::make_unique<QShortcutEvent>(QKeySequence(Qt::Key_F5), 0);
            else
                event = std::make_unique<QKeyEvent>(type, Qt::Key_F5, Qt::NoModifier);
            receiver.received = 0;
            QSpontaneKeyEvent::setSpontaneous(event.get());
            QCoreApplication::instance()->notify(&receiver, event.get());
            EXPECT_EQ(receiver.received, focus == &main ? 0 : 1);
        }
    }
    main.Activate();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, {});
    receiver.received = 0;
    QCoreApplication::instance()->notify(&receiver, &press);
    EXPECT_EQ(receiver.received, 1);
}

TEST(LoopRule, AWindowClosedFromOutsideDuringALoopStaysOpenUnlessItIsTheLoopsOwn) {
    Window main("Main");
    {
        TCommandLoop loop;
        Window progress("Progress");
        EXPECT_FALSE(main.CloseFromOutside()) << "the main window closed under a running command";
        EXPECT_TRUE(progress.CloseFromOutside()) << "the loop's own window is closed as its Cancel would";
        EXPECT_FALSE(main.CloseFromOutside());
    }
    EXPECT_TRUE(main.CloseFromOutside()) << "closing is refused only while the loop runs";
}

// A blocked window is still painted and moved during the loop: only its input, timers and
// deferred deletes wait.
TEST(LoopRule, ABlockedWindowStillPaintsAndMoves) {
    struct Painted : QWidget {
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    };
    auto* painted = new Painted;
    Window main("Main");
    painted->setParent(main.widget);
    painted->setGeometry(0, 40, 20, 20);
    painted->show();
    QCoreApplication::processEvents();
    TCommandLoop loop;
    const int before = painted->paints;
    painted->update();
    main.widget->move(main.widget->pos() + QPoint(7, 5));
    const QPoint moved = main.widget->pos();
    for (int i = 0; i < 5 && painted->paints == before; ++i) TCommandLoop::Pump();
    EXPECT_GT(painted->paints, before) << "not painted during the loop";
    EXPECT_EQ(main.widget->pos(), moved);
}

// Deletes that the loop put off happen when the outermost loop ends, and an object that went with
// its parent meanwhile is simply no longer there.
TEST(LoopRule, PutOffDeletesRunWhenTheOutermostLoopEnds) {
    Window main("Main");
    QPointer<QObject> doomed = new QObject(main.widget);
    auto* panel = new QWidget(main.widget);
    QPointer<QObject> goneMeanwhile = new QObject(panel);
    {
        TCommandLoop outer;
        {
            TCommandLoop inner;
            doomed->deleteLater();
            goneMeanwhile->deleteLater();
            TCommandLoop::Pump();
            delete panel;
            EXPECT_TRUE(goneMeanwhile.isNull());
        }
        EXPECT_TRUE(TCommandLoop::IsRunning());
        for (int i = 0; i < 3; ++i) {
            TCommandLoop::Pump();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_FALSE(doomed.isNull()) << "deleted when only the inner loop had ended";
        main.Click();
        EXPECT_EQ(main.clicks, 0) << "the outer loop still runs: the main window takes nothing";
    }
    EXPECT_FALSE(TCommandLoop::IsRunning());
    for (int i = 0; i < 3 && doomed; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(doomed.isNull());
}

// A request that came while the program was busy, before a command opened its loops: every loop
// is cancelled at its first pump, once, and the work runs when the command has returned.
TEST(TopLevel, ARequestBeforeALoopOpensCancelsEachLoopOnceAtItsFirstPump) {
    int runs = 0, outerCancels = 0, innerCancels = 0;
    {
        TCommandLoop unasked;
        unasked.SetCancel([&] { ++outerCancels; });
        for (int i = 0; i < 3; ++i) TCommandLoop::Pump();
        EXPECT_EQ(outerCancels, 0) << "cancelled with no request";
    }
    {
        TBusyScope command;
        RequestShutdown([&] { ++runs; });
        TCommandLoop outer;
        outer.SetCancel([&] { ++outerCancels; });
        TCommandLoop inner;
        inner.SetCancel([&] { ++innerCancels; });
        TCommandLoop noCancel;
        EXPECT_EQ(outerCancels + innerCancels, 0) << "cancelled before it ran at all";
        for (int i = 0; i < 3; ++i) TCommandLoop::Pump();
        EXPECT_EQ(outerCancels, 1);
        EXPECT_EQ(innerCancels, 1);
        EXPECT_EQ(runs, 0) << "ran inside the command";
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    ResetShutdownRequest();
}

// A request while loops run cancels each at once, as its Cancel button would, and once; a loop that
// has no Cancel is passed over.
TEST(TopLevel, ARequestWhileLoopsRunCancelsThemAtOnceAndOnce) {
    int cancels = 0, runs = 0;
    {
        TCommandLoop outer;
        outer.SetCancel([&] { ++cancels; });
        TCommandLoop inner;
        RequestShutdown([&] { ++runs; });
        EXPECT_EQ(cancels, 1) << "not cancelled when the request came";
        for (int i = 0; i < 3; ++i) TCommandLoop::Pump();
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(runs, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    ResetShutdownRequest();
}

// A signal that is delivered while a loop is being closed (its last events are dropped) finds the
// loop gone: its Cancel, which may use what the command has already given up, is not called.
TEST(TopLevel, ASignalDeliveredAsALoopEndsDoesNotCancelIt) {
    bool ending = false, cancelledWhileEnding = false;
    int runs = 0;
    {
        ShutdownHook hook([&] { ++runs; }, false);
        {
            TCommandLoop loop;
            loop.SetCancel([&] { cancelledWhileEnding = ending; });
            ASSERT_EQ(raise(SIGTERM), 0);
            ending = true;
        }
        EXPECT_FALSE(cancelledWhileEnding);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, 1);
    }
}

// Closing what is open may end something else that was open: what has ended by the time its turn
// comes is not closed again.
TEST(TopLevel, WhatEndedWhileOthersClosedIsNotClosedAgain) {
    bool outerClosed = false;
    auto* outer = new TCloser([&] { outerClosed = true; });
    TCloser nothingToClose(nullptr);
    TCloser inner([&] { delete outer; });
    RequestShutdown([] {});
    EXPECT_FALSE(outerClosed);
    QCoreApplication::processEvents();
    ResetShutdownRequest();
}

// The work is posted when the command returns; should something else be busy by the time it is
// delivered (a dialog's own event loop, say), it waits for that as well.
TEST(TopLevel, RequestedWorkWaitsForWhateverIsBusyWhenItIsDelivered) {
    int runs = 0;
    {
        TBusyScope command;
        RequestShutdown([&] { ++runs; });
    }
    {
        TBusyScope dialog;
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, 0) << "ran inside a dialog";
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    ResetShutdownRequest();
}

// Runs the application's event loop until something ends it; a deadline ends it with 1 should
// nothing else.
int RunEventLoop(std::function<void()> first) {
    QTimer::singleShot(0, std::move(first));
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    deadline.start(20000);
    return QCoreApplication::exec();
}

TEST(ShutdownHook, AfterASignalTheShutdownRunsAndTheApplicationQuits) {
    int runs = 0;
    ShutdownHook hook([&] { ++runs; });
    EXPECT_EQ(RunEventLoop([] { raise(SIGTERM); }), 0) << "the event loop did not end after the signal";
    EXPECT_EQ(runs, 1);
}

// A hook made not to quit after a signal leaves the ending to its owner.
TEST(ShutdownHook, MadeNotToQuitASignalRunsTheShutdownAndTheApplicationGoesOn) {
    int runs = 0;
    // The shutdown asks for its own end of the loop, a turn later than a quit would end it.
    ShutdownHook hook(
        [&] {
            ++runs;
            QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
        },
        false);
    EXPECT_EQ(RunEventLoop([] { raise(SIGTERM); }), 7) << "the application was asked to quit";
    EXPECT_EQ(runs, 1);
}

TEST(ShutdownHook, TheApplicationQuittingRunsTheShutdown) {
    int runs = 0;
    ShutdownHook hook([&] { ++runs; }, false);
    EXPECT_EQ(RunEventLoop([] { QCoreApplication::quit(); }), 0);
    EXPECT_EQ(runs, 1);
}

// Once the hook is gone, the application's quitting has nothing of it left to run.
TEST(ShutdownHook, AHookThatIsGoneRunsNothingWhenTheApplicationQuitsLater) {
    int runs = 0;
    { ShutdownHook hook([&] { ++runs; }, false); }
    EXPECT_EQ(RunEventLoop([] { QCoreApplication::quit(); }), 0);
    EXPECT_EQ(runs, 0);
}

// Whatever handled the end signals before the hook handles them again once it is gone.
TEST(ShutdownHook, TheHandlersThatWereThereComeBackWhenItIsGone) {
    struct Previous {
        static void Handler(int) {}
    };
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction mine {}, saved {}, after {};
        mine.sa_handler = Previous::Handler;
        sigemptyset(&mine.sa_mask);
        sigaction(signal, &mine, &saved);
        { ShutdownHook hook([] {}, false); }
        sigaction(signal, &saved, &after);
        EXPECT_EQ(after.sa_handler, &Previous::Handler) << signal;
    }
}

// The end of the desktop session asks for the shutdown as a signal does, but the session manager,
// not the program, ends the process afterwards: the application is not asked to quit.
TEST(ShutdownHook, TheSessionsEndRunsTheShutdownWithoutQuitting) {
    int runs = 0;
    ShutdownHook hook([&] { ++runs; });
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // The manager is only handed on; the hook never looks at it.
    alignas(QSessionManager) char manager[sizeof(QSessionManager)] = {};
    const int status = RunEventLoop([&] {
        emit app->commitDataRequest(*reinterpret_cast<QSessionManager*>(manager));
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(status, 7) << "the application was asked to quit";
    EXPECT_EQ(runs, 1);
}

// A signal while a command is busy: the shutdown runs when it has returned, once, and not at all
// when the program has meanwhile shut down by itself.
TEST(ShutdownHook, ASignalWhileBusyRunsTheShutdownAfterwardsUnlessTheProgramEndedMeanwhile) {
    for (const bool endedMeanwhile : {false, true}) {
        SCOPED_TRACE(endedMeanwhile);
        int runs = 0;
        ShutdownHook hook([&] { ++runs; }, false);
        {
            TBusyScope command;
            ASSERT_EQ(raise(SIGTERM), 0);
            raise(SIGHUP);
            QCoreApplication::processEvents();
            EXPECT_EQ(runs, 0) << "ran inside the command";
            if (endedMeanwhile) hook.Disarm();
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, endedMeanwhile ? 0 : 1);
        EXPECT_EQ(hook.HasRun(), !endedMeanwhile);
    }
}

}  // namespace
