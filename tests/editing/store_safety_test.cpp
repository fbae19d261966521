// Every category and recipe command, run through the real window, against a crash at each of its file
// operations (as by a kill, or a power cut that also loses what was not synced) and against a failure
// of each of them. A crash must leave a store that loads as before or as after the command; a failure
// must show the command's message with everything as before, or nothing at all with the command done.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "tests/editing/recipe_editor_test.h"
#include "tests/store/store_image.h"

namespace {

const SeedRecipe kLeek{"Leek soup", "2 leeks\r\n", "Simmer."};
const SeedRecipe kBean{"Bean soup", "beans\r\n", "Soak."};
const SeedRecipe kApple{"Apple pie", "apples\r\n", "Bake."};
const std::vector<SeedCategory> kSeed = {{"Soups", {kLeek, kBean}}, {"Pies", {kApple}}};

Recipe R(const SeedRecipe& r) { return {r.Title, r.Ingredients, r.Directions}; }
const CategoryImage kPies{"Pies", {R(kApple)}};

enum class Leaves { Before, After };

struct Scenario {
    const char* name;
    int command;
    // The dialogs and answers of the command; each dialog gives up (Cancel) when OK is refused.
    std::function<void(ScriptedRunner&)> expect;
    StoreImage after;
    // The messages a failed file operation may bring, and the state each one leaves.
    std::map<std::string, Leaves> messages;
};

void NameDialog(ScriptedRunner& r, const char* name) {
    r.ExpectDialog("EDITCATNAME_D", [name](TDialog& d) {
        TestScript::Type(d, IDC_CATEGORY_NAME, name);
        PressOkOrGiveUp(d);
    });
}

void EditorDialog(ScriptedRunner& r, std::function<void(TDialog&)> fill) {
    r.ExpectDialog(kEditorDialog, [fill](TDialog& d) {
        fill(d);
        PressOkOrGiveUp(d);
    });
}

const std::string kCannotSave = "Unable to save the recipe";
const std::string kCannotWriteIndex = "Unable to write the Category Index.";

// Every scenario starts with Soups (Bean soup, Leek soup) selected, Bean soup current.
const Scenario kScenarios[] = {
    {"AddCategory", IDC_ADD_CATEGORY, [](ScriptedRunner& r) { NameDialog(r, "Breads"); },
     {{"Breads", {}}, kPies, {"Soups", {R(kBean), R(kLeek)}}},
     {{"Unable to create category index file", Leaves::Before},
      {"Unable to create category recipe data file", Leaves::Before},
      {kCannotWriteIndex, Leaves::Before}}},
    {"RenameCategory", IDC_EDIT_CATEGORY, [](ScriptedRunner& r) { NameDialog(r, "Broths"); },
     {{"Broths", {R(kBean), R(kLeek)}}, kPies},
     {{"Unable to rename the category files", Leaves::Before}}},
    {"DeleteCategory", IDC_DELETE_CATEGORY,
     [](ScriptedRunner& r) {
         r.ExpectMessage("Deleting Category Soups will remove all the recipes in this category. Do you wish to "
                         "continue?",
                         "Warning", MB_ICONQUESTION, IDYES);
     },
     {kPies},
     {{kCannotWriteIndex, Leaves::Before}, {"Unable to open Recipe Index File", Leaves::After}}},
    {"AddRecipe", IDC_ADD_RECIPE,
     [](ScriptedRunner& r) { EditorDialog(r, [](TDialog& d) { TypeRecipe(d, {"Corn soup", "corn", "Blend."}); }); },
     {kPies, {"Soups", {R(kBean), {"Corn soup", "corn", "Blend."}, R(kLeek)}}},
     {{"Unable to open recipe data file", Leaves::Before}, {kCannotSave, Leaves::Before}}},
    {"EditRecipeTexts", IDC_EDIT_RECIPE,
     [](ScriptedRunner& r) {
         EditorDialog(r, [](TDialog& d) {
             TestScript::Type(d, IDC_RECIPE_TITLE, "White bean soup");
             TestScript::Type(d, IDC_RECIPE_INGREDIENTS, "white beans");
         });
     },
     {kPies, {"Soups", {R(kLeek), {"White bean soup", "white beans", kBean.Directions}}}},
     // A text that could not be read shows empty; its check then refuses the empty field.
     {{kCannotSave, Leaves::Before}, {"Directions must be entered", Leaves::Before}}},
    {"EditRecipeTitle", IDC_EDIT_RECIPE,
     [](ScriptedRunner& r) {
         EditorDialog(r, [](TDialog& d) { TestScript::Type(d, IDC_RECIPE_TITLE, "White bean soup"); });
     },
     {kPies, {"Soups", {R(kLeek), {"White bean soup", kBean.Ingredients, kBean.Directions}}}},
     {{kCannotSave, Leaves::Before}}},
};

// Runs `body` in a child process and returns its exit code (-1 when it ended otherwise). The child
// leaves through _exit: no test framework teardown, no destructors.
template <typename Body>
int RunInChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

enum ChildResult { kDone = 0, kScriptBroken = 3 };

// The error messages among those shown (the question of Delete Category is part of its script).
std::vector<std::string> Errors(const std::vector<ShownMessage>& shown) {
    std::vector<std::string> errors;
    for (const ShownMessage& m : shown)
        if (m.Caption == "Error") errors.push_back(m.Text);
    return errors;
}

struct SafetyParam {
    const Scenario* scenario;
    FaultMode mode;
};

std::string ModeName(FaultMode mode) { return mode == FaultMode::Crash ? "Killed" : "PowerCut"; }

void PrintTo(const SafetyParam& p, std::ostream* os) { *os << p.scenario->name << " " << ModeName(p.mode); }

class StoreSafetyTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Seed(kSeed);
        std::vector<std::string> problems;
        before_ = ReopenStore(DataDir(), problems);
        ASSERT_EQ(problems, std::vector<std::string>{});
        start_ = SnapshotDir(DataDir());
    }
    // The window as the user has it when the command starts: Soups selected.
    void StartOnSoups() {
        Start();
        Win().CategoryListBox->SetSelIndex(1);
        Win().CategorySelChange();
    }
    StoreImage Reopened(long n) {
        std::vector<std::string> problems;
        StoreImage image = ReopenStore(DataDir(), problems);
        EXPECT_EQ(problems, std::vector<std::string>{}) << "fault at operation " << n;
        return image;
    }

    StoreImage before_;
    DirSnapshot start_;
};

class CommandCrashTest : public StoreSafetyTest, public ::testing::WithParamInterface<SafetyParam> {};
class CommandFaultTest : public StoreSafetyTest, public ::testing::WithParamInterface<const Scenario*> {};

TEST_P(CommandCrashTest, CrashLeavesTheStoreAsBeforeOrAsAfter) {
    const Scenario& c = *GetParam().scenario;
    const FaultMode mode = GetParam().mode;
    int crashes = 0, sawAfter = 0;
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 2000) << "the command never finished";
        RestoreDir(DataDir(), start_);
        const int code = RunInChild([&] {
            StartOnSoups();
            std::vector<std::string> problems;
            ScriptedRunner runner([&problems](const std::string& p) { problems.push_back(p); });
            c.expect(runner);
            SetFaultPlan({mode, n});
            Command(c.command);
            ClearFaultPlan();
            runner.VerifyDone();
            return static_cast<int>(problems.empty() && Errors(runner.Messages()).empty() ? kDone : kScriptBroken);
        });
        const StoreImage image = Reopened(n);
        if (code != kCrashExitCode) {
            EXPECT_EQ(code, kDone) << "the command did not run as scripted";
            EXPECT_EQ(image, c.after) << "after the command finished:" << Describe(image);
            break;
        }
        ++crashes;
        if (image == c.after) ++sawAfter;
        EXPECT_TRUE(image == before_ || image == c.after)
            << "ended at operation " << n << ", the store reads:" << Describe(image) << "\nbefore:"
            << Describe(before_) << "\nafter:" << Describe(c.after);
    }
    EXPECT_GT(crashes, 0) << "the command made no file operation";
    if (mode == FaultMode::Crash) {
        EXPECT_GT(sawAfter, 0) << "no crash came after the change was made";
    }
}

TEST_P(CommandFaultTest, FailedOperationLeavesTheStoreAsBeforeWithItsMessageOrAsAfter) {
    const Scenario& c = *GetParam();
    int failures = 0;
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 2000) << "the command never finished";
        RestoreDir(DataDir(), start_);
        StartOnSoups();
        std::vector<std::string> problems;
        std::vector<ShownMessage> shown;
        long operations = 0;
        {
            ScriptedRunner runner([&problems](const std::string& p) { problems.push_back(p); });
            c.expect(runner);
            SetFaultPlan({FaultMode::FailOnce, n});
            Command(c.command);
            operations = CountedOperations();
            ClearFaultPlan();
            shown = runner.Messages();
        }
        const auto entries = CategoryEntries();
        const auto names = CategoryNames();
        EXPECT_EQ(entries, names) << "list box and CategoryList out of step, fault at operation " << n;
        // The window's state reaches the disk at exit; what loads then is what the window held.
        Exit();
        const StoreImage image = Reopened(n);
        const std::vector<std::string> errors = Errors(shown);
        if (operations < n) {
            // The fault came after the last operation: the command ran through.
            EXPECT_EQ(errors, std::vector<std::string>{});
            EXPECT_EQ(image, c.after) << Describe(image);
            break;
        }
        ++failures;
        if (errors.empty()) {
            EXPECT_EQ(image, c.after) << "a silent failure at operation " << n << " lost the change:" << Describe(image);
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << "fault at operation " << n;
        const auto expected = c.messages.find(errors[0]);
        ASSERT_NE(expected, c.messages.end()) << "fault at operation " << n << " showed \"" << errors[0] << "\"";
        EXPECT_EQ(shown.back().Icon(), MB_ICONSTOP);
        const StoreImage& want = expected->second == Leaves::Before ? before_ : c.after;
        EXPECT_EQ(image, want) << "\"" << errors[0] << "\" at operation " << n << ", the store reads:" << Describe(image);
    }
    EXPECT_GT(failures, 0);
}

std::vector<SafetyParam> AllParams() {
    std::vector<SafetyParam> params;
    for (const Scenario& s : kScenarios)
        for (FaultMode mode : {FaultMode::Crash, FaultMode::PowerCut}) params.push_back({&s, mode});
    return params;
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandCrashTest, ::testing::ValuesIn(AllParams()),
                         [](const ::testing::TestParamInfo<SafetyParam>& info) {
                             return std::string(info.param.scenario->name) + "_" + ModeName(info.param.mode);
                         });

std::vector<const Scenario*> AllScenarios() {
    std::vector<const Scenario*> all;
    for (const Scenario& s : kScenarios) all.push_back(&s);
    return all;
}

void PrintTo(const Scenario* s, std::ostream* os) { *os << s->name; }

INSTANTIATE_TEST_SUITE_P(Commands, CommandFaultTest, ::testing::ValuesIn(AllScenarios()),
                         [](const ::testing::TestParamInfo<const Scenario*>& info) {
                             return std::string(info.param->name);
                         });

}  // namespace
