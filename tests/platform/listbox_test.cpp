// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ansi.h"
#include "platform/dialog_units.h"
#include "platform/framework.h"

namespace {

// Exercises list boxes through both of their faces: the calls a program makes and the Qt view a
// user clicks. ListHost owns four lists that differ in style and logs the notifications that reach
// its handlers, so a test can compare the log with what was done. Sorting is checked against a
// model written out here, the Expected functions, and edits are checked against a plain vector
// that receives the same changes. Texts go in and come out as Windows-1252 bytes, while the view's
// model holds Unicode.
constexpr int kSingleList = 103;
constexpr int kMultiList = 104;
constexpr int kQuietList = 105;
constexpr int kPlainList = 106;

// Creates itself in its constructor, so a test can fill and click the lists at once. Styles
// therefore have to be settled in the constructor, ahead of Create().
class ListHost : public TFrameWindow {
public:
    ListHost() : TFrameWindow(nullptr, "Lists") {
        Attr.W = 500;
        Attr.H = 400;
        Single = new TListBox(this, kSingleList, 10, 10, 200, 150);
        Multi = new TListBox(this, kMultiList, 220, 10, 200, 150);
        Multi->Attr.Style |= LBS_MULTIPLESEL;
        Quiet = new TListBox(this, kQuietList, 10, 200, 200, 100);
        // QuietSel stays in the response table all the same, so an empty log shows that the
        // missing style held the report back, not a missing handler.
        Quiet->Attr.Style &= ~LBS_NOTIFY;
        Plain = new TListBox(this, kPlainList, 220, 200, 200, 100);
        // Without the sort style AddString appends; the other lists keep it, which is why tests
        // that need fixed positions in them call InsertString.
        Plain->Attr.Style &= ~LBS_SORT;
        Create();
    }
    const TResponseTable& GetResponseTable() const override {
        static const TResponseEntry entries[] = {
            EvListSelChange(kSingleList, &ListHost::SingleSel),
            EvListDblClk(kSingleList, &ListHost::SingleDbl),
            EvListSelChange(kMultiList, &ListHost::MultiSel),
            EvListSelChange(kQuietList, &ListHost::QuietSel),
        };
        // Static, so that the returned reference outlives the call.
        static const TResponseTable table(&TFrameWindow::GetResponseTable(), entries);
        return table;
    }
    // Reads the selection while the notification is being handled, so the log also proves that the
    // new index is already in place by then.
    void SingleSel() { Log.push_back("sel " + std::to_string(Single->GetSelIndex())); }
    void SingleDbl() { Log.push_back("dbl " + std::to_string(Single->GetSelIndex())); }
    void MultiSel() { Log.push_back("multi"); }
    void QuietSel() { Log.push_back("quiet"); }

    TListBox* Single;
    TListBox* Multi;
    TListBox* Quiet;
    TListBox* Plain;
    std::vector<std::string> Log;
};

// Suits entries of up to 255 characters: GetString cuts a longer one to fit the buffer and its
// terminating zero.
std::string At(const TListBox& list, int index) {
    char buffer[256];
    EXPECT_GE(list.GetString(buffer, sizeof buffer, index), 0);
    return buffer;
}

// The point is in viewport coordinates, so mouse events aimed at it must go to the viewport and
// not to the list widget itself.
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
    // The position reported is the one at the moment of adding. When "Apples" arrives the list
    // begins "", "apples", "Breads", so it lands at 2, after its equal; "b" then goes in at 3,
    // ahead of "Breads".
    for (const Step& s : steps)
        EXPECT_EQ(host.Single->AddString(s.text), s.position) << s.text;
    const std::vector<std::string> expected = {"", "apples", "Apples", "b", "Breads", "Soups", "soups", "SOUPS", "Zucchini"};
    ASSERT_EQ(host.Single->GetCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(At(*host.Single, static_cast<int>(i)), expected[i]);
}

// The fold of each Windows-1252 byte, written out: its character's code point, with the capitals
// folded to the small letters (A-Z, 0xC0-0xDE but the multiplication sign, and the four capitals
// among 0x80-0x9F) and the micro sign to the Greek small mu.
char16_t ExpectedFold(unsigned char byte) {
    // In these ranges byte and code point are the same number and a capital lies 32 below its
    // small letter: 0xC8 gives 0xE8. 0xD7 is left out because adding 32 would turn the
    // multiplication sign into the division sign, 0xF7.
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<char16_t>(byte + ('a' - 'A'));
    // These fold to code points that differ from the byte. 0x9F gives U+00FF, the same fold as
    // byte 0xFF, so those two count as equal.
    switch (byte) {
    case 0x8A: return u'\u0161';  // S caron
    case 0x8C: return u'\u0153';  // OE
    case 0x8E: return u'\u017E';  // Z caron
    case 0x9F: return u'\u00FF';  // Y diaeresis
    case 0xB5: return u'\u03BC';  // micro sign
    default: break;
    }
    const char c = static_cast<char>(byte);
    return ansi::ToQString(std::string_view(&c, 1)).front().unicode();
}

// The letter an accented letter sorts with: its base letter, from the character's canonical
// decomposition; every other byte sorts as itself.
char16_t ExpectedBase(unsigned char byte) {
    const char c = static_cast<char>(byte);
    const QString s = ansi::ToQString(std::string_view(&c, 1));
    // Full decomposition puts the base letter first: 0xC8 becomes E plus a grave accent and yields
    // 'e'. Letters that do not decompose, such as sharp s or the OE ligature, fail the a to z test
    // and sort by their fold.
    if (byte >= 0x80 && s.front().isLetter()) {
        const QChar base = s.normalized(QString::NormalizationForm_D).front().toLower();
        if (base >= QLatin1Char('a') && base <= QLatin1Char('z')) return base.unicode();
    }
    return ExpectedFold(byte);
}

TEST(ListBox, EveryByteSortsByItsBaseLetterThenItsCaseFoldedCodePoint) {
    ListHost host;
    // Every byte twice, upwards and then downwards: two bytes that fold alike end up as a, b, b, a
    // (each after its equals), two that differ as a, a, b, b.
    std::vector<unsigned char> added;
    // Starts at 1 because a zero byte would end the string.
    for (int b = 1; b <= 255; ++b)
        added.push_back(static_cast<unsigned char>(b));
    for (int b = 255; b >= 1; --b)
        added.push_back(static_cast<unsigned char>(b));
    for (unsigned char b : added) {
        const char text[2] = {static_cast<char>(b), '\0'};
        ASSERT_GE(host.Single->AddString(text), 0);
    }
    std::vector<unsigned char> expected = added;
    // Must be a stable sort: bytes with equal keys keep the order they were added in, which is
    // what AddString does by placing a string after its equals.
    std::stable_sort(expected.begin(), expected.end(),
                     [](unsigned char a, unsigned char b) {
                         // The base letter decides first and the fold breaks ties: 'e' is (65, 65)
                         // in hex, e grave (65, E8) and e acute (65, E9), so all three come before
                         // 'f'.
                         return std::pair(ExpectedBase(a), ExpectedFold(a)) < std::pair(ExpectedBase(b), ExpectedFold(b));
                     });
    ASSERT_EQ(host.Single->GetCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(At(*host.Single, static_cast<int>(i))[0]), expected[i]) << "entry " << i;
}

TEST(ListBox, AccentedNamesCompareWithoutCase) {
    ListHost host;
    // Where b goes against a: -1 before it, 0 equal without case, 1 after it.
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"Cr\xe8me br\xfbl\xe9" "e", "CR\xc8ME BR\xdbL\xc9" "E", 0},
        {"\x8cufs en meurette", "\x9cufs en meurette", 0},
        {"\x8atrukli", "\x9atrukli", 0},
        {"\x9f", "\xff", 0},
        {"Cr\xe8me", "Cr\xe9me", 1},   // e grave before e acute
        {"Strasse", "Stra\xdf" "e", 1},  // sharp s is one letter of its own, after z
        {"Zucker", "\x9cufs", 1},     // OE after every Latin-1 letter
        {"\xff", "\xb5g", 1},          // the micro sign folds to mu, after Y diaeresis
        {"\xb5g", "\x80", 1},          // ... and before the euro sign
        {"\xd7", "\xf7", 1},           // multiplication and division signs are no case pair
        {"Caf\xe9", "Cafe", -1},
    };
    for (const Case& c : cases) {
        // The order is read from where the second string lands, tried both ways round. Equal
        // strings go after the one already there, so position 1 both times means equal. For
        // "Caf\xe9" and "Cafe" the second lands at 0, which gives -1.
        host.Single->ClearList();
        host.Single->AddString(c.a);
        const int bAfterA = host.Single->AddString(c.b);
        host.Single->ClearList();
        host.Single->AddString(c.b);
        const int aAfterB = host.Single->AddString(c.a);
        const int order = (bAfterA == 1 && aAfterB == 1) ? 0 : (bAfterA == 1 ? 1 : -1);
        EXPECT_EQ(order, c.order) << c.a << " / " << c.b;
    }
    // Sorted, the three names stand as the creme entry at 0, Strasse with sharp s at 1 and the OE
    // word at 2; the searches below expect these positions.
    host.Single->ClearList();
    for (const char* name : {"Stra\xdf" "e", "\x8cufs", "Cr\xc8me"})
        host.Single->AddString(name);
    EXPECT_EQ(host.Single->FindString("cr\xe8"), 0);
    EXPECT_EQ(host.Single->FindString("\x9cu"), 2);
    // Sharp s is not expanded to "ss", so this prefix matches nothing, while the next search finds
    // the entry by the letter itself.
    EXPECT_EQ(host.Single->FindString("strass"), LB_ERR);
    EXPECT_EQ(host.Single->FindString("STRA\xdf"), 1);
}

// Accented letters sort with their base letters, while plain ASCII names keep their order.
TEST(ListBox, AccentedLettersSortWithTheirBaseLetters) {
    ListHost host;
    for (const char* name : {"Zucchini", "Eggs", "\xE9" "clairs", "Apple", "Cr\xE8me br\xFBl\xE9" "e", "Crepes",
                             "\xC9pinards", "Endives"})
        host.Single->AddString(name);
    std::vector<std::string> entries;
    for (int i = 0; i < host.Single->GetCount(); ++i) entries.push_back(At(*host.Single, i));
    // The accented dessert stands before "Crepes" because, with accents set aside, "creme" and
    // "crepes" first differ at m and p.
    EXPECT_EQ(entries, (std::vector<std::string>{"Apple", "Cr\xE8me br\xFBl\xE9" "e", "Crepes", "\xE9" "clairs",
                                                 "Eggs", "Endives", "\xC9pinards", "Zucchini"}));
    // Plain ASCII: case folded, then by code point, punctuation included, as it always was.
    const std::vector<std::string> ascii = {"a b", "a-b", "a_b", "aB", "Ab", "ab1", "[x]", "~z", "Z", "z0", "10", "9"};
    // Each string also meets itself, and each pair is tried in both orders, so the comparison has
    // to be symmetric and give 0 for equal texts.
    for (const std::string& a : ascii)
        for (const std::string& b : ascii) {
            std::string fa = a, fb = b;
            // The cast matters: std::tolower is undefined for negative values, which a plain char
            // may hold.
            for (char& c : fa) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (char& c : fb) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const int expected = fa < fb ? -1 : (fa > fb ? 1 : 0);
            const int got = CompareListEntries(a, b);
            // Both sides are reduced to -1, 0 or 1, so the size of the returned number does not
            // matter.
            EXPECT_EQ(got < 0 ? -1 : (got > 0 ? 1 : 0), expected) << a << " / " << b;
        }
    // Between names equal but for accents, the unaccented one first, and each accent in its place.
    EXPECT_LT(CompareListEntries("Cafe", "Caf\xE9"), 0);
    // The whole base text is compared before any accent: "cafe" is a prefix of "cafes" and so
    // comes first, although e acute on its own sorts after e.
    EXPECT_LT(CompareListEntries("Caf\xE9", "Cafes"), 0);
    EXPECT_LT(CompareListEntries("Cr\xE8me", "Cr\xE9me"), 0);
    EXPECT_EQ(CompareListEntries("\xC9" "CLAIRS", "\xE9" "clairs"), 0);
}

// A title too long for the list's width shows whole in a tooltip; a short one shows none.
TEST(ListBox, ATitleTooLongForTheListShowsWholeInATooltip) {
    ListHost host;
    const std::string longTitle = "Slow-roasted shoulder of lamb with anchovies, rosemary, garlic and a very long "
                                  "list of vegetables that no list box is wide enough to show";
    host.Single->AddString("Pie");
    host.Single->AddString(longTitle.c_str());
    auto* view = static_cast<QListView*>(host.Single->GetWidget());
    // A fixed, narrow view, so that the short title surely fits and the long one surely does not.
    view->resize(200, 120);
    // Sends the view the event Qt would send for a resting mouse and reads the tooltip that
    // results. The old tooltip is hidden first, or its text could be taken for the answer.
    auto tipAt = [view](int row) {
        QToolTip::hideText();
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QHelpEvent help(QEvent::ToolTip, rect.center(), view->viewport()->mapToGlobal(rect.center()));
        QCoreApplication::sendEvent(view->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The short one first: a tooltip once shown fades out only after a while.
    EXPECT_EQ(tipAt(0), QString());
    EXPECT_EQ(tipAt(1), QString::fromStdString(longTitle));
    // The tooltip belongs to the whole application, so it is put away before other tests run.
    QToolTip::hideText();
}

// The focused entry carries a visible mark, whatever the style draws, selected or not.
TEST(ListBox, TheFocusedEntryShowsAFocusMark) {
    ListHost host;
    host.Single->AddString("Leek soup");
    auto* view = static_cast<QListView*>(host.Single->GetWidget());
    const QModelIndex index = view->model()->index(0, 0);
    for (const bool selected : {false, true}) {
        // Paints the entry through the view's own delegate onto a white image. The two renderings
        // differ in the focus flag alone, so a differing pixel belongs to the mark.
        auto render = [&](bool focused) {
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.rect = QRect(0, 0, 120, 16);
            // Replaces the state initFrom() took from the view, so the view's real focus cannot
            // leak into either picture.
            option.state = QStyle::State_Enabled | QStyle::State_Active;
            if (selected) option.state |= QStyle::State_Selected;
            if (focused) option.state |= QStyle::State_HasFocus;
            option.widget = view;
            QImage image(option.rect.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            view->itemDelegate()->paint(&painter, option, index);
            // The painter must let go of the image before it is returned.
            painter.end();
            return image;
        };
        const QImage plain = render(false), focused = render(true);
        // The mark runs along the entry's edges.
        int marked = 0;
        // Compares the top pixel row: more than 30 of its 120 pixels must differ, which leaves
        // room for a dotted line.
        for (int x = 0; x < plain.width(); ++x) marked += plain.pixel(x, 0) != focused.pixel(x, 0);
        EXPECT_GT(marked, plain.width() / 4) << (selected ? "selected" : "not selected");
    }
}

// The second string would sort before the first, since a letter comes before the euro sign, so
// position 1 shows that it was appended.
TEST(ListBox, UnsortedListAppendsAndTheViewShowsTheCharacters) {
    ListHost host;
    EXPECT_EQ(host.Plain->AddString("\x80 p\xe2t\xe9"), 0);
    EXPECT_EQ(host.Plain->AddString("Apples \x96 \x93red\x94"), 1);
    EXPECT_EQ(At(*host.Plain, 0), "\x80 p\xe2t\xe9");
    const QAbstractItemModel* model = static_cast<QListView*>(host.Plain->GetWidget())->model();
    // GetString above returns the original bytes, whereas the model must hold the decoded
    // character: byte 0x80 appears as the euro sign.
    EXPECT_EQ(model->index(0, 0).data().toString(), QString::fromUtf8("\u20ac p\u00e2t\u00e9"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QString::fromUtf8("Apples \u2013 \u201cred\u201d"));
}

// Inserts and deletes anywhere keep every other entry's text whole.
TEST(ListBox, EntriesStayWholeThroughInsertsAndDeletes) {
    ListHost host;
    std::vector<std::string> expected;
    // A fixed seed gives the same 600 steps on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper bits, because the low bits of such a generator repeat after a short
        // period. The bound must not be zero, as it is a divisor.
        return (seed >> 16) % bound;
    };
    for (int step = 0; step < 600; ++step) {
        // The emptiness test comes first: it keeps the deletion branch from asking next() for a
        // position among zero entries.
        if (!expected.empty() && next(3) == 0) {
            const auto at = static_cast<int>(next(static_cast<std::uint32_t>(expected.size())));
            // DeleteString answers with the number of entries left, hence the size before the
            // erase less one.
            ASSERT_EQ(host.Quiet->DeleteString(at), static_cast<int>(expected.size()) - 1);
            expected.erase(expected.begin() + at);
            continue;
        }
        // Lengths run from 0 to 39, so empty entries are covered too. The bytes filled in below
        // run from 1 to 255, because a zero would cut the text short at c_str().
        std::string text(next(40), '\0');
        for (char& c : text)
            c = static_cast<char>(1 + next(255));
        // One more than the size, so the end is a valid place to insert and the bound is 1 even
        // for an empty list.
        const auto at = static_cast<int>(next(static_cast<std::uint32_t>(expected.size()) + 1));
        ASSERT_EQ(host.Quiet->InsertString(text.c_str(), at), at);
        expected.insert(expected.begin() + at, text);
    }
    ASSERT_EQ(host.Quiet->GetCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(host.Quiet->GetStringLen(static_cast<int>(i)), static_cast<int>(expected[i].size()));
        EXPECT_EQ(At(*host.Quiet, static_cast<int>(i)), expected[i]) << "entry " << i;
    }
}

TEST(ListBox, InsertAtAPositionIgnoresTheSortStyle) {
    ListHost host;
    // -1 appends whatever the order, so "alpha" lands after "zeta" in a list that would otherwise
    // sort.
    EXPECT_EQ(host.Single->InsertString("zeta", -1), 0);
    EXPECT_EQ(host.Single->InsertString("alpha", -1), 1);
    EXPECT_EQ(host.Single->InsertString("mid", 1), 1);
    EXPECT_EQ(At(*host.Single, 0), "zeta");
    EXPECT_EQ(At(*host.Single, 1), "mid");
    EXPECT_EQ(At(*host.Single, 2), "alpha");
    // With three entries, 3 would be the end; 9 is refused instead of being moved there.
    EXPECT_EQ(host.Single->InsertString("bad", 9), LB_ERR);
}

TEST(ListBox, FillingInOrderAppends) {
    ListHost host;
    constexpr int kEntries = 65535;
    for (int i = 0; i < kEntries; ++i) {
        char name[16];
        // Padded with zeros so that text order equals number order; without them "Item 10" would
        // sort before "Item 9".
        std::snprintf(name, sizeof name, "Item %05d", i);
        ASSERT_EQ(host.Single->AddString(name), i);
    }
    EXPECT_EQ(host.Single->GetCount(), kEntries);
    EXPECT_EQ(host.Single->AddString("item 00000"), 1);  // equal to the first: right after it
    // "Item 32767" moved from 32767 to 32768 through the insertion above, and the longer name goes
    // right behind it.
    EXPECT_EQ(host.Single->AddString("Item 32767x"), 32769);
}

TEST(ListBox, AListFilledInPlaceHoldsWhatWasWrittenAndRefusesWhatDoesNotAddUp) {
    struct FillCase {
        const char* name;
        // Each value is where an entry stops, counted from the start of the text: 5, 9, 14 makes
        // "alpha", "beta", "gamma", and 5, 5, 14 makes "alpha", an empty entry and "betagamma".
        std::vector<std::uint32_t> ends;  // what the writer reports for "alphabetagamma"
        bool writerSaysDone;
        bool taken;
    };
    const FillCase cases[] = {
        {"whole", {5, 9, 14}, true, true},
        {"an empty entry", {5, 5, 14}, true, true},
        {"fewer bytes than announced", {5, 9, 9}, true, true},
        {"the writer gave up", {5, 9, 14}, false, false},
        {"past the room", {5, 9, 15}, true, false},
        {"an entry ending before the one before it", {5, 4, 14}, true, false},
    };
    for (const FillCase& c : cases) {
        // A new host for each case, so a refused fill can be recognised by an empty list.
        ListHost host;
        const std::string texts = "alphabetagamma";
        // Announces three entries and 14 bytes; the writer fills both buffers itself, and its
        // return value says whether the fill should be taken at all.
        const bool filled = host.Quiet->FillListInPlace(3, texts.size(), [&](char* out, std::uint32_t* ends) {
            std::memcpy(out, texts.data(), texts.size());
            std::copy(c.ends.begin(), c.ends.end(), ends);
            return c.writerSaysDone;
        });
        EXPECT_EQ(filled, c.taken) << c.name;
        if (!c.taken) {
            EXPECT_EQ(host.Quiet->GetCount(), 0) << c.name;
            continue;
        }
        std::vector<std::string> expected;
        // The increment moves begin to the end of the entry just read and steps i in one go: with
        // 5, 9, 14 the pieces start at 0, 5 and 9.
        for (std::size_t i = 0, begin = 0; i < c.ends.size(); begin = c.ends[i++])
            expected.push_back(texts.substr(begin, c.ends[i] - begin));
        // The room made for the fill is exactly full: more entries must still find room.
        ASSERT_EQ(host.Quiet->InsertString("delta", 1), 1);
        expected.insert(expected.begin() + 1, "delta");
        ASSERT_EQ(host.Quiet->DeleteString(0), 3);
        expected.erase(expected.begin());
        ASSERT_EQ(host.Quiet->InsertString("epsilon", -1), 3);
        expected.push_back("epsilon");
        ASSERT_EQ(host.Quiet->GetCount(), static_cast<int>(expected.size())) << c.name;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(At(*host.Quiet, static_cast<int>(i)), expected[i]) << c.name << ", entry " << i;
    }
}

TEST(ListBox, DeleteClearAndFind) {
    ListHost host;
    // Sorted, these stand as Biscuits, Breads, Cakes, Soups, and the indexes below refer to that
    // order.
    for (const char* name : {"Cakes", "Breads", "Biscuits", "Soups"})
        host.Single->AddString(name);
    EXPECT_EQ(host.Single->FindString("b"), 0);
    EXPECT_EQ(host.Single->FindString("BR"), 1);
    // The search begins after the given index, so starting from 0 skips "Biscuits" and finds
    // "Breads" at 1.
    EXPECT_EQ(host.Single->FindString("b", 0), 1);
    EXPECT_EQ(host.Single->FindString("b", 1), 0);  // wraps round
    EXPECT_EQ(host.Single->FindString("x"), LB_ERR);
    EXPECT_EQ(host.Single->DeleteString(1), 3);
    EXPECT_EQ(At(*host.Single, 1), "Cakes");
    // Three entries are left, so 3 is now one past the last.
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
    // LB_ERR is the normal answer here: -1 clears the selection and there is no index to report.
    EXPECT_EQ(host.Single->SetSelIndex(-1), LB_ERR);
    EXPECT_EQ(host.Single->GetSelIndex(), LB_ERR);
    host.Single->SetSelIndex(1);
    // Deleting the selected entry leaves nothing selected; the selection does not slide to the
    // entry that takes its place.
    host.Single->DeleteString(1);
    EXPECT_EQ(host.Single->GetSelIndex(), LB_ERR);
    EXPECT_TRUE(host.Log.empty());
}

TEST(ListBox, UserSelectionNotifiesAlsoOnTheSelectedEntry) {
    ListHost host;
    for (const char* name : {"a", "b", "c"})
        host.Single->AddString(name);
    QTest::mouseClick(Viewport(*host.Single), Qt::LeftButton, {}, CentreOf(*host.Single, 1));
    // A second click on the same entry changes nothing, yet it must be reported again, hence "sel
    // 1" twice.
    QTest::mouseClick(Viewport(*host.Single), Qt::LeftButton, {}, CentreOf(*host.Single, 1));
    QTest::keyClick(host.Single->GetWidget(), Qt::Key_Down);
    // A double click on another row reports the new selection first and then the double click, so
    // the handler already sees index 0.
    QTest::mouseDClick(Viewport(*host.Single), Qt::LeftButton, {}, CentreOf(*host.Single, 0));
    const std::vector<std::string> expected = {"sel 1", "sel 1", "sel 2", "sel 0", "dbl 0"};
    EXPECT_EQ(host.Log, expected);
}

TEST(ListBox, WithoutNotifyStyleNothingIsReported) {
    ListHost host;
    host.Quiet->AddString("a");
    QTest::mouseClick(Viewport(*host.Quiet), Qt::LeftButton, {}, CentreOf(*host.Quiet, 0));
    // The click still selects; the missing style silences the report and nothing else.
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
    // Five entries are selected but there is room for three: the lowest indexes are written and
    // their number returned.
    EXPECT_EQ(host.Multi->GetSelIndexes(rows, 3), 3);
    EXPECT_EQ(rows[2], 2);
    // Index -1 addresses all entries at once.
    host.Multi->SetSel(-1, false);
    host.Multi->SetSel(1, true);
    host.Multi->SetSel(3, true);
    // Entries 1 and 3 are selected; with entry 0 gone they stand at 0 and 2. The next deletion
    // removes a selected entry, and the one left moves to 1.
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
    // Five bytes hold four characters and the terminating zero, and the count returned leaves the
    // zero out.
    EXPECT_EQ(host.Single->GetString(small, sizeof small, 0), 4);
    EXPECT_STREQ(small, "Cass");
    EXPECT_EQ(host.Single->GetStringLen(0), 10);
    EXPECT_EQ(host.Single->GetString(small, sizeof small, 1), LB_ERR);
    // No room, or no buffer, copies nothing and gives 0, unlike a bad index, which gives LB_ERR.
    EXPECT_EQ(host.Single->GetString(small, 0, 0), 0);
    EXPECT_EQ(host.Single->GetString(nullptr, 5, 0), 0);
}

// Columns of "a\tb" entries start at the tab stops, given in dialog units of the list's font.
int FirstInkColumn(TListBox& list, int tabStop) {
    list.SetTabStops(1, &tabStop);
    const QImage image = list.GetWidget()->grab().toImage();
    const QRect row = static_cast<QListView*>(list.GetWidget())->visualRect(static_cast<QListView*>(list.GetWidget())->model()->index(0, 0));
    // Goes column by column, so the first dark pixel met is the leftmost one in the row; the row's
    // outermost pixels are skipped to keep a border from counting as ink.
    for (int x = row.left() + 1; x < image.width(); ++x)
        for (int y = row.top() + 1; y < row.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

TEST(ListBox, TabStopsPlaceTheColumns) {
    ListHost host;
    host.Quiet->InsertString("\tX", -1);
    // Two stops are measured because the text's left margin and the blank edge of the X shift both
    // alike and cancel out in the difference.
    const int near = FirstInkColumn(*host.Quiet, 20);
    const int far = FirstInkColumn(*host.Quiet, 60);
    // Without ink both calls would give -1 and the failure below would mislead.
    ASSERT_GT(near, 0);
    const DialogBaseUnits base = BaseUnitsOf(host.Quiet->GetWidget()->font());
    // A horizontal dialog unit is a quarter of the base width: with a base of 6 pixels the stops
    // lie at 90 and 30, so 60 apart.
    EXPECT_EQ(far - near, 60 * base.X / 4 - 20 * base.X / 4);
}

}  // namespace
