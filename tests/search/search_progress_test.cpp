// SPDX-License-Identifier: MIT
// A search over large categories and over categories whose index a recovery makes shorter than the
// count said: every hit is found wherever it lies, and the gauge still comes to its end.
#include <QApplication>
#include <fstream>
#include <set>

#include "platform/widget_link.h"
#include "store/atomic_write.h"
#include "tests/search/fake_clock.h"
#include "tests/search/search_fixture.h"
#include "tests/store/store_image.h"

namespace {

// Records the highest value and the total the gauge is painted with.
class GaugeWatcher : public QObject {
public:
    GaugeWatcher() { qApp->installEventFilter(this); }
    ~GaugeWatcher() override { qApp->removeEventFilter(this); }
    std::int32_t Highest = -1, Total = -1;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || !object->isWidgetType()) return false;
        if (auto* gauge = dynamic_cast<TStat*>(platform_detail::OwnerOf(static_cast<QWidget*>(object)))) {
            Highest = std::max(Highest, gauge->Value);
            Total = gauge->Total;
        }
        return false;
    }
};

class SearchProgressTest : public SearchTest {};

TEST_F(SearchProgressTest, TheGaugeComesToItsEndThoughEachIndexIsShorterThanItsCount) {
    // Every step takes longer than a frame: the gauge is painted at each.
    const FakeClock clock(TSearchWin::kFrameInterval + std::chrono::milliseconds(1));
    Seed({{"Alpha", {{"Pie 1", "pie", "x"}, {"Pie 2", "pie", "x"}, {"Pie 3", "pie", "x"}}},
          {"Beta", {{"Pie 4", "pie", "x"}, {"Pie 5", "pie", "x"}, {"Pie 6", "pie", "x"}}}});
    Start();
    // Each category's rewrite of its index was cut short before its rename: only the first record
    // had been written. The search recovers each when it comes to it.
    for (int position : {0, 1}) {
        const std::string index = DataPath(FieldText(GetCategory(position)->Rec.IndexFile));
        RecipeRec rec{};
        SetField(rec.Title, position == 0 ? "Pie 1" : "Pie 4");
        std::ofstream pending(WithExtension(index, kPendingIndexExtension), std::ios::binary);
        pending.write(reinterpret_cast<const char*>(&rec), sizeof rec);
    }
    GaugeWatcher gauge;
    EXPECT_EQ(Search(CM_SEARCH_TITLE, "pie", {0, 1}), (Entries{"Alpha\tPie 1", "Beta\tPie 4"}));
    EXPECT_EQ(gauge.Total, 6);
    EXPECT_EQ(gauge.Highest, 6) << "the gauge stopped short of its end";
}

}  // namespace

namespace {

// A category of 20,000 recipes read in chunks and pieces: the hits on either side of each chunk's
// and each piece's edge, and at the very end, are all found, in the category's order.
TEST_F(SearchProgressTest, HitsOnEachSideOfTheChunkAndPieceEdgesOfALargeCategoryAreFound) {
    constexpr std::size_t kRecipes = 20000;
    const std::set<std::size_t> needles = {0, 1023, 1024, 2047, 8191, 8192, 16384, kRecipes - 1};
    std::vector<RecordSpec> records;
    Entries expected;
    char title[32];
    for (std::size_t i = 0; i < kRecipes; ++i) {
        const bool needle = needles.count(i) != 0;
        std::snprintf(title, sizeof title, needle ? "R%05zu needle" : "R%05zu", i);
        // Ingredients "x" at offset 0 for most, "needle" at offset 1 for the needles.
        records.push_back({title, needle ? 1u : 0u, static_cast<std::uint16_t>(needle ? 6 : 1), 0});
        if (needle) expected.push_back(std::string("Big\t") + title);
    }
    WriteFileBytes(DataPath("BIG.idx"), RecipeIndexBytes(records));
    WriteFileBytes(DataPath("BIG.rcp"), BytesOf("xneedle"));
    WriteFileBytes(DataPath("category.idx"),
                   CategoryIndexBytes({{"Big", "BIG.idx", "BIG.rcp", static_cast<std::uint16_t>(kRecipes)}}));
    Start();
    EXPECT_EQ(Search(CM_SEARCH_TITLE, "needle", {0}), expected);
    EXPECT_EQ(Search(CM_SEARCH_INGREDIENT, "needle", {0}), expected);
}

}  // namespace
