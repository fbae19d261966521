// SPDX-License-Identifier: MIT
// The progress window: the gauge's arithmetic, its picture pixel for pixel, and the window around it.
#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QObject>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/button.h"
#include "resources/ids.h"
#include "search/search_win.h"
#include "tests/search/fake_clock.h"

namespace {

const QRgb kLightGray = qRgb(192, 192, 192);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kOutline = qRgb(1, 0, 0);

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        win = std::make_unique<TSearchWin>(nullptr, "Searching Recipe Titles");
        ASSERT_TRUE(win->Create());
    }
    void TearDown() override {
        win->Destroy();
        win.reset();
        ProgressRunning = 0;
    }

    QImage GaugeImage() const { return win->Gauge->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QRgb Highlight() const { return win->Gauge->GetWidget()->palette().color(QPalette::Active, QPalette::Highlight).rgb(); }

    std::unique_ptr<TSearchWin> win;
};

TEST_F(ProgressWindowTest, SetValueGivesThePercentage) {
    struct Case {
        std::int32_t value, total, percent;
    };
    const Case cases[] = {
        {0, 0, 100},          // nothing to do is all done, no division by zero
        {400, 500, 80},
        {0, 7, 0},
        {0, 65535, 0},
        {7, 100, 7},
        {499, 500, 99},       // truncated, not rounded
        {500, 500, 100},
        {70000, 100000, 70},  // beyond 16 bits
        {2000000000, 2100000000, 95},  // value x 100 does not overflow
    };
    for (const Case& c : cases) {
        win->Gauge->SetValue(c.value, c.total);
        EXPECT_EQ(win->Gauge->Percent, c.percent) << c.value << " of " << c.total;
        EXPECT_EQ(win->Gauge->Value, c.value);
        EXPECT_EQ(win->Gauge->Total, c.total);
    }
}

TEST_F(ProgressWindowTest, SetTotalAndSetProgressDriveTheGauge) {
    win->SetTotal(500);
    EXPECT_EQ(win->Total, 500);
    EXPECT_EQ(win->Gauge->Value, 0);
    EXPECT_EQ(win->Gauge->Percent, 0);
    win->SetProgress(400);
    EXPECT_EQ(win->Gauge->Value, 400);
    EXPECT_EQ(win->Gauge->Total, 500);
    EXPECT_EQ(win->Gauge->Percent, 80);
}

TEST_F(ProgressWindowTest, WindowAndChildrenSitWhereDesigned) {
    QWidget* frame = win->GetWidget();
    EXPECT_EQ(frame->windowTitle(), QString("Searching Recipe Titles"));
    EXPECT_EQ(frame->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(frame->pos(), QPoint(280, 130));
    EXPECT_STREQ(win->GetClassName(), "TSearchRcpWin");
    EXPECT_STREQ(win->Gauge->GetClassName(), "TStat");

    EXPECT_EQ(win->CancelButton->GetId(), IDC_PROGRESS_CANCEL);
    EXPECT_EQ(win->CancelButton->GetWidget()->geometry(), QRect(100, 80, 120, 30));
    EXPECT_TRUE(win->CancelButton->IsDefault());
    char text[16];
    win->CancelButton->GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "Cancel");

    EXPECT_EQ(win->GaugeRect.left, 20);
    EXPECT_EQ(win->GaugeRect.top, 40);
    EXPECT_EQ(win->GaugeRect.right, 280);
    EXPECT_EQ(win->GaugeRect.bottom, 64);
    EXPECT_EQ(win->Gauge->GetWidget()->geometry(), QRect(20, 40, 260, 24));
    EXPECT_EQ(win->GetClientWidget()->palette().color(QPalette::Window).rgb(), kLightGray);
}

TEST_F(ProgressWindowTest, CancelClearsTheFlagAndClosesTheWindow) {
    enum class Way { Button, CloseBox, Escape };
    for (Way way : {Way::Button, Way::CloseBox, Way::Escape}) {
        SetUp();
        ProgressRunning = 1;
        if (way == Way::CloseBox)
            win->GetWidget()->close();
        else if (way == Way::Escape)
            QTest::keyClick(win->CancelButton->GetWidget(), Qt::Key_Escape);
        else
            win->CancelButton->Click();
        const int closeBox = static_cast<int>(way);
        EXPECT_EQ(ProgressRunning, 0) << closeBox;
        EXPECT_FALSE(win->IsWindow()) << closeBox;
        // The operation's later steps and end do no harm to the destroyed window.
        win->SetProgress(1);
        if (ProgressRunning) win->Destroy();
    }
}

TEST_F(ProgressWindowTest, SunkenTrackWithoutBarAtZero) {
    win->SetTotal(40);
    const QImage image = GaugeImage();
    ASSERT_EQ(image.size(), QSize(260, 24));
    // Grey left and top edges two pixels wide, white bottom and right edges one pixel wide.
    EXPECT_EQ(image.pixel(0, 12), kGrey);
    EXPECT_EQ(image.pixel(1, 12), kGrey);
    EXPECT_EQ(image.pixel(130, 0), kGrey);
    EXPECT_EQ(image.pixel(130, 1), kGrey);
    EXPECT_EQ(image.pixel(130, 23), kWhite);
    EXPECT_EQ(image.pixel(259, 12), kWhite);
    EXPECT_EQ(image.pixel(258, 12), kLightGray);
    EXPECT_EQ(image.pixel(130, 22), kLightGray);
    // No bar anywhere.
    for (int x = 2; x < 259; ++x) EXPECT_NE(image.pixel(x, 20), Highlight()) << x;
}

TEST_F(ProgressWindowTest, RaisedBarCoversTheFraction) {
    struct Case {
        std::int32_t value, total;
        int right;  // the bar's right edge: width x fraction - 1, truncated
    };
    const Case cases[] = {{1, 4, 64}, {400, 500, 207}, {1, 2, 129}, {3, 3, 259}, {1, 100, 1}};
    for (const Case& c : cases) {
        win->SetTotal(c.total);
        win->SetProgress(c.value);
        const QImage image = GaugeImage();
        const int row = 20;  // below the text
        if (c.right <= 1) {
            for (int x = 1; x < 259; ++x) EXPECT_NE(image.pixel(x, row), Highlight()) << c.value << " " << x;
            continue;
        }
        EXPECT_EQ(image.pixel(0, row), kGrey) << c.value;
        EXPECT_EQ(image.pixel(1, row), kOutline) << c.value;
        EXPECT_EQ(image.pixel(2, row), kWhite) << c.value;
        for (int x = 3; x < c.right - 1; ++x) ASSERT_EQ(image.pixel(x, row), Highlight()) << c.value << " " << x;
        EXPECT_EQ(image.pixel(c.right - 1, row), kGrey) << c.value;
        EXPECT_EQ(image.pixel(c.right - 1, 2), kOutline) << c.value;  // the outline's right edge, under the grey
        if (c.right < 259) {
            EXPECT_EQ(image.pixel(c.right, row), kLightGray) << c.value;
        }
        // Near-black outline on top, white just inside it, grey along the bottom.
        EXPECT_EQ(image.pixel(c.right / 2, 1), kOutline) << c.value;
        EXPECT_EQ(image.pixel(c.right / 2, 2), kWhite) << c.value;
        EXPECT_EQ(image.pixel(c.right / 2, 21), kGrey) << c.value;
        EXPECT_EQ(image.pixel(c.right / 2, 23), kWhite) << c.value;  // the track's own bottom edge
    }
}

// Where the light text lies over the grey track, looked for right of `fromX`.
QRect TextInk(const QImage& image, int fromX) {
    QRect ink;
    for (int y = 2; y < 22; ++y)
        for (int x = fromX; x < 259; ++x)
            if (qGray(image.pixel(x, y)) > qGray(kLightGray)) ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST_F(ProgressWindowTest, PercentageStandsLeftOfTheCentre) {
    QWidget* gauge = win->Gauge->GetWidget();
    const QRgb text = gauge->palette().color(QPalette::Active, QPalette::HighlightedText).rgb();
    ASSERT_EQ(text, kWhite) << "the ink search below looks for light text";
    struct Case {
        std::int32_t value, total;
        const char* label;
        int x;         // the text's left edge
        int barRight;  // the text is looked for right of the bar
    };
    // 100 % is seen over an empty track (total 0), so that no bar lies under the text.
    const Case cases[] = {{7, 100, "7%", 122, 17}, {42, 100, "42%", 114, 108}, {0, 0, "100%", 106, 0}};
    for (const Case& c : cases) {
        win->SetTotal(c.total);
        win->SetProgress(c.value);
        const QImage image = GaugeImage();
        const QRect ink = TextInk(image, c.barRight + 3);
        ASSERT_FALSE(ink.isNull()) << c.label;
        const QFontMetrics metrics(gauge->font());
        const QRect glyphs = metrics.boundingRect(QString::fromLatin1(c.label));
        // The text's cell starts at x, y = 5: its ink lies where the font puts it in that cell.
        EXPECT_NEAR(ink.left(), c.x + glyphs.left(), 1) << c.label;
        EXPECT_NEAR(ink.top(), 5 + metrics.ascent() + metrics.tightBoundingRect(QString::fromLatin1(c.label)).top(), 1)
            << c.label;
    }
}

// Counts the gauge's paints while a test feeds it values.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(ProgressWindowTest, RepaintsAtOnceOnlyWhenThePictureChanges) {
    win->SetTotal(100000);
    PaintCounter counter;
    win->Gauge->GetWidget()->installEventFilter(&counter);
    struct Step {
        std::int32_t value;
        bool repaints;
    };
    const Step steps[] = {
        {1, false},     // 0 %, bar not a pixel wide
        {100, false},   // still 0 %, bar right edge 0
        {1000, true},   // 1 %, bar 1 pixel
        {1001, false},
        {1500, true},   // bar right edge 2
        {2000, true},   // 2 %
        {2001, false},
        {100000, true},
    };
    for (const Step& s : steps) {
        const int before = counter.paints;
        win->Gauge->SetValue(s.value, 100000);
        // No return to the event loop in between: the picture is current when SetValue returns.
        EXPECT_EQ(counter.paints > before, s.repaints) << s.value;
    }
}

// The loop skips the gauge's arithmetic below NextChange: no value there may change the picture, and
// each value it looks at is one where the picture does change, for every width and total.
TEST_F(ProgressWindowTest, NextChangeIsNeverPastAChangeOfThePicture) {
    const int widths[] = {1, 2, 7, 100, 260, 999, 2048, 2500};
    const std::int32_t totals[] = {1, 2, 3, 99, 100, 101, 257, 65535, 165535, 1000003, 13107000, 2147483647};
    for (int width : widths) {
        win->Gauge->MoveWindow(0, 0, width, 24, false);
        ASSERT_EQ(win->Gauge->GetClientRect().width(), width);
        for (std::int32_t total : totals) {
            win->Gauge->Update(0, total);
            std::int32_t at = 0;
            int looks = 0;
            while (at < total) {
                const std::int32_t next = win->Gauge->NextChange();
                ASSERT_GT(next, at) << width << " " << total;
                ASSERT_LE(next, total);
                // The picture is a rising step function of the value: unchanged just below the next
                // value looked at, it is unchanged all the way there.
                if (next - 1 > at) {
                    ASSERT_FALSE(win->Gauge->Update(next - 1, total)) << width << " " << total << " " << next;
                }
                const bool changed = win->Gauge->Update(next, total);
                if (next < total) {
                    ASSERT_TRUE(changed) << width << " " << total << " " << next;
                }
                at = next;
                ++looks;
            }
            // One look per percent and per pixel of the bar at most.
            EXPECT_LE(looks, 100 + width + 1) << width << " " << total;
        }
    }
}

// While the operation waits for its files it calls again with the same count; input must still get
// through every kInputInterval (Cancel answers), not only every kStepsPerClockCheck calls.
TEST_F(ProgressWindowTest, AWaitWithTheSameCountStillLetsInputThrough) {
    constexpr std::chrono::milliseconds kTick{2};
    const FakeClock clock(kTick);
    win->SetTotal(100000);
    win->SetProgress(500);
    bool delivered = false;
    QMetaObject::invokeMethod(qApp, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    int calls = 0;
    while (!delivered && calls < 1000) {
        win->SetProgress(500);
        ++calls;
    }
    ASSERT_TRUE(delivered);
    // One reading of the clock per call: through within the input interval of waiting.
    EXPECT_LE(calls, TSearchWin::kInputInterval / kTick + 1);
}

// Records what the gauge showed at each of its paints, and when.
class PaintLog : public QObject {
public:
    explicit PaintLog(TStat* gauge) : Gauge(gauge) { gauge->GetWidget()->installEventFilter(this); }
    struct Paint {
        std::int32_t value, percent;
        std::chrono::steady_clock::time_point at;
    };
    std::vector<Paint> paints;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) paints.push_back({Gauge->Value, Gauge->Percent, FakeClock::Now()});
        return false;
    }

private:
    TStat* Gauge;
};

TEST_F(ProgressWindowTest, ALoopRepaintsTheGaugeOnceAFrameAndAlwaysAtTheEnd) {
    struct Case {
        const char* name;
        std::chrono::microseconds perClockRead;
        std::int32_t total;
    };
    const Case cases[] = {
        {"fast steps, many of them", std::chrono::microseconds(50), 200000},
        {"fast steps, few of them", std::chrono::microseconds(50), 7},
        {"steps slower than a frame", std::chrono::microseconds(20000), 300},
    };
    for (const Case& c : cases) {
        const FakeClock clock(c.perClockRead);
        win->SetTotal(c.total);
        PaintLog log(win->Gauge);
        int changes = 0;
        for (std::int32_t done = 1; done <= c.total; ++done) {
            const int before = win->Gauge->Percent;
            win->SetProgress(done);
            changes += win->Gauge->Percent != before;
        }
        ASSERT_FALSE(log.paints.empty()) << c.name;
        // 100 % is always shown, and it is the last picture.
        EXPECT_EQ(log.paints.back().value, c.total) << c.name;
        EXPECT_EQ(log.paints.back().percent, 100) << c.name;
        for (std::size_t i = 1; i + 1 < log.paints.size(); ++i)
            EXPECT_GE(log.paints[i].at - log.paints[i - 1].at, TSearchWin::kFrameInterval) << c.name << " paint " << i;
        if (c.perClockRead >= TSearchWin::kFrameInterval) {
            // Slow steps: every change of the percentage is seen.
            EXPECT_GE(static_cast<int>(log.paints.size()), changes) << c.name;
        } else if (c.total > 1000) {
            // Fast steps: far fewer paints than pictures.
            EXPECT_LT(static_cast<int>(log.paints.size()), changes / 4) << c.name;
        }
    }
}

// Passing over the steps QuietSteps names, and calling SetProgress only for the others, is seen as a
// call for every step: the same paints at the same moments, the same clock reads, the same state after.
TEST_F(ProgressWindowTest, StepsPassedOverQuietlyLookLikeACallForEach) {
    struct Run {
        std::vector<PaintLog::Paint> paints;
        std::chrono::steady_clock::time_point end;
        std::int32_t value, percent, quietAfter;
        int calls = 0;
    };
    const std::int32_t totals[] = {7, 300, 65535, 200000};
    for (const std::int32_t total : totals) {
        Run runs[2];
        for (int passing = 0; passing < 2; ++passing) {
            const FakeClock clock(std::chrono::microseconds(50));
            win->SetTotal(total);
            PaintLog log(win->Gauge);
            for (std::int32_t done = 1; done <= total;) {
                const std::int32_t quiet = passing ? std::min(win->QuietSteps(), total - done) : 0;
                if (quiet > 0) {
                    win->PassQuietSteps(quiet);
                    done += quiet;
                    continue;
                }
                win->SetProgress(done++);
                ++runs[passing].calls;
            }
            runs[passing].paints = log.paints;
            runs[passing].end = FakeClock::Now();
            runs[passing].value = win->Gauge->Value;
            runs[passing].percent = win->Gauge->Percent;
            runs[passing].quietAfter = win->QuietSteps();
        }
        ASSERT_EQ(runs[0].paints.size(), runs[1].paints.size()) << total;
        for (std::size_t i = 0; i < runs[0].paints.size(); ++i) {
            EXPECT_EQ(runs[0].paints[i].value, runs[1].paints[i].value) << total << " paint " << i;
            EXPECT_EQ(runs[0].paints[i].percent, runs[1].paints[i].percent) << total << " paint " << i;
            EXPECT_EQ(runs[0].paints[i].at, runs[1].paints[i].at) << total << " paint " << i;
        }
        EXPECT_EQ(runs[0].end, runs[1].end) << total;
        EXPECT_EQ(runs[1].value, total) << total;
        EXPECT_EQ(runs[1].percent, 100) << total;
        EXPECT_EQ(runs[0].quietAfter, runs[1].quietAfter) << total;
        // A long run is mostly passed over.
        if (total >= 65535) {
            EXPECT_LT(runs[1].calls, runs[0].calls / 8) << total;
        }
    }
}

}  // namespace
