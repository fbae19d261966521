// SPDX-License-Identifier: MIT
// Path fields: completion of what the typed text leads to, in the form it was typed, and the desktop's
// file dialog on F4 and "Browse...", whose choice fills the field only in a form that maps back.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/framework.h"
#include "platform/host_paths.h"
#include "platform/test_script.h"

namespace {

constexpr int kField = 10;
constexpr int kWaitMs = 10000;  // the file system is read in the background; a loaded machine is slow

class PathHost : public TFrameWindow {
public:
    explicit PathHost(PathFieldOptions options, int limit = 120) : TFrameWindow(nullptr, "Paths") {
        Attr.X = 0;
        Attr.Y = 0;
        Attr.W = 500;
        Attr.H = 200;
        Field = new TEdit(this, kField, "", 10, 10, 400, 24, limit);
        Other = new TEdit(this, kField + 1, "", 10, 150, 400, 24, limit);
        Create();
        // A button below the field, where the list shows.
        Button = new QPushButton(QStringLiteral("Press"), GetWidget());
        Button->setGeometry(10, 40, 400, 100);
        QObject::connect(Button, &QPushButton::clicked, [this] { ++Clicks; });
        Button->show();
        Field->MakePathField(std::move(options));
        GetWidget()->show();
        GetWidget()->activateWindow();
        Field->SetFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(GetWidget()));
    }
    ~PathHost() override { Destroy(); }

    QLineEdit* Line() const { return static_cast<QLineEdit*>(Field->GetWidget()); }
    QCompleter* Completer() const { return Line()->findChild<QCompleter*>(); }
    std::string Text() const {
        char text[256] = {};
        Field->GetText(text, sizeof text);
        return text;
    }
    // Replaces the text as the user would, key by key.
    void Type(const QString& text) {
        Line()->clear();
        TestScript::TypeKeys(Line(), text);
    }
    // The completions offered for what was typed, once the list is open.
    std::set<QString> Offered() {
        const bool open = QTest::qWaitFor([&] { return Completer()->popup()->isVisible(); }, kWaitMs);
        if (!open) return {};
        std::set<QString> offered;
        for (int row = 0; Completer()->setCurrentRow(row); ++row) offered.insert(Completer()->currentCompletion());
        return offered;
    }

    TEdit* Field;
    TEdit* Other;
    QPushButton* Button = nullptr;
    int Clicks = 0;
};

PathFieldOptions Options(FileChoiceMode mode, const QString& base = QString()) {
    PathFieldOptions o;
    o.Mode = mode;
    o.Caption = "Choose";
    o.BaseDir = QFile::encodeName(base).toStdString();
    return o;
}

class PathFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Root.isValid());
        root = Root.path();
        QDir dir(root);
        for (const QString& sub : {QStringLiteral("export"), QStringLiteral("Export"), QString::fromUtf8("\xC3\x89pices"),
                                   QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA"), QString::fromUtf8("e\xCC\x81tude"),
                                   QStringLiteral("base/sub/inner"), QStringLiteral("base/c:files"),
                                   QStringLiteral("media/STICK/exports"),
                                   QStringLiteral("home/exams")})
            ASSERT_TRUE(dir.mkpath(sub)) << sub.toStdString();
        QFile(root + "/exquisite.txt").open(QIODevice::WriteOnly);
        SetRemovableMediaDirForTesting(root + "/media");
        const char* home = std::getenv("HOME");
        previousHome = home ? home : "";
        ::setenv("HOME", QFile::encodeName(root + "/home").constData(), 1);
    }
    void TearDown() override {
        SetRemovableMediaDirForTesting(QString());
        ::setenv("HOME", previousHome.c_str(), 1);
    }

    QTemporaryDir Root;
    QString root;
    std::string previousHome;
    TestScript script;
};

// What is offered keeps the folder part as typed: an absolute path with either separator, "A:\" and
// "a:", "~/", a path relative to the field's folder. Names are matched whatever their case; only
// names the field can hold are offered, and files only where the field names a file.
TEST_F(PathFieldTest, OffersWhatTheTypedTextLeadsToInTheFormItWasTyped) {
    struct Case {
        FileChoiceMode mode;
        QString typed;
        std::set<QString> offered;
    };
    const QString r = root;
    const std::vector<Case> cases = {
        {FileChoiceMode::OpenFolder, r + "/ex", {r + "/export", r + "/Export"}},
        {FileChoiceMode::OpenFolder, r + "/EX", {r + "/export", r + "/Export"}},
        {FileChoiceMode::OpenFiles, r + "/ex", {r + "/export", r + "/Export", r + "/exquisite.txt"}},
        {FileChoiceMode::SaveFile, r + "\\exq", {r + "\\exquisite.txt"}},
        {FileChoiceMode::OpenFolder, r + "/" + QString::fromUtf8("\xC3\x89"), {r + "/" + QString::fromUtf8("\xC3\x89pices")}},
        {FileChoiceMode::OpenFolder, r + "/e", {r + "/export", r + "/Export"}},  // not the decomposed "étude"
        {FileChoiceMode::OpenFolder, QStringLiteral("A:\\ex"), {QStringLiteral("A:\\exports")}},
        {FileChoiceMode::OpenFolder, QStringLiteral("a:ex"), {QStringLiteral("a:exports")}},
        {FileChoiceMode::OpenFolder, QStringLiteral("~/ex"), {QStringLiteral("~/exams")}},
        {FileChoiceMode::OpenFolder, QStringLiteral("su"), {QStringLiteral("sub")}},
        {FileChoiceMode::OpenFolder, QStringLiteral("sub\\in"), {QStringLiteral("sub\\inner")}},
        // Only A: and B: are drives; any other letter and colon is a name like the rest.
        {FileChoiceMode::OpenFolder, QStringLiteral("c:f"), {QStringLiteral("c:files")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        PathHost host(Options(c.mode, r + "/base"));
        host.Type(c.typed);
        EXPECT_EQ(host.Offered(), c.offered);
    }
}

// Nothing is offered before a name is begun, nor for a name that nothing starts with (a trailing
// blank included), so a click or Enter meant for the dialog never meets an open list.
TEST_F(PathFieldTest, OffersNothingBeforeANameIsBegunOrWhereNothingMatches) {
    PathHost host(Options(FileChoiceMode::OpenFolder));
    host.Type(root + "/ex");
    ASSERT_FALSE(host.Offered().empty());  // the folder has been read
    for (const QString& rest : {QStringLiteral("port "), QStringLiteral("port/")}) {
        host.Type(root + "/ex" + rest);
        EXPECT_FALSE(host.Completer()->popup()->isVisible()) << rest.toStdString();
    }
    host.Type(root + "/ex");
    ASSERT_FALSE(host.Offered().empty());
    QTest::keyClick(host.Line(), Qt::Key_Backspace);
    QTest::keyClick(host.Line(), Qt::Key_Backspace);
    EXPECT_FALSE(host.Completer()->popup()->isVisible());
}

// The field moves through the list: Down and Up choose (past either end nothing is chosen), Enter takes
// the chosen entry and closes the list, Escape closes it and keeps the text. The keyboard stays with
// the field throughout.
TEST_F(PathFieldTest, ArrowKeysChooseAndEnterTakesTheEntry) {
    PathHost host(Options(FileChoiceMode::OpenFolder));
    const QString typed = root + "/ex";
    struct Case {
        std::vector<Qt::Key> keys;
        int row;  // of the entry Enter takes; -1: none, the typed text stays
    };
    for (const Case& c : {Case{{Qt::Key_Down}, 0}, Case{{Qt::Key_Up}, 1}, Case{{Qt::Key_Down, Qt::Key_Down}, 1},
                          Case{{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, -1}, Case{{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, -1},
                          Case{{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 0}}) {
        SCOPED_TRACE(c.keys.size());
        host.Type(typed);
        ASSERT_EQ(host.Offered().size(), 2u);
        QStringList rows;
        for (int row = 0; host.Completer()->setCurrentRow(row); ++row) rows << host.Completer()->currentCompletion();
        for (Qt::Key key : c.keys) QTest::keyClick(host.Line(), key);
        EXPECT_TRUE(host.Line()->hasFocus());
        QTest::keyClick(host.Line(), Qt::Key_Return);
        EXPECT_FALSE(host.Completer()->popup()->isVisible());
        EXPECT_EQ(host.Line()->text(), c.row < 0 ? typed : rows[c.row]);
    }
    host.Type(typed);
    ASSERT_FALSE(host.Offered().empty());
    QTest::keyClick(host.Line(), Qt::Key_Escape);
    EXPECT_FALSE(host.Completer()->popup()->isVisible());
    EXPECT_EQ(host.Text(), typed.toStdString());
}

// The open list takes no click: a button under it is pressed at the first click.
TEST_F(PathFieldTest, AClickBesideTheListIsTheClickedControls) {
    PathHost host(Options(FileChoiceMode::OpenFolder));
    host.Type(root + "/ex");
    ASSERT_FALSE(host.Offered().empty());
    QTest::mouseClick(host.Button, Qt::LeftButton, Qt::NoModifier, QPoint(390, 90));
    EXPECT_EQ(host.Clicks, 1);
}

// A field that is read only offers nothing to browse; the list closes when the keyboard leaves the field.
TEST_F(PathFieldTest, TheListClosesWhenTheFieldLosesTheKeyboard) {
    PathHost host(Options(FileChoiceMode::OpenFolder));
    host.Type(root + "/ex");
    ASSERT_FALSE(host.Offered().empty());
    host.Other->SetFocus();
    EXPECT_FALSE(host.Completer()->popup()->isVisible());
    host.Field->SetReadOnly(true);
    host.Field->SetFocus();
    QTest::keyClick(host.Line(), Qt::Key_F4);  // a file dialog would be unexpected
    EXPECT_EQ(script.FileDialogs().size(), 0u);
}

// The list goes with its window: closed with it, and gone when the window is destroyed while it shows.
TEST_F(PathFieldTest, TheListClosesWithItsWindow) {
    {
        PathHost host(Options(FileChoiceMode::OpenFolder));
        host.Type(root + "/ex");
        ASSERT_FALSE(host.Offered().empty());
        host.GetWidget()->hide();
        EXPECT_FALSE(host.Completer()->popup()->isVisible());
    }
    QPointer<QAbstractItemView> list;
    {
        PathHost host(Options(FileChoiceMode::OpenFolder));
        host.Type(root + "/ex");
        ASSERT_FALSE(host.Offered().empty());
        list = host.Completer()->popup();
    }  // destroyed with the list open
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.isNull(); }, kWaitMs));
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

struct ChoiceCase {
    const char* name;
    QString chosen;  // relative to the test's root unless it starts with '/'
    std::string typed;  // what the field then holds; empty: refused, the field unchanged
    const char* problem = nullptr;
};

// The choice fills the field in a form that maps back to it; a choice the field cannot hold whole is
// refused with the reason, the field unchanged.
TEST_F(PathFieldTest, TheChoiceFillsTheFieldOnlyInAFormThatMapsBack) {
    const std::string r = QFile::encodeName(root).toStdString();
    const QString deep = QStringLiteral("home/") + QString(60, QLatin1Char('d')) + "/" + QString(50, QLatin1Char('e'));
    ASSERT_TRUE(QDir(root).mkpath(deep));
    const std::vector<ChoiceCase> cases = {
        {"plain", "export", r + "/export"},
        {"medium", "media/STICK/exports", "A:\\exports"},
        {"medium root", "media/STICK", "A:\\"},
        {"home when only that fits", deep, "~/" + deep.mid(5).toStdString()},
        {"too long", deep + "/" + QString(100, QLatin1Char('f')), "", "it is longer than the 119 characters this field takes"},
        {"not in the code page", QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA"), "", "its path holds characters that cannot be typed in this field"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        PathFieldOptions options = Options(FileChoiceMode::OpenFolder);
        options.KeptChars = 119;
        PathHost host(options);
        host.Field->SetText("before");
        const std::string chosen = QFile::encodeName(c.chosen.startsWith('/') ? c.chosen : root + "/" + c.chosen).toStdString();
        script.ExpectFileDialog(FileChoiceMode::OpenFolder, {chosen});
        if (c.problem) script.ExpectMessage("Unable to use the chosen directory", "Error", MB_ICONSTOP);
        QTest::keyClick(host.Line(), Qt::Key_F4);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(host.Text(), c.problem ? std::string("before") : c.typed);
        if (c.problem) {
            EXPECT_EQ(script.Messages().back().Detail, chosen + ": " + c.problem);
        } else {
            // What the field took maps back to the chosen folder.
            EXPECT_EQ(QDir::cleanPath(MapTypedPathQ(QString::fromLatin1(host.Text().c_str()))),
                      QDir::cleanPath(QFile::decodeName(chosen.c_str())));
        }
    }
    // Bytes that are not even valid in the file system's encoding.
    PathHost host(Options(FileChoiceMode::OpenFiles));
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, {r + "/bad\xFFname"});
    script.ExpectMessage("Unable to use the chosen file", "Error", MB_ICONSTOP);
    QTest::keyClick(host.Line(), Qt::Key_F4);
    EXPECT_EQ(host.Text(), "");
    // Cancel changes nothing and says nothing.
    host.Field->SetText("kept");
    const std::size_t shown = script.Messages().size();
    script.ExpectFileDialog(FileChoiceMode::OpenFiles, std::vector<std::string>{});
    QTest::keyClick(host.Line(), Qt::Key_F4);
    EXPECT_EQ(host.Text(), "kept");
    EXPECT_EQ(script.Messages().size(), shown);
}

// The dialog starts where the field's path leads: its folder, the nearest folder that exists, the
// medium, with the file it names proposed; else the folder relative paths are taken from.
TEST_F(PathFieldTest, TheDialogStartsWhereTheFieldLeads) {
    const std::string r = QFile::encodeName(root).toStdString();
    struct Case {
        FileChoiceMode mode;
        std::string text;
        std::string directory;
        std::string fileName;
    };
    const std::vector<Case> cases = {
        {FileChoiceMode::OpenFolder, r + "/export", r + "/export", ""},
        {FileChoiceMode::OpenFolder, r + "/export/not/yet", r + "/export", ""},
        {FileChoiceMode::OpenFolder, "A:\\", r + "/media/STICK", ""},
        {FileChoiceMode::OpenFolder, "", r + "/base", ""},
        {FileChoiceMode::OpenFolder, "sub", r + "/base/sub", ""},
        {FileChoiceMode::SaveFile, r + "/export/soup.txt", r + "/export", "soup.txt"},
        {FileChoiceMode::OpenFiles, r + "/exquisite.txt", r, "exquisite.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PathHost host(Options(c.mode, root + "/base"));
        host.Field->SetText(c.text.c_str());
        FileChoice asked;
        script.ExpectFileDialog(c.mode, [&](const FileChoice& choice) {
            asked = choice;
            return std::vector<std::string>{};
        });
        QTest::keyClick(host.Line(), Qt::Key_F4);
        EXPECT_EQ(asked.Directory, c.directory);
        EXPECT_EQ(asked.FileName, c.fileName);
        EXPECT_EQ(asked.Caption, "Choose");
        EXPECT_FALSE(asked.Several);
    }
    // "A:\" with no medium in the drive leads nowhere: the field's own folder instead.
    SetRemovableMediaDirForTesting(root + "/no media");
    PathHost host(Options(FileChoiceMode::OpenFolder, root + "/base"));
    host.Field->SetText("A:\\");
    FileChoice asked;
    script.ExpectFileDialog(FileChoiceMode::OpenFolder, [&](const FileChoice& choice) {
        asked = choice;
        return std::vector<std::string>{};
    });
    QTest::keyClick(host.Line(), Qt::Key_F4);
    EXPECT_EQ(asked.Directory, r + "/base");
}

// "Browse..." in the field's own context menu does what F4 does; a field that is no path field has
// neither.
TEST_F(PathFieldTest, BrowseInTheContextMenuRunsTheFileDialog) {
    const std::string chosen = QFile::encodeName(root + "/export").toStdString();
    PathHost host(Options(FileChoiceMode::OpenFolder));
    QStringList items;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) items << a->text();
        QTest::keyClick(menu, Qt::Key_B);  // "&Browse..."
    });
    script.ExpectFileDialog(FileChoiceMode::OpenFolder, {chosen});
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), host.Line()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(host.Line(), &event);
    EXPECT_EQ(host.Text(), chosen);
    EXPECT_TRUE(items.contains(QStringLiteral("&Browse...\tF4"))) << items.join(',').toStdString();
    EXPECT_TRUE(items.size() > 1);  // the field's own items stay

    // An ordinary field: F4 is no file dialog (the script would report one).
    TFrameWindow plain(nullptr, "Plain");
    auto* edit = new TEdit(&plain, kField, "", 10, 10, 200, 24, 120);
    plain.Create();
    QTest::keyClick(edit->GetWidget(), Qt::Key_F4);
    EXPECT_EQ(edit->GetWidget()->findChildren<QCompleter*>().size(), 0);
    plain.Destroy();
}

}  // namespace
