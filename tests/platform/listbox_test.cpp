#include <gtest/gtest.h>

#include <QImage>
#include <QListView>
#include <QTest>
#include <string>
#include <vector>

#include "platform/dialog_units.h"
#include "platform/framework.h"

namespace {

constexpr int kSingleList = 103;
constexpr int kMultiList = 104;
constexpr int kQuietList = 105;

class ListHost : public TFrameWindow {
public:
    ListHost() : TFrameWindow(nullptr, "Lists") {
        Attr.W = 500;
        Attr.H = 400;
        Single = new TListBox(this, kSingleList, 10, 10, 200, 150);
        Multi = new TListBox(this, kMultiList, 220, 10, 200, 150);
        Multi->Attr.Style |= LBS_MULTIPLESEL;
        Quiet = new TListBox(this, kQuietList, 10, 200, 200, 100);
        Quiet->Attr.Style &= ~LBS_NOTIFY;
        Create();
    }
    const TResponseTable& GetResponseTable() const override {
        static const TResponseEntry entries[] = {
            EvListSelChange(kSingleList, &ListHost::SingleSel),
            EvListDblClk(kSingleList, &ListHost::SingleDbl),
            EvListSelChange(kMultiList, &ListHost::MultiSel),
            EvListSelChange(kQuietList, &ListHost::QuietSel),
        };
        static const TResponseTable table(&TFrameWindow::GetResponseTable(), entries);
        return table;
    }
    void SingleSel() { Log.push_back("sel " + std::to_string(Single->GetSelIndex())); }
    void SingleDbl() { Log.push_back("dbl " + std::to_string(Single->GetSelIndex())); }
    void MultiSel() { Log.push_back("multi"); }
    void QuietSel() { Log.push_back("quiet"); }

    TListBox* Single;
    TListBox* Multi;
    TListBox* Quiet;
    std::vector<std::string> Log;
};

std::string At(const TListBox& list, int index) {
    char buffer[256];
    EXPECT_GE(list.GetString(buffer, sizeof buffer, index), 0);
    return buffer;
}

QPoint CentreOf(TListBox& list, int row) {
    auto* view = static_cast<QListView*>(list.GetWidget());
    return view->visualRect(view->model()->index(row, 0)).center();
}

QWidget* Viewport(TListBox& list) { return static_cast<QListView*>(list.GetWidget())->viewport(); }

TEST(ListBox, SortedAddReportsWhereItPlacedTheString) {
    ListHost host;
    struct Step {
        const char* text;
        int position;
    } steps[] = {
        {"Soups", 0}, {"apples", 0}, {"Breads", 1}, {"soups", 3},  // equal without case: after the one there
        {"SOUPS", 4}, {"Zucchini", 5}, {"", 0}, {"Apples", 2}, {"b", 3},
    };
    for (const Step& s : steps)
        EXPECT_EQ(host.Single->AddString(s.text), s.position) << s.text;
    const std::vector<std::string> expected = {"", "apples", "Apples", "b", "Breads", "Soups", "soups", "SOUPS", "Zucchini"};
    ASSERT_EQ(host.Single->GetCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(At(*host.Single, static_cast<int>(i)), expected[i]);
}

TEST(ListBox, InsertAtAPositionIgnoresTheSortStyle) {
    ListHost host;
    EXPECT_EQ(host.Single->InsertString("zeta", -1), 0);
    EXPECT_EQ(host.Single->InsertString("alpha", -1), 1);
    EXPECT_EQ(host.Single->InsertString("mid", 1), 1);
    EXPECT_EQ(At(*host.Single, 0), "zeta");
    EXPECT_EQ(At(*host.Single, 1), "mid");
    EXPECT_EQ(At(*host.Single, 2), "alpha");
    EXPECT_EQ(host.Single->InsertString("bad", 9), LB_ERR);
}

TEST(ListBox, FillingInOrderAppends) {
    ListHost host;
    constexpr int kEntries = 65535;
    for (int i = 0; i < kEntries; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Item %05d", i);
        ASSERT_EQ(host.Single->AddString(name), i);
    }
    EXPECT_EQ(host.Single->GetCount(), kEntries);
    EXPECT_EQ(host.Single->AddString("item 00000"), 1);  // equal to the first: right after it
    EXPECT_EQ(host.Single->AddString("Item 32767x"), 32769);
}

TEST(ListBox, DeleteClearAndFind) {
    ListHost host;
    for (const char* name : {"Cakes", "Breads", "Biscuits", "Soups"})
        host.Single->AddString(name);
    EXPECT_EQ(host.Single->FindString("b"), 0);
    EXPECT_EQ(host.Single->FindString("BR"), 1);
    EXPECT_EQ(host.Single->FindString("b", 0), 1);
    EXPECT_EQ(host.Single->FindString("b", 1), 0);  // wraps round
    EXPECT_EQ(host.Single->FindString("x"), LB_ERR);
    EXPECT_EQ(host.Single->DeleteString(1), 3);
    EXPECT_EQ(At(*host.Single, 1), "Cakes");
    EXPECT_EQ(host.Single->DeleteString(3), LB_ERR);
    host.Single->ClearList();
    EXPECT_EQ(host.Single->GetCount(), 0);
    EXPECT_EQ(host.Single->FindString("c"), LB_ERR);
}

TEST(ListBox, SingleSelectionByTheProgramNotifiesNothing) {
    ListHost host;
    for (const char* name : {"a", "b", "c"})
        host.Single->AddString(name);
    EXPECT_EQ(host.Single->GetSelIndex(), LB_ERR);
    EXPECT_EQ(host.Single->SetSelIndex(2), 2);
    EXPECT_EQ(host.Single->GetSelIndex(), 2);
    EXPECT_EQ(host.Single->SetSelIndex(-1), LB_ERR);
    EXPECT_EQ(host.Single->GetSelIndex(), LB_ERR);
    host.Single->SetSelIndex(1);
    host.Single->DeleteString(1);
    EXPECT_EQ(host.Single->GetSelIndex(), LB_ERR);
    EXPECT_TRUE(host.Log.empty());
}

TEST(ListBox, UserSelectionNotifiesAlsoOnTheSelectedEntry) {
    ListHost host;
    for (const char* name : {"a", "b", "c"})
        host.Single->AddString(name);
    QTest::mouseClick(Viewport(*host.Single), Qt::LeftButton, {}, CentreOf(*host.Single, 1));
    QTest::mouseClick(Viewport(*host.Single), Qt::LeftButton, {}, CentreOf(*host.Single, 1));
    QTest::keyClick(host.Single->GetWidget(), Qt::Key_Down);
    QTest::mouseDClick(Viewport(*host.Single), Qt::LeftButton, {}, CentreOf(*host.Single, 0));
    const std::vector<std::string> expected = {"sel 1", "sel 1", "sel 2", "sel 0", "dbl 0"};
    EXPECT_EQ(host.Log, expected);
}

TEST(ListBox, WithoutNotifyStyleNothingIsReported) {
    ListHost host;
    host.Quiet->AddString("a");
    QTest::mouseClick(Viewport(*host.Quiet), Qt::LeftButton, {}, CentreOf(*host.Quiet, 0));
    EXPECT_EQ(host.Quiet->GetSelIndex(), 0);
    EXPECT_TRUE(host.Log.empty());
}

TEST(ListBox, MultipleSelection) {
    ListHost host;
    for (const char* name : {"a", "b", "c", "d", "e"})
        host.Multi->AddString(name);
    EXPECT_EQ(host.Multi->GetSelCount(), 0);
    QTest::mouseClick(Viewport(*host.Multi), Qt::LeftButton, {}, CentreOf(*host.Multi, 3));
    QTest::mouseClick(Viewport(*host.Multi), Qt::LeftButton, {}, CentreOf(*host.Multi, 1));
    EXPECT_EQ(host.Multi->GetSelIndexes(), (std::vector<int>{1, 3}));  // ascending, whatever the click order
    QTest::mouseClick(Viewport(*host.Multi), Qt::LeftButton, {}, CentreOf(*host.Multi, 3));  // toggles off
    EXPECT_EQ(host.Multi->GetSelIndexes(), (std::vector<int>{1}));
    EXPECT_EQ(host.Log, (std::vector<std::string>{"multi", "multi", "multi"}));
    for (int i = 0; i < host.Multi->GetCount(); ++i)
        host.Multi->SetSel(i, true);
    EXPECT_EQ(host.Multi->GetSelCount(), 5);
    int rows[3] = {};
    EXPECT_EQ(host.Multi->GetSelIndexes(rows, 3), 3);
    EXPECT_EQ(rows[2], 2);
    host.Multi->SetSel(-1, false);
    host.Multi->SetSel(1, true);
    host.Multi->SetSel(3, true);
    EXPECT_EQ(host.Multi->DeleteString(0), 4);
    EXPECT_EQ(host.Multi->GetSelIndexes(), (std::vector<int>{0, 2}));  // the same entries stay selected
    EXPECT_EQ(host.Multi->DeleteString(0), 3);
    EXPECT_EQ(host.Multi->GetSelIndexes(), (std::vector<int>{1}));
    host.Multi->SetSel(-1, false);
    EXPECT_EQ(host.Multi->GetSelCount(), 0);
    EXPECT_TRUE(host.Multi->GetSel(0) == false);
    EXPECT_EQ(host.Log.size(), 3u);  // program selection reported nothing
}

TEST(ListBox, GetStringKeepsSizeMinusOne) {
    ListHost host;
    host.Single->AddString("Casseroles");
    char small[5];
    EXPECT_EQ(host.Single->GetString(small, sizeof small, 0), 4);
    EXPECT_STREQ(small, "Cass");
    EXPECT_EQ(host.Single->GetStringLen(0), 10);
    EXPECT_EQ(host.Single->GetString(small, sizeof small, 1), LB_ERR);
}

// Columns of "a\tb" entries start at the tab stops, given in dialog units of the list's font.
int FirstInkColumn(TListBox& list, int tabStop) {
    list.SetTabStops(1, &tabStop);
    const QImage image = list.GetWidget()->grab().toImage();
    const QRect row = static_cast<QListView*>(list.GetWidget())->visualRect(static_cast<QListView*>(list.GetWidget())->model()->index(0, 0));
    for (int x = row.left() + 1; x < image.width(); ++x)
        for (int y = row.top() + 1; y < row.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

TEST(ListBox, TabStopsPlaceTheColumns) {
    ListHost host;
    host.Quiet->InsertString("\tX", -1);
    const int near = FirstInkColumn(*host.Quiet, 20);
    const int far = FirstInkColumn(*host.Quiet, 60);
    ASSERT_GT(near, 0);
    const DialogBaseUnits base = BaseUnitsOf(host.Quiet->GetWidget()->font());
    EXPECT_EQ(far - near, 60 * base.X / 4 - 20 * base.X / 4);
}

}  // namespace
