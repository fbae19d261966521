// SPDX-License-Identifier: MIT
// The progress window of Save Category, watched through its real gauge and frame: its caption, its
// total, one step after each copy and each record, the window closed at the end, and a Cancel in the
// middle that closes the window while the save runs to its end.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "platform/widget_link.h"
#include "search/search_win.h"
#include "tests/search/fake_clock.h"
#include "tests/transfer/transfer_fixture.h"

namespace {

constexpr int kStepsPerCategory = 3;  // the index copy, the data copy, the record

// What the export directory holds at one moment.
struct ExportState {
    int indexCopies = 0;
    int dataCopies = 0;
    int records = 0;  // whole records after the count of the exported index
    bool operator==(const ExportState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ExportState& s) {
    return os << "{" << s.indexCopies << " index copies, " << s.dataCopies << " data copies, " << s.records
              << " records}";
}

ExportState StateOf(const std::string& dir) {
    namespace fs = std::filesystem;
    ExportState s;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == "catgeory.idx") {
            const auto size = static_cast<int>(fs::file_size(entry.path()));
            s.records = size < 2 ? 0 : (size - 2) / static_cast<int>(kFormatCategoryRecordBytes);
        } else if (entry.path().extension() == ".idx") {
            ++s.indexCopies;
        } else if (entry.path().extension() == ".rcp") {
            ++s.dataCopies;
        }
    }
    return s;
}

// Where the export stands once `steps` steps are done: categories go one after another, each with
// its index copy, then its data copy, then its record.
ExportState AfterSteps(int steps) {
    const int whole = steps / kStepsPerCategory;
    const int part = steps % kStepsPerCategory;
    return {whole + (part >= 1 ? 1 : 0), whole + (part >= 2 ? 1 : 0), whole};
}

struct GaugePicture {
    std::int32_t value, total, percent;
    QString caption;
    const TWindow* owner;
    ExportState exported;  // at the moment the gauge showed it
};

// Watches the progress window: every new picture of its gauge, and the moment its frame is hidden.
// With cancelAt > 0 it presses Cancel, as the user would, once the gauge shows that many steps.
class ProgressWatcher : public QObject {
public:
    ProgressWatcher(std::string exportDir, const TestScript& script, std::int32_t cancelAt)
        : ExportDir(std::move(exportDir)), Script(script), CancelAt(cancelAt) {
        qApp->installEventFilter(this);
    }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    std::vector<GaugePicture> Pictures;
    bool Hidden = false;
    ExportState ExportedWhenHidden;
    std::int16_t RunningWhenHidden = -1;
    std::size_t MessagesWhenHidden = 0;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (!object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        if (event->type() == QEvent::Hide && Frame != nullptr && widget == Frame && !Hidden) {
            Hidden = true;
            ExportedWhenHidden = StateOf(ExportDir);
            RunningWhenHidden = ProgressRunning;
            MessagesWhenHidden = Script.Messages().size();
        }
        if (event->type() != QEvent::Paint) return false;
        auto* gauge = dynamic_cast<TStat*>(platform_detail::OwnerOf(widget));
        auto* progress = gauge ? dynamic_cast<TSearchWin*>(gauge->GetParent()) : nullptr;
        if (progress == nullptr || !progress->IsWindow()) return false;
        Frame = progress->GetWidget();
        if (!Pictures.empty() && Pictures.back().value == gauge->Value && Pictures.back().total == gauge->Total)
            return false;  // the same picture painted again
        Pictures.push_back({gauge->Value, gauge->Total, gauge->Percent, Frame->windowTitle(), progress->GetParent(),
                            StateOf(ExportDir)});
        if (!Pressed && CancelAt > 0 && gauge->Value >= CancelAt) {
            Pressed = true;
            QueueCancelClick(*progress);
        }
        return false;
    }

private:
    std::string ExportDir;
    const TestScript& Script;
    std::int32_t CancelAt;
    bool Pressed = false;
    QPointer<QWidget> Frame;
};

struct ProgressCase {
    const char* what;
    std::vector<int> chosen;  // positions in the list
    std::int32_t cancelAt;    // steps done when Cancel is pressed; 0: never
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.what; }

class SaveCategoryProgressTest : public TransferTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(SaveCategoryProgressTest, GaugeFollowsEveryStepAndCancelOnlyClosesTheWindow) {
    const ProgressCase& c = GetParam();
    Seed({{"Breads", {{"Rye", "rye\r\n", "Bake."}}},
          {"Cakes", {{"Sponge", "eggs\r\n", "Whisk."}, {"Tart", "pastry\r\n", "Fill."}}},
          {"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    const int chosen = static_cast<int>(c.chosen.size());
    const std::int32_t total = kStepsPerCategory * chosen;
    const std::int32_t last = c.cancelAt ? c.cancelAt : total;  // the last step the window shows

    ProgressRunning = 0;  // the save itself says that it runs
    // More than a frame passes between two steps, so that the gauge shows each of them.
    FakeClock clock(std::chrono::milliseconds(20));
    ProgressWatcher watcher(ExportDir(), script, c.cancelAt);
    SaveCategories(ExportDir(), c.chosen);  // expects "Categories have been Saved"
    EXPECT_EQ(script.Pending(), 0u) << c.what;

    // One picture before the first step and one after each step, in order, up to the Cancel.
    ASSERT_EQ(watcher.Pictures.size(), static_cast<std::size_t>(last + 1)) << c.what;
    for (std::int32_t step = 0; step <= last; ++step) {
        const GaugePicture& p = watcher.Pictures[static_cast<std::size_t>(step)];
        EXPECT_EQ(p.caption, "Saving Categories") << c.what << " step " << step;
        EXPECT_EQ(p.owner, &Win()) << c.what << " step " << step;
        EXPECT_EQ(p.total, total) << c.what << " step " << step;
        EXPECT_EQ(p.value, step) << c.what;
        EXPECT_EQ(p.percent, step * 100 / total) << c.what << " step " << step;
        EXPECT_EQ(p.exported, AfterSteps(step)) << c.what << " step " << step;
    }
    if (!c.cancelAt) {
        EXPECT_EQ(watcher.Pictures.back().percent, 100) << c.what;
    }

    // The window goes before the closing message: at the end, or at once on Cancel.
    ASSERT_TRUE(watcher.Hidden) << c.what;
    EXPECT_EQ(watcher.MessagesWhenHidden, 0u) << c.what;
    EXPECT_EQ(watcher.ExportedWhenHidden, AfterSteps(last)) << c.what;
    EXPECT_EQ(watcher.RunningWhenHidden, c.cancelAt ? 0 : 1) << c.what;
    EXPECT_EQ(ProgressRunning, c.cancelAt ? 0 : 1) << c.what;

    // A Cancel does not stop the save: every chosen category is in the export.
    EXPECT_EQ(StateOf(ExportDir()), AfterSteps(total)) << c.what;
    ASSERT_EQ(script.Messages().size(), 1u) << c.what;
    EXPECT_EQ(script.Messages()[0].Owner, &Win()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SaveCategoryProgressTest,
    ::testing::Values(ProgressCase{"one category of three", {1}, 0},
                      ProgressCase{"the first and the last", {0, 2}, 0},
                      ProgressCase{"all three", {0, 1, 2}, 0},
                      ProgressCase{"Cancel after the first index copy", {0, 1, 2}, 1},
                      ProgressCase{"Cancel between two categories", {0, 1, 2}, 3},
                      ProgressCase{"Cancel before the last record", {0, 2}, 5}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
