// SPDX-License-Identifier: MIT
// The rule for loops inside a command, and shutdown requests carried out from the top level.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "platform/command_loop.h"
#include "platform/framework.h"
#include "platform/modal_runner.h"
#include "platform/top_level.h"

namespace {

// A window with one push button that counts its clicks.
struct CountingWindow {
    explicit CountingWindow(const char* caption) : widget(new QWidget), button(new QPushButton(caption, widget)) {
        widget->setWindowTitle(caption);
        button->setGeometry(10, 10, 80, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        widget->show();
    }
    ~CountingWindow() { delete widget.data(); }
    QPointer<QWidget> widget;
    QPushButton* button;
    int clicks = 0;
};

// A click queued as the window system queues it: delivered by the next pass of the event loop.
void QueueClick(QWidget* target) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(at);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

TEST(CommandLoop, OnlyWindowsOpenedByTheLoopTakeInputAndNothingIsKeptForLater) {
    CountingWindow main("Main");
    {
        TCommandLoop loop;
        EXPECT_TRUE(TCommandLoop::IsRunning());
        CountingWindow progress("Progress");
        QueueClick(main.button);
        QueueClick(progress.button);
        TCommandLoop::Pump();
        EXPECT_EQ(progress.clicks, 1);
        EXPECT_EQ(main.clicks, 0);
        // The progress window is gone (Cancel), the loop goes on: the main window still takes nothing.
        delete progress.widget.data();
        QueueClick(main.button);
        TCommandLoop::Pump();
        EXPECT_EQ(main.clicks, 0);
        // Input that came while the command did not pump is dropped when the loop ends.
        QueueClick(main.button);
    }
    EXPECT_FALSE(TCommandLoop::IsRunning());
    QCoreApplication::processEvents();
    EXPECT_EQ(main.clicks, 0) << "input made during the loop ran after it";
    QueueClick(main.button);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.clicks, 1) << "the main window takes input again after the loop";
}

TEST(CommandLoop, KeysForOtherWindowsAreDropped) {
    CountingWindow main("Main");
    int keys = 0;
    struct Watcher : QObject {
        int* keys;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) ++*keys;
            return false;
        }
    } watcher;
    watcher.keys = &keys;
    main.button->installEventFilter(&watcher);
    {
        TCommandLoop loop;
        QCoreApplication::postEvent(main.button, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, "x"));
        TCommandLoop::Pump();
        EXPECT_EQ(keys, 0);
    }
    QCoreApplication::postEvent(main.button, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, "x"));
    QCoreApplication::processEvents();
    EXPECT_EQ(keys, 1);
}

TEST(CommandLoop, TimersAndDeferredDeletesOfOtherWindowsWaitForTheEndOfTheLoop) {
    CountingWindow main("Main");
    int fired = 0;
    auto* timer = new QTimer(main.widget);
    timer->setSingleShot(true);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [&] { ++fired; });
    QPointer<QObject> doomed = new QObject(main.widget);
    {
        TCommandLoop loop;
        timer->start();
        doomed->deleteLater();
        for (int i = 0; i < 3; ++i) TCommandLoop::Pump();
        EXPECT_EQ(fired, 0);
        EXPECT_FALSE(doomed.isNull());
    }
    for (int i = 0; i < 5 && (fired == 0 || doomed); ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(doomed.isNull());
}

// Requests are carried out from the top level: after everything open has closed as its Cancel
// would, innermost first, and once however many requests come.
TEST(TopLevel, AShutdownRequestClosesWhatIsOpenThenRunsOnceWhenNothingIsBusy) {
    std::vector<std::string> order;
    int runs = 0;
    {
        TBusyScope command;
        TCloser dialog([&] { order.push_back("dialog"); });
        TCloser box([&] { order.push_back("box"); });
        RequestShutdown([&] { ++runs; });
        RequestShutdown([&] { runs += 100; });
        EXPECT_TRUE(ShutdownRequested());
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, 0) << "ran inside a command";
    }
    EXPECT_EQ(order, (std::vector<std::string>{"box", "dialog"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    ResetShutdownRequest();
}

TEST(TopLevel, ALoopIsCancelledByAShutdownRequest) {
    int cancels = 0;
    int runs = 0;
    {
        TCommandLoop loop;
        loop.SetCancel([&] { ++cancels; });
        RequestShutdown([&] { ++runs; });
        TCommandLoop::Pump();
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(runs, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    ResetShutdownRequest();
}

struct AnswerCase {
    const char* name;
    unsigned flags;
    int answer;
};

class SafestAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// While shutting down, a message box opened later answers at once, and one that is open closes with
// the same answer: never Yes.
TEST_P(SafestAnswerTest, MessageBoxesAnswerWithoutAskingWhileShuttingDown) {
    const AnswerCase c = GetParam();
    EXPECT_EQ(SafestAnswer(c.flags), c.answer);
    // The real message box, not the test script.
    ModalRunner* script = SetModalRunner(nullptr);
    int runs = 0;
    int answer = -1;
    QTimer::singleShot(0, [&] { RequestShutdown([&] { ++runs; }); });
    answer = MessageBox(nullptr, "Delete the category?", "Warning", c.flags | MB_ICONQUESTION);
    EXPECT_EQ(answer, c.answer) << "the open box";
    EXPECT_EQ(MessageBox(nullptr, "Again?", "Warning", c.flags | MB_ICONQUESTION), c.answer) << "a later box";
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    ResetShutdownRequest();
    SetModalRunner(script);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SafestAnswerTest,
                         ::testing::Values(AnswerCase{"YesNo", MB_YESNO, IDNO},
                                           AnswerCase{"YesNoCancel", MB_YESNOCANCEL, IDCANCEL},
                                           AnswerCase{"OkCancel", MB_OKCANCEL, IDCANCEL},
                                           AnswerCase{"Ok", MB_OK, IDOK}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
