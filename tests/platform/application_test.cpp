// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <QTimer>

#include "platform/framework.h"

namespace {

// Runs the application object's event loop and a painted child window against real widgets.
// QuickApp makes its main window in InitMainWindow, which is called during Run, and the MakeWindow
// switch leaves it out so that Run has nothing to wait for and returns 1.
class QuickApp : public TApplication {
public:
    using TApplication::TApplication;
    void InitMainWindow() override {
        if (MakeWindow)
            SetMainWindow(new TFrameWindow(nullptr, "Main"));
    }
    bool MakeWindow = true;
};

int Argc = 1;
char Arg0[] = "platform_tests";
char* Argv[] = {Arg0, nullptr};

TEST(Application, RunsUntilTheMainWindowIsDestroyed) {
    QuickApp app("App", Argc, Argv);
    EXPECT_EQ(GetApplicationObject(), &app);
    bool shown = false;
    // A zero timer fires only once an event loop runs, so this code is executed inside Run, and
    // destroying the main window there is what ends it.
    QTimer::singleShot(0, [&] {
        shown = app.GetMainWindow()->IsVisible();
        app.GetMainWindow()->Destroy();
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(shown);
}

TEST(Application, WithoutAMainWindowThereIsNothingToRun) {
    QuickApp app("App", Argc, Argv);
    app.MakeWindow = false;
    EXPECT_EQ(app.Run(), 1);
}

// A main window that cannot be made ends the run at once with 1; the loop never starts.
TEST(Application, AMainWindowThatCannotBeMadeEndsTheRun) {
    class FailingApp : public TApplication {
    public:
        using TApplication::TApplication;
        void InitMainWindow() override {
            auto* window = new TFrameWindow(nullptr, "Main");
            window->Attr.Style |= WS_CHILD;  // a child with no parent cannot be made
            SetMainWindow(window);
        }
    } app("App", Argc, Argv);
    // Should the loop start after all, this ends it with another code (and goes with the test).
    QObject guard;
    QTimer::singleShot(0, &guard, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(app.Run(), 1);
}

// A plain child window paints itself, and UpdateWindow paints at once.
class Swatch : public TWindow {
public:
    explicit Swatch(TWindow* parent) : TWindow(parent) {
        Attr.Style = WS_CHILD | WS_VISIBLE;
        Attr.X = 5;
        Attr.Y = 5;
        Attr.W = 40;
        Attr.H = 20;
    }
    void Paint(QPainter& dc, bool, const QRect&) override {
        ++Paints;
        dc.fillRect(GetClientRect(), Colour);
    }
    QColor Colour = Qt::red;
    int Paints = 0;
};

TEST(Window, PaintAndSynchronousUpdate) {
    TFrameWindow frame(nullptr, "Paint");
    frame.Attr.W = 200;
    frame.Attr.H = 100;
    auto* swatch = new Swatch(&frame);
    ASSERT_TRUE(frame.Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.GetWidget()));
    EXPECT_EQ(swatch->GetClientRect(), QRect(0, 0, 40, 20));
    // The count is taken after the window is exposed, as showing it paints too. From there one
    // Invalidate followed by UpdateWindow must paint exactly once, without a pass of the event
    // loop.
    const int before = swatch->Paints;
    swatch->Colour = Qt::blue;
    swatch->Invalidate();
    swatch->UpdateWindow();
    EXPECT_EQ(swatch->Paints, before + 1);
    EXPECT_EQ(swatch->GetWidget()->grab().toImage().pixelColor(10, 10), QColor(Qt::blue));
}

}  // namespace
