// SPDX-License-Identifier: MIT
// Whatever font the windows end up with (another size, another face, 120 or 144 dpi, a scaled
// screen, a desktop theme's own font), the main window and every dialog show every control's text
// whole inside its control and every control inside its window; list rows are as high as a line.
#include <QAbstractButton>
#include <cmath>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

#include "platform/button.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/dialog_units.h"
#include "platform/modal_runner.h"
#include "search/search_win.h"
#include "tests/support/main_window_fixture.h"

namespace {

QString Plain(QString text) {
    // "&Add" shows as "Add"; "&&" as "&".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Where something does not fit, one line that says what and by how much.
struct Findings {
    std::vector<std::string> Faults;
    int Checked = 0;
    void Expect(bool ok, const std::string& where, const QString& what) {
        ++Checked;
        if (!ok) Faults.push_back(where + ": " + what.toStdString());
    }
};

std::string Describe(const QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    return std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\"";
}

// The label and glyph where the button paints them: inside the style's room, apart, the text whole.
void CheckButton(const QPushButton* b, const std::string& where, Findings& f) {
    QStyleOptionButton option;
    option.initFrom(b);
    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    const ButtonFace face = ButtonFaceOf(*b);
    const QFontMetrics m(b->font());
    const int wide = m.horizontalAdvance(Plain(b->text()));
    f.Expect(wide <= face.Text.width() && room.contains(face.Text), where,
             QStringLiteral("text %1 px wide in %2 px").arg(wide).arg(std::min(face.Text.width(), room.width())));
    f.Expect(m.height() <= face.Text.height(), where,
             QStringLiteral("text %1 px high in %2 px").arg(m.height()).arg(face.Text.height()));
    if (face.Glyph.isEmpty()) return;
    f.Expect(room.contains(face.Glyph) && !face.Glyph.intersects(face.Text), where,
             QStringLiteral("glyph outside the button or over its text"));
    f.Expect(face.Glyph.height() >= m.height() / 2, where, QStringLiteral("glyph too small to see"));
}

void CheckLabel(const QLabel* l, const std::string& where, Findings& f) {
    if (l->text().isEmpty()) return;
    const QFontMetrics m(l->font());
    const QRect room = l->contentsRect();
    if (l->wordWrap()) {
        const QRect needed = m.boundingRect(room, Qt::TextWordWrap | l->alignment(), l->text());
        f.Expect(needed.height() <= room.height() && needed.width() <= room.width(), where,
                 QStringLiteral("wrapped text %1x%2 in %3x%4")
                     .arg(needed.width()).arg(needed.height()).arg(room.width()).arg(room.height()));
    } else {
        f.Expect(m.horizontalAdvance(l->text()) <= room.width(), where,
                 QStringLiteral("text %1 px wide in %2 px").arg(m.horizontalAdvance(l->text())).arg(room.width()));
        f.Expect(m.height() <= room.height(), where,
                 QStringLiteral("text %1 px high in %2 px").arg(m.height()).arg(room.height()));
    }
}

void CheckRadio(const QRadioButton* r, const std::string& where, Findings& f) {
    QStyleOptionButton option;
    option.initFrom(r);
    option.text = r->text();
    const QRect room = r->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, r);
    const QFontMetrics m(r->font());
    const int wide = m.horizontalAdvance(Plain(r->text()));
    f.Expect(wide <= room.width(), where, QStringLiteral("text %1 px wide in %2 px").arg(wide).arg(room.width()));
    f.Expect(m.height() <= r->height(), where, QStringLiteral("text %1 px high in %2 px").arg(m.height()).arg(r->height()));
}

void CheckEdit(const QWidget* e, const std::string& where, Findings& f) {
    const QFontMetrics m(e->font());
    int room = 0;
    if (auto* line = qobject_cast<const QLineEdit*>(e)) {
        const int frame = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line) : 0;
        room = line->contentsRect().height() - 2 * frame - line->textMargins().top() - line->textMargins().bottom();
    } else if (auto* text = qobject_cast<const QPlainTextEdit*>(e)) {
        room = text->viewport()->height();
    }
    f.Expect(m.height() <= room, where, QStringLiteral("a line %1 px high in %2 px").arg(m.height()).arg(room));
}

// Rows at least a line high, none covering the next, the text's accents inside its own row.
void CheckList(const QListView* v, const std::string& where, Findings& f) {
    const QFontMetrics m(v->font());
    f.Expect(v->frameWidth() > 0 || v->frameShape() == QFrame::NoFrame, where, QStringLiteral("no frame"));
    const int rows = v->model() ? v->model()->rowCount() : 0;
    for (int row = 0; row + 1 < rows; ++row) {
        const QRect here = v->visualRect(v->model()->index(row, 0));
        const QRect next = v->visualRect(v->model()->index(row + 1, 0));
        f.Expect(here.height() >= m.lineSpacing(), where,
                 QStringLiteral("row %1 px high for a line of %2").arg(here.height()).arg(m.lineSpacing()));
        f.Expect(here.bottom() < next.top(), where, QStringLiteral("row %1 overlaps the next").arg(row));
    }
    f.Expect(m.lineSpacing() <= v->viewport()->height(), where, QStringLiteral("no room for one row"));
    // Drawn: its frame shows on all four sides, in device pixels, whatever the pixel ratio.
    if (v->frameShape() == QFrame::NoFrame) return;
    const QImage image = const_cast<QListView*>(v)->grab().toImage();
    const QColor field = v->palette().color(QPalette::Base);
    const int w = image.width(), h = image.height();
    // One layout pixel from the edge, however many device pixels that is.
    const int depth = static_cast<int>(std::ceil(v->devicePixelRatioF()));
    struct Edge {
        QPoint start, inward;
    } edges[] = {{{0, h / 2}, {1, 0}}, {{w - 1, h / 2}, {-1, 0}}, {{w / 2, 0}, {0, 1}}, {{w / 2, h - 1}, {0, -1}}};
    for (const Edge& e : edges) {
        bool drawn = false;
        for (int i = 0; i < depth && !drawn; ++i) drawn = image.pixelColor(e.start + i * e.inward) != field;
        f.Expect(drawn, where, QStringLiteral("no frame at %1,%2 of %3x%4").arg(e.start.x()).arg(e.start.y()).arg(w).arg(h));
    }
}

// Every control of the window: its text inside it, itself inside the window.
void CheckWindow(QWidget* window, const std::string& name, Findings& f) {
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) || w->isWindow()) continue;
        const std::string where = name + " " + Describe(w);
        if (QWidget* parent = w->parentWidget(); parent != nullptr && !qobject_cast<QListView*>(parent) &&
                                                 !qobject_cast<QAbstractScrollArea*>(parent->parentWidget())) {
            const QRect inside = QRect(QPoint(0, 0), parent->size());
            f.Expect(inside.contains(w->geometry()), where,
                     QStringLiteral("at %1,%2 %3x%4 outside %5x%6")
                         .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                         .arg(parent->width()).arg(parent->height()));
        }
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            CheckButton(b, where, f);
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            CheckRadio(r, where, f);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            CheckLabel(l, where, f);
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
            CheckEdit(w, where, f);
        } else if (auto* v = qobject_cast<QListView*>(w)) {
            CheckList(v, where, f);
        }
    }
}

class FontScalingTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Seed({{"Desserts", {{"Cr\xE8me Br\xFBl\xE9" "e", "cream\r\n", "Bake."},
                            {"Cr\xEApes with Lemon", "flour\r\n", "Fry."},
                            {"\xC9\x63lair \xC0 la Cr\xC8me", "choux\r\n", "Fill."}}},
              {"Main Dishes", {}},
              {"Soups", {}}});
    }
    void TearDown() override {
        SetProgramFont(nullptr);
        MainWindowTest::TearDown();
    }

    // The main window, every dialog the program has a template for, and message boxes of each kind.
    Findings CheckEverything() {
        Findings f;
        Start();
        QWidget* main = Win().GetWidget();
        main->show();
        CheckWindow(main, "main window", f);
        // The client area below the menu bar holds the controls.
        QWidget* client = Win().GetClientWidget();
        f.Expect(QRect(QPoint(0, 0), main->size()).contains(client->geometry()), "main window", "client outside");
        auto* bar = main->findChild<QMenuBar*>();
        f.Expect(bar != nullptr && bar->height() >= QFontMetrics(bar->font()).height(), "main window", "menu bar");
        for (const DialogTemplate* t : RegisteredDialogTemplates()) {
            TDialog dialog(&Win(), t->Name);
            dialog.Create();
            dialog.GetWidget()->show();
            CheckWindow(dialog.GetWidget(), t->Name, f);
            dialog.GetWidget()->hide();
        }
        {
            // The progress window: a pixel layout of its own, scaled as the main window's is.
            TSearchWin progress(&Win(), "Searching Recipe Titles");
            progress.Create();
            CheckWindow(progress.GetWidget(), "progress window", f);
            const QRect gauge = progress.Gauge->GetWidget()->geometry();
            const QRect cancel = progress.GetClientWidget()->findChild<QPushButton*>()->geometry();
            f.Expect(!gauge.intersects(cancel), "progress window", QStringLiteral("gauge over Cancel"));
            f.Expect(QFontMetrics(progress.Gauge->GetWidget()->font()).height() <= gauge.height(), "progress window",
                     QStringLiteral("percentage higher than the gauge"));
            progress.Destroy();
        }
        for (unsigned flags : {MB_OK | MB_ICONSTOP, MB_YESNO | MB_ICONQUESTION, MB_OKCANCEL | MB_ICONINFORMATION,
                               MB_YESNOCANCEL | MB_ICONEXCLAMATION}) {
            const std::unique_ptr<QMessageBox> box =
                NewMessageBox(main, "Unable to open Recipe Index File", "Error", flags);
            box->show();
            CheckWindow(box.get(), "message box", f);
            box->hide();
        }
        return f;
    }

    void ExpectFits(const std::string& setting) {
        const Findings f = CheckEverything();
        EXPECT_GT(f.Checked, 100) << setting;
        for (const std::string& fault : f.Faults) ADD_FAILURE() << setting << ": " << fault;
    }
};

// As the environment gives it: the design's font at 96 dpi in the plain test run, and whatever the
// settings below put in place when this test runs as their child.
TEST_F(FontScalingTest, EverythingFitsAtTheFontInUse) { ExpectFits("environment"); }

// Other sizes and faces of the program's font: everything grows with it.
TEST_F(FontScalingTest, EverythingFitsAtOtherProgramFonts) {
    struct Case {
        const char* family;
        double points;
    } cases[] = {{"Liberation Sans", 10}, {"Liberation Sans", 12}, {"Liberation Sans", 16}, {"DejaVu Sans", 9},
                 {"DejaVu Sans", 11}, {"Liberation Serif", 10}};
    for (const Case& c : cases) {
        QFont font(QString::fromLatin1(c.family));
        font.setPointSizeF(c.points);
        SetProgramFont(&font);
        ExpectFits(std::string(c.family) + " " + std::to_string(c.points));
        Exit();
    }
}

// A desktop theme's font (here: large) is not the one the windows use; they keep the design's.
TEST_F(FontScalingTest, ADesktopThemesFontLeavesTheDesignsFace) {
    const QFont previous = QApplication::font();
    QFont theme(QStringLiteral("DejaVu Serif"));
    theme.setPointSize(14);
    QApplication::setFont(theme);
    ExpectFits("theme font");
    for (QWidget* w : Win().GetWidget()->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QListView*>(w) || qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(QFontInfo(w->font()).family(), QFontInfo(ProgramFont()).family()) << Describe(w);
        }
    }
    QApplication::setFont(previous);
}

// Pixels of ink the list's own delegate draws for the entry when its row is `high` pixels high, on a
// canvas with room above and below (the style clips an entry's text to its row).
int InkOfEntry(QListView* view, int row, int high) {
    const QModelIndex index = view->model()->index(row, 0);
    const int wide = view->visualRect(index).width();
    constexpr int kRoom = 10;
    QImage canvas(wide, high + 2 * kRoom, QImage::Format_ARGB32);
    const QColor field = view->palette().color(QPalette::Base);
    canvas.fill(field);
    {
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        option.font = view->font();
        option.rect = QRect(0, kRoom, wide, high);
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        view->itemDelegate()->paint(&painter, option, index);
    }
    int ink = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < wide; ++x)
            if (canvas.pixelColor(x, y) != field) ++ink;
    return ink;
}

// An accented entry below the selected one keeps its accents: rows a line high or more, each
// entry's ink inside its own row, and the selection's colour inside the selected row only.
TEST_F(FontScalingTest, AccentsStayInsideTheirRows) {
    for (double points : {8.0, 9.0, 11.0, 14.0}) {
        for (const char* family : {"Liberation Sans", "DejaVu Sans"}) {
            QFont font(QString::fromLatin1(family));
            font.setPointSizeF(points);
            SetProgramFont(&font);
            Start();
            const std::string where = std::string(family) + " " + std::to_string(points);
            auto* view = qobject_cast<QListView*>(Win().RecipeListBox->GetWidget());
            ASSERT_NE(view, nullptr);
            Win().GetWidget()->show();
            ASSERT_EQ(view->model()->rowCount(), 3);
            Win().RecipeListBox->SetSelIndex(0);  // Crème Brûlée, over Crêpes and Éclair
            const QFontMetrics m(view->font());
            for (int row = 0; row < 3; ++row) {
                EXPECT_GE(view->visualRect(view->model()->index(row, 0)).height(), m.lineSpacing()) << where;
                // As much ink in its row as in a row of ample room: no accent cut off.
                const int high = view->visualRect(view->model()->index(row, 0)).height();
                EXPECT_EQ(InkOfEntry(view, row, high), InkOfEntry(view, row, high + 8)) << where << " row " << row;
            }
            const QImage shown = view->viewport()->grab().toImage();
            const QRect selected = view->visualRect(view->model()->index(0, 0));
            const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
            int stray = 0;
            for (int y = selected.bottom() + 1; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixelColor(x, y) == highlight) ++stray;
            EXPECT_EQ(stray, 0) << where;
            Exit();
        }
    }
}

// The screen's settings that only a fresh process takes: dpi, a scale factor, with Qt's own scaling
// and without it (then fonts come in more pixels and the layouts must grow).
TEST(FontScalingProcessTest, EverythingFitsAtEachScreenSetting) {
    struct Setting {
        const char* name;
        std::vector<std::pair<const char*, const char*>> env;
    } settings[] = {
        {"120 dpi", {{"QT_FONT_DPI", "120"}}},
        {"144 dpi", {{"QT_FONT_DPI", "144"}}},
        {"scale 1.25", {{"QT_SCALE_FACTOR", "1.25"}}},
        {"scale 1.5", {{"QT_SCALE_FACTOR", "1.5"}}},
        {"120 dpi unscaled", {{"QT_FONT_DPI", "120"}, {"QT_ENABLE_HIGHDPI_SCALING", "0"}}},
        {"144 dpi unscaled", {{"QT_FONT_DPI", "144"}, {"QT_ENABLE_HIGHDPI_SCALING", "0"}}},
        {"72 dpi unscaled", {{"QT_FONT_DPI", "72"}, {"QT_ENABLE_HIGHDPI_SCALING", "0"}}},
    };
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    for (const Setting& s : settings) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const auto& [name, value] : s.env) env.insert(name, value);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(self, {QStringLiteral("--gtest_filter=FontScalingTest.EverythingFitsAtTheFontInUse")});
        ASSERT_TRUE(child.waitForFinished(120000)) << s.name;
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << s.name << "\n" << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << s.name << "\n" << output.toStdString();
    }
}

}  // namespace
