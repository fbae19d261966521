// SPDX-License-Identifier: MIT
// Cancel pressed in the real progress window while the search loop runs.
#include <QApplication>
#include <QPointer>
#include <QTest>

#include "platform/widget_link.h"
#include "search/search_hit.h"
#include "search/search_win.h"
#include "tests/search/fake_clock.h"
#include "tests/search/search_fixture.h"

namespace {

// Watches the gauge's paints. When the gauge first shows `cancelAt` steps done it queues a mouse click
// on Cancel: the click arrives only if the loop lets the window's input through before its next step.
class CancelPresser : public QObject {
public:
    explicit CancelPresser(std::int32_t cancelAt) : CancelAt(cancelAt) { qApp->installEventFilter(this); }
    ~CancelPresser() override { qApp->removeEventFilter(this); }

    QString Caption;
    bool ModalWhileRunning = false;
    std::int32_t HighestStepSeen = 0;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || !object->isWidgetType()) return false;
        auto* gauge = dynamic_cast<TStat*>(platform_detail::OwnerOf(static_cast<QWidget*>(object)));
        if (gauge == nullptr) return false;
        auto* progress = dynamic_cast<TSearchWin*>(gauge->GetParent());
        if (progress == nullptr || !progress->IsWindow()) return false;
        HighestStepSeen = std::max(HighestStepSeen, gauge->Value);
        Caption = progress->GetWidget()->windowTitle();
        ModalWhileRunning = QApplication::activeModalWidget() == progress->GetWidget();
        if (!Pressed && CancelAt > 0 && gauge->Value >= CancelAt) {
            Pressed = true;
            QueueCancelClick(*progress);
        }
        return false;
    }

private:
    std::int32_t CancelAt;
    bool Pressed = false;
};

class SearchCancelTest : public SearchTest {};

TEST_F(SearchCancelTest, ResultsHoldTheHitsFoundBeforeCancel) {
    // Each step takes longer than a frame, so the gauge is painted at every step, as in a slow search.
    const FakeClock clock(TSearchWin::kFrameInterval + std::chrono::milliseconds(1));
    Seed({{"Alpha", {{"Pie 1", "pie", "x"}, {"Pie 2", "pie", "x"}, {"Tart", "tart", "x"}}},
          {"Beta", {{"Pie 4", "pie", "x"}, {"Pie 5", "pie", "x"}, {"Pie 6", "pie", "x"}}}});
    Start();
    struct Case {
        int command;
        std::int32_t cancelAt;  // steps done when Cancel is pressed; 0: never
        Entries expected;
    };
    const Entries all = {"Alpha\tPie 1", "Alpha\tPie 2", "Beta\tPie 4", "Beta\tPie 5", "Beta\tPie 6"};
    const Case cases[] = {
        {CM_SEARCH_TITLE, 1, {"Alpha\tPie 1"}},
        {CM_SEARCH_TITLE, 3, {"Alpha\tPie 1", "Alpha\tPie 2"}},  // the next category is never opened
        {CM_SEARCH_INGREDIENT, 4, {"Alpha\tPie 1", "Alpha\tPie 2", "Beta\tPie 4"}},
        {CM_SEARCH_INGREDIENT, 5, {"Alpha\tPie 1", "Alpha\tPie 2", "Beta\tPie 4", "Beta\tPie 5"}},
        {CM_SEARCH_TITLE, 0, all},
    };
    for (const Case& c : cases) {
        CancelPresser presser(c.cancelAt);
        EXPECT_EQ(Search(c.command, "pie", {0, 1}), c.expected) << c.cancelAt;
        EXPECT_EQ(ProgressRunning, c.cancelAt ? 0 : 1) << c.cancelAt;
        EXPECT_EQ(presser.HighestStepSeen, c.cancelAt ? c.cancelAt : 6) << c.cancelAt;
        EXPECT_EQ(presser.Caption, c.command == CM_SEARCH_TITLE ? "Searching Recipe Titles"
                                                                 : "Searching Recipe Ingredients");
        // Nothing else of the program could be reached while the loop ran.
        EXPECT_TRUE(presser.ModalWhileRunning) << c.cancelAt;
        EXPECT_EQ(SearchHitList, nullptr);
    }
}

}  // namespace
