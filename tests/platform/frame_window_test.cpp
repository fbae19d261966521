// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "platform/framework.h"

namespace {

// Builds a small frame window with buttons, a label and a list, and checks its look, keyboard
// handling, enabling, closing and destruction. Main sets attributes and child objects in its
// constructor, while the widgets come with Create(), so a test that wants another style or one
// more child must act before that call. Button presses travel through the response table to
// handlers that append a letter to Log, which the tests compare with the presses they made.
const QColor kGrey(192, 192, 192);

class Main : public TFrameWindow {
public:
    Main() : TFrameWindow(nullptr, "Zest") {
        Attr.Style = WS_SYSMENU | WS_MINIMIZEBOX;
        Attr.X = 10;
        Attr.Y = 10;
        Attr.W = 630;
        Attr.H = 434;
        // Construction order is the order the keys follow: A, past the label to B, then List, then
        // C. Reordering these lines changes what the keyboard test must expect.
        A = new TButton(this, 1, "&Alpha", 20, 10, 100, 28);
        Label = new TStatic(this, 2, "Things", 20, 50, 90, 16);
        B = new TButton(this, 3, "&Beta", 20, 80, 100, 28);
        List = new TListBox(this, 4, 150, 10, 200, 100);
        C = new TButton(this, 5, "&Gamma", 20, 120, 100, 28);
        EnableKBHandler();
        AssignMenu({{"&File", {{"E&xit", 9}}}});
    }
    // The same grey twice, whichever window asks, so the colour test need not tell text from
    // background in a control's palette.
    TCtlColor EvCtlColor(TWindow&) override { return {kGrey, kGrey}; }
    bool CanClose() override { return MayClose; }
    const TResponseTable& GetResponseTable() const override {
        static const TResponseEntry entries[] = {
            EvCommand(1, &Main::CmA),
            EvCommand(3, &Main::CmB),
            EvCommand(5, &Main::CmC),
        };
        // Static, so the reference returned stays valid after the call; the base class's table is
        // linked in behind these entries.
        static const TResponseTable table(&TFrameWindow::GetResponseTable(), entries);
        return table;
    }
    void CmA() { Log.push_back("A"); }
    void CmB() { Log.push_back("B"); }
    void CmC() { Log.push_back("C"); }

    TButton* A;
    TStatic* Label;
    TButton* B;
    TListBox* List;
    TButton* C;
    // CanClose() answers with this; it starts true so that a close goes through unless a test
    // forbids it.
    bool MayClose = true;
    std::vector<std::string> Log;
};

TEST(FrameWindow, FixedSizeAndChildrenAtClientPixels) {
    Main main;
    ASSERT_TRUE(main.Create());
    main.Show();
    QWidget* top = main.GetWidget();
    EXPECT_EQ(top->size(), QSize(630, 434));
    EXPECT_EQ(top->minimumSize(), top->maximumSize());  // cannot be resized
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(top->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(main.List->GetWidget()->geometry(), QRect(150, 10, 200, 100));
    // The geometry above is relative to this parent, so positions count from the client area and
    // not from the frame's outer corner.
    EXPECT_EQ(main.List->GetWidget()->parentWidget(), main.GetClientWidget());
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Zest"));
}

TEST(FrameWindow, ControlsTakeTheParentsColours) {
    Main main;
    ASSERT_TRUE(main.Create());
    EXPECT_EQ(main.List->GetWidget()->palette().color(QPalette::Base), kGrey);
    EXPECT_EQ(main.Label->GetWidget()->palette().color(QPalette::Window), kGrey);
    EXPECT_TRUE(main.Label->GetWidget()->autoFillBackground());
    EXPECT_EQ(main.A->GetWidget()->palette().color(QPalette::Button), kGrey);
}

TEST(FrameWindow, KeyboardMovesAndPressesLikeADialog) {
    Main main;
    ASSERT_TRUE(main.Create());
    main.Show();
    main.A->SetFocus();
    QTest::keyClick(main.A->GetWidget(), Qt::Key_Tab);  // the label takes no focus
    EXPECT_TRUE(main.B->HasFocus());
    QTest::keyClick(main.B->GetWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(main.A->HasFocus());
    QTest::keyClick(main.A->GetWidget(), Qt::Key_Down);
    EXPECT_TRUE(main.B->HasFocus());
    QTest::keyClick(main.B->GetWidget(), Qt::Key_Down);
    EXPECT_TRUE(main.List->HasFocus());
    main.B->Enable(false);
    main.C->SetFocus();
    QTest::keyClick(main.C->GetWidget(), Qt::Key_Up);
    EXPECT_TRUE(main.List->HasFocus());  // disabled buttons are passed over
    // Return presses the button that has the focus, so the focus must come back from the list
    // first.
    main.C->SetFocus();
    QTest::keyClick(main.C->GetWidget(), Qt::Key_Return);
    // A single entry also shows that the Tab and arrow keys above pressed nothing on their way.
    EXPECT_EQ(main.Log, (std::vector<std::string>{"C"}));
}

TEST(FrameWindow, EnableAndFocusStateOfControls) {
    Main main;
    main.B->Enable(false);  // before creation: kept in the style
    ASSERT_TRUE(main.Create());
    EXPECT_FALSE(main.B->IsEnabled());
    EXPECT_FALSE(main.B->GetWidget()->isEnabled());
    main.B->Enable(true);
    EXPECT_TRUE(main.B->IsEnabled());
    main.B->Click();
    EXPECT_EQ(main.Log, (std::vector<std::string>{"B"}));
    main.B->Enable(false);
    main.B->Click();  // a disabled button cannot be pressed
    EXPECT_EQ(main.Log.size(), 1u);
}

TEST(FrameWindow, CloseAsksCanCloseAndDestroyHidesAtOnce) {
    Main main;
    ASSERT_TRUE(main.Create());
    main.Show();
    main.MayClose = false;
    main.GetWidget()->close();
    EXPECT_TRUE(main.IsWindow());
    EXPECT_TRUE(main.IsVisible());
    main.MayClose = true;
    // Taken before the close, because afterwards the frame no longer has a window; QPointer turns
    // null by itself once the widget is really deleted.
    QPointer<QWidget> widget = main.GetWidget();
    main.GetWidget()->close();
    EXPECT_FALSE(main.IsWindow());
    EXPECT_FALSE(main.A->IsWindow());
    ASSERT_FALSE(widget.isNull());  // released later, outside the handler that destroyed it
    EXPECT_FALSE(widget->isVisible());
    // No event loop runs here, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
}

TEST(FrameWindow, ChildObjectsMayBeDeletedBeforeTheirParent) {
    auto* main = new Main;
    ASSERT_TRUE(main->Create());
    // The child must take itself off the parent's list here, or deleting the parent would delete
    // it a second time.
    delete main->List;
    EXPECT_EQ(main->ChildWithId(4), nullptr);
    delete main;  // deletes the remaining children once
}

TEST(FrameWindow, AChildFrameIsAPlainChildWindow) {
    Main main;
    auto* gauge = new TFrameWindow(&main, nullptr);
    // Set before main.Create(), which also creates the children: WS_CHILD makes this frame a
    // widget inside the client area instead of a top-level window.
    gauge->Attr.Style = WS_CHILD | WS_VISIBLE;
    gauge->MoveWindow(20, 40, 260, 24);
    ASSERT_TRUE(main.Create());
    ASSERT_TRUE(gauge->IsWindow());
    EXPECT_FALSE(gauge->GetWidget()->isWindow());
    EXPECT_EQ(gauge->GetWidget()->parentWidget(), main.GetClientWidget());
    EXPECT_EQ(gauge->GetMenuBar(), nullptr);
    EXPECT_EQ(gauge->GetClientRect(), QRect(0, 0, 260, 24));
}

}  // namespace
