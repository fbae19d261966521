// SPDX-License-Identifier: MIT
// A transfer error says, below the program's own message, which file it was and what the system
// said; with "A:\" and no medium, that no medium was found.
#include <cstring>
#include <fstream>

#include <QLoggingCategory>

#include "platform/host_paths.h"
#include "tests/transfer/transfer_fixture.h"

namespace {

struct DetailCase {
    const char* name;
    bool recipe;           // Save Recipe, else Save Category
    const char* typed;     // "{blocker}" stands for a plain file in the way of a directory
    const char* message;
    const char* file;      // the file the detail names, in the typed directory
    int error;             // errno the detail gives; 0: the medium is missing
};

void PrintTo(const DetailCase& c, std::ostream* os) { *os << c.name; }

class TransferErrorDetailTest : public TransferTest, public ::testing::WithParamInterface<DetailCase> {};

TEST_P(TransferErrorDetailTest, NamesThePathAndTheSystemsReason) {
    const DetailCase& c = GetParam();
    Seed({{"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    const std::string blocker = StartDir() + "/blocker";
    std::ofstream(blocker) << "not a directory";
    SetRemovableMediaDirForTesting(QString::fromStdString(StartDir() + "/no media"));
    std::string typed = c.typed;
    if (const auto at = typed.find("{blocker}"); at != std::string::npos) typed.replace(at, 9, blocker);
    if (c.recipe) {
        Win().RecipeListBox->SetSelIndex(0);
        Win().RecipeSelChange();
        ExpectPathDialog(typed);
    } else {
        ExpectSaveCategoryDialog(typed, {0});
    }
    script.ExpectMessage(c.message, "Error", MB_ICONSTOP);
    Command(c.recipe ? CM_SAVE_RECIPE : CM_SAVE_CATEGORY);
    SetRemovableMediaDirForTesting(QString());
    ASSERT_EQ(script.Messages().size(), 1u);
    const std::string detail = script.Messages()[0].Detail;
    if (c.error == 0) {
        EXPECT_EQ(detail, "No removable medium was found for A:\\ (nothing is mounted under /media).");
    } else {
        const std::string path = MapTypedPath(typed) + (typed.back() == '/' ? "" : "/") + c.file;
        EXPECT_EQ(detail, path + ": " + std::strerror(c.error));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, TransferErrorDetailTest,
    ::testing::Values(
        DetailCase{"CategoryIndexBelowAPlainFile", false, "{blocker}/export/", "Unable to Create Category Index",
                   "category.idx", ENOTDIR},
        DetailCase{"CategoryIndexWithNoMedium", false, "A:\\", "Unable to Create Category Index", "", 0},
        DetailCase{"RecipeDataInAMissingDirectory", true, "/nonexistent-zestory-dir/", "Unable to create data file",
                   "recipe.rcp", ENOENT},
        DetailCase{"RecipeDataWithNoMedium", true, "A:\\", "Unable to create data file", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::pair<std::string, std::string>> g_logged;  // category, message

void Capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    g_logged.emplace_back(context.category ? context.category : "", message.toStdString());
}

// Diagnostics are quiet by default and appear under their category when the rules ask for them.
TEST_F(TransferTest, TransferErrorsAreLoggedOnlyWhenAskedFor) {
    Seed({{"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    const std::string blocker = StartDir() + "/blocker";
    std::ofstream(blocker) << "not a directory";
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Capture);
    for (const bool enabled : {false, true}) {
        QLoggingCategory::setFilterRules(enabled ? QStringLiteral("zestory.transfer.debug=true") : QString());
        ExpectSaveCategoryDialog(blocker + "/export/", {0});
        script.ExpectMessage("Unable to Create Category Index", "Error", MB_ICONSTOP);
        Command(CM_SAVE_CATEGORY);
    }
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_EQ(g_logged[0].first, "zestory.transfer");
    EXPECT_NE(g_logged[0].second.find(blocker + "/export/category.idx: Not a directory"),
              std::string::npos)
        << g_logged[0].second;
}

}  // namespace
