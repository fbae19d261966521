// SPDX-License-Identifier: MIT
#include <QProcess>
#include <QSignalSpy>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <filesystem>

#include "platform/single_instance.h"
#include "resources/main_menu.h"
#include "tests/support/main_window_fixture.h"

namespace {

// Expected state of one control. The rectangle is in the parent's coordinates, as
// QWidget::geometry() gives it, and an empty text means that the caption is not compared, as for
// the two list boxes.
struct ControlPlace {
    int id;
    const char* text;
    QRect rect;
};

class MainWindowLayoutTest : public MainWindowTest {};

TEST_F(MainWindowLayoutTest, ControlsSitWhereTheDesignPutsThem) {
    Start();
    // The rows are matched to the children by index, so their order is part of the check. The six
    // recipe buttons are 24 pixels apart (183, 207, up to 303) and 22 high, which leaves 2 pixels
    // between neighbours; moving one means moving the rest.
    const ControlPlace places[] = {
        {IDC_EXIT, "E&xit", {255, 350, 120, 30}},
        {IDC_CATEGORIES_LABEL, "Categories", {20, 10, 90, 16}},
        {IDC_CATEGORY_LIST, "", {20, 36, 460, 112}},
        {IDC_ADD_CATEGORY, "&Add Category", {490, 35, 120, 28}},
        {IDC_DELETE_CATEGORY, "&Delete Category", {490, 76, 120, 28}},
        {IDC_EDIT_CATEGORY, "&Edit Category", {490, 117, 120, 28}},
        {IDC_RECIPES_LABEL, "Recipes", {20, 158, 120, 16}},
        {IDC_RECIPE_LIST, "", {20, 184, 460, 144}},
        {IDC_VIEW_RECIPE, "&View Recipe", {490, 183, 120, 22}},
        {IDC_ADD_RECIPE, "Add Rec&ipe", {490, 207, 120, 22}},
        {IDC_DELETE_RECIPE, "De&lete Recipe", {490, 231, 120, 22}},
        {IDC_EDIT_RECIPE, "Edi&t Recipe", {490, 255, 120, 22}},
        {IDC_COPY_RECIPE, "C&opy Recipe", {490, 279, 120, 22}},
        {IDC_PRINT_RECIPE, "&Print Recipe", {490, 303, 120, 22}},
    };
    // Created in this order, too.
    ASSERT_EQ(Win().GetChildren().size(), std::size(places));
    // The size check above must abort on a mismatch, since index i is used on both sequences here.
    for (std::size_t i = 0; i < std::size(places); ++i) {
        const ControlPlace& p = places[i];
        TWindow* control = Win().GetChildren()[i];
        EXPECT_EQ(control->GetId(), p.id);
        EXPECT_EQ(control->GetWidget()->geometry(), p.rect) << p.id;
        if (*p.text) {
            // The caption is read with its ampersand, so the mnemonic is compared as well. The
            // longest one, "&Delete Category", takes 17 bytes with its terminator.
            char text[64];
            control->GetWindowText(text, sizeof text);
            EXPECT_STREQ(text, p.text) << p.id;
        }
    }
}

// Ordinary push buttons: Enter in a list does not press one of them.
TEST_F(MainWindowLayoutTest, NoButtonIsTheDefault) {
    Start();
    int buttons = 0;
    for (TWindow* child : Win().GetChildren())
        if (auto* button = dynamic_cast<TButton*>(child)) {
            EXPECT_FALSE(button->IsDefault()) << button->GetId();
            ++buttons;
        }
    // Without this count the test would pass if the cast matched no child at all. Ten is the
    // fourteen controls less two labels and two lists.
    EXPECT_EQ(buttons, 10);
}

TEST_F(MainWindowLayoutTest, WindowHasItsCaptionAndFixedSize) {
    Start();
    QWidget* w = Win().GetWidget();
    EXPECT_EQ(w->windowTitle(), QString("Zestory"));
    // Equal minimum and maximum sizes are what keep the user from resizing a Qt window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    // The single-instance test below builds its instance name from this same string, so the two
    // change together.
    EXPECT_STREQ(Win().GetClassName(), "TZestoryWin");
}

TEST_F(MainWindowLayoutTest, ButtonsAndListsAreDrawnOnLightGrey) {
    Start();
    for (TWindow* child : Win().GetChildren()) {
        // The colour handler is asked directly for each child; no pixels are painted or read. The
        // optional must hold a value before it is dereferenced.
        TCtlColor colours = Win().EvCtlColor(*child);
        ASSERT_TRUE(colours.TextBackground.has_value());
        EXPECT_EQ(*colours.TextBackground, QColor(192, 192, 192));
    }
}

// This process plays the first copy by running only the instance server, without a main window;
// the real program is then started as the second copy and must find that server through the shared
// runtime directory.
TEST(SingleInstanceProgramTest, SecondCopyAsksTheFirstToComeToTheTopAndEnds) {
    // A runtime directory of its own, so no other copy running on this machine takes part.
    char pattern[] = "/tmp/zestory-rt-XXXXXX";
    // mkdtemp writes the generated name over the X's, so the pattern has to be a writable array.
    const std::string runtime = ::mkdtemp(pattern);
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    // Set before the name is computed, because the name is expected to lie under this directory.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    const QString name = PerUserInstanceName("TZestoryWin");
    ASSERT_TRUE(name.startsWith(QString::fromStdString(runtime)));
    SingleInstanceServer first(name);
    int raised = 0;
    ASSERT_TRUE(first.Start([&raised] { ++raised; }));
    QProcess second;
    second.setProgram(QStringLiteral(ZESTORY_BINARY));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
    second.setProcessEnvironment(env);
    second.start();
    // The request arrives through this process's event loop while the second copy waits for the answer.
    for (int i = 0; i < 200 && second.state() != QProcess::NotRunning; ++i) {
        // Both calls are needed in each round: the first lets the server here receive and answer,
        // the second gives the child time and notices its end. At most 50 + 25 ms per round bounds
        // the 200 rounds to about 15 seconds.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        second.waitForFinished(25);
    }
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // One more pass delivers a request that was still queued when the second copy ended, before
    // the counter is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(raised, 1);
    // A null value means the variable was unset, which differs from set but empty. Restoring it
    // keeps later tests in this process off the directory removed below.
    if (previous.isNull()) qunsetenv("XDG_RUNTIME_DIR"); else qputenv("XDG_RUNTIME_DIR", previous);
    std::filesystem::remove_all(runtime);
}

}  // namespace

namespace {

// A SIGTERM (a desktop session ending, a system shutdown) runs the same shutdown sequence as Exit.
TEST(ShutdownProgramTest, TerminationSignalEndsTheProgramThroughItsShutdown) {
    char pattern[] = "/tmp/zestory-term-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    std::filesystem::create_directories(dir + "/recipes");
    std::filesystem::create_directories(dir + "/rt");
    // A runtime directory must be accessible to its owner only (mode 0700) under the XDG rules.
    std::filesystem::permissions(dir + "/rt", std::filesystem::perms::owner_all);
    QProcess program;
    program.setProgram(QStringLiteral(ZESTORY_BINARY));
    // The store is expected in "recipes" below the working directory, so this keeps the run inside
    // the temporary directory.
    program.setWorkingDirectory(QString::fromStdString(dir));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir + "/rt"));
    program.setProcessEnvironment(env);
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));
    // The store is there once the window is set up.
    for (int i = 0; i < 200 && !std::filesystem::exists(dir + "/recipes/category.idx"); ++i)
        program.waitForFinished(50);
    // Up to 200 waits of 50 ms, about 10 seconds, have passed if the file is still absent here.
    ASSERT_TRUE(std::filesystem::exists(dir + "/recipes/category.idx"));
    // Still running at this point, so the exit checked below follows from the signal and not from
    // an earlier end.
    ASSERT_EQ(program.state(), QProcess::Running);
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    // On Unix terminate() sends SIGTERM, whose default action would be reported as CrashExit; a
    // normal exit with code 0 shows that the program handled it.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    std::filesystem::remove_all(dir);
}



// The menu bar as the window shows it: popups and items in order, with their mnemonics, and the
// command each item sends.
TEST_F(MainWindowLayoutTest, MenuBarHasTheCaptionsOrderAndMnemonicsOfItsResource) {
    struct Item {
        const char* text;
        unsigned id;
    };
    struct Popup {
        const char* text;
        std::vector<Item> items;
    };
    const std::vector<Popup> expected = {
        {"&File", {{"&Save Category", 812}, {"&Load Category", 813}, {"Save &Recipe", 814}, {"Load Re&cipe", 815},
                   {"&Import Recipes...", 830}, {"&Export Recipes...", 831}, {"E&xit", 811}}},
        {"&Category", {{"&Add Category", 816}, {"&Delete Category", 817}, {"&Edit Category", 818}}},
        {"&Recipe", {{"&View Recipe", 819}, {"&Add Recipe", 820}, {"&Delete Recipe", 821}, {"&Edit Recipe", 822},
                     {"&Copy Recipe", 823}, {"&Print Recipe", 824}}},
        {"&Search", {{"Recipe &Title", 826}, {"Recipe &Ingredient", 825}}},
        {"Pro&grams", {{"&Vinmora", 827}, {"&Platrix", 828}}},
        {"&Help", {{"&About", 829}}},
    };
    // The menu is checked twice against the same table: first the resource data, the only place
    // where command ids are compared, then the built menu bar, where texts and order are.
    const TMenuData& data = MainMenu();
    ASSERT_EQ(data.size(), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
        EXPECT_STREQ(data[p].Text, expected[p].text);
        ASSERT_EQ(data[p].Items.size(), expected[p].items.size()) << expected[p].text;
        for (std::size_t i = 0; i < expected[p].items.size(); ++i) {
            EXPECT_STREQ(data[p].Items[i].Text, expected[p].items[i].text);
            EXPECT_EQ(data[p].Items[i].CommandId, expected[p].items[i].id) << expected[p].items[i].text;
        }
    }
    Start();
    auto* bar = Win().GetWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> popups = bar->actions();
    ASSERT_EQ(static_cast<std::size_t>(popups.size()), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
        // QAction::text() keeps the ampersands, so the mnemonics are compared too.
        EXPECT_EQ(popups[static_cast<int>(p)]->text(), QString(expected[p].text));
        QMenu* menu = popups[static_cast<int>(p)]->menu();
        ASSERT_NE(menu, nullptr) << expected[p].text;
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(static_cast<std::size_t>(items.size()), expected[p].items.size()) << expected[p].text;
        for (std::size_t i = 0; i < expected[p].items.size(); ++i) {
            EXPECT_EQ(items[static_cast<int>(i)]->text(), QString(expected[p].items[i].text));
            // Separators are actions as well and count in the size compared above.
            EXPECT_FALSE(items[static_cast<int>(i)]->isSeparator());
        }
    }
}

}  // namespace
