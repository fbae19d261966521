// Delete Recipe and Copy Recipe against a crash at each of their file operations (a kill, or a power
// cut that also loses what was not synced) and against a failure of each: a crash leaves a store
// that loads as before or as after the command; a failure shows the command's message with the
// store as before, or nothing with the command done.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "tests/store/store_image.h"
#include "tests/support/main_window_fixture.h"

namespace {

const SeedRecipe kLeek{"Leek soup", "2 leeks\r\n", "Simmer."};
const SeedRecipe kBean{"Bean soup", "beans\r\n", "Soak."};
const SeedRecipe kApple{"Apple pie", "apples\r\n", "Bake."};
// Pies comes first in the list; every run starts on Soups with Bean soup current.
const std::vector<SeedCategory> kSeed = {{"Soups", {kLeek, kBean}}, {"Pies", {kApple}}};

// Turns a seed recipe into the form a StoreImage holds, so the expected images below are built
// from the very texts that were seeded and cannot drift from them.
Recipe R(const SeedRecipe& r) { return {r.Title, r.Ingredients, r.Directions}; }

// Which image a reported failure must leave on disk: before_ or the scenario's own after.
enum class Leaves { Before, After };

struct Scenario {
    const char* name;
    int command;
    // Queues the dialogs and answers of the command. It is called once per pass, because each pass
    // has a new ScriptedRunner.
    std::function<void(ScriptedRunner&)> expect;
    StoreImage after;
    // Keyed by the exact message text; an error whose text has no entry here fails the test.
    std::map<std::string, Leaves> messages;
};

const Scenario kScenarios[] = {
    {"DeleteRecipe", IDC_DELETE_RECIPE,
     [](ScriptedRunner& r) {
         r.ExpectMessage("Deleting Recipe Bean soup will remove it from this category. Do you wish to continue?",
                         "Warning", MB_ICONQUESTION, IDYES);
     },
     {{"Pies", {R(kApple)}}, {"Soups", {R(kLeek)}}},
     {{"Unable to delete the recipe", Leaves::Before}}},
    {"CopyRecipe", IDC_COPY_RECIPE,
     [](ScriptedRunner& r) {
         // The dialog is accepted as it opens, so its initial choice has to lead to Pies for the
         // image below to match.
         r.ExpectDialog("COPYRECIPE_D", [](TDialog& d) { TestScript::Click(d, IDOK); });
     },
     {{"Pies", {R(kApple), R(kBean)}}, {"Soups", {R(kBean), R(kLeek)}}},
     {{"Unable to open data file", Leaves::Before}, {"Unable to open Recipe Index File", Leaves::Before}}},
};

// Runs `body` in a child process that leaves through _exit; returns its exit code, -1 otherwise.
template <typename Body>
int RunInChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal gives -1, which no real exit status can equal, so the crash test
    // takes it for neither a planned crash nor a clean run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr int kDone = 0;
// Failures noted in the forked child do not reach the parent's test results, so the exit code has
// to carry them.
constexpr int kScriptBroken = 3;

class RecipeCommandSafetyTest : public MainWindowTest, public ::testing::WithParamInterface<const Scenario*> {
protected:
    // The baseline is what the loader reads back, not a hand-written image. Should the seeded
    // store already load with problems, the fatal assertion keeps the test body from running.
    void SetUp() override {
        MainWindowTest::SetUp();
        Seed(kSeed);
        std::vector<std::string> problems;
        before_ = ReopenStore(DataDir(), problems);
        ASSERT_EQ(problems, std::vector<std::string>{});
        start_ = SnapshotDir(DataDir());
    }
    // Index 1 is Soups, as Pies sorts first. The selection handler is called by hand after the
    // index is set.
    void StartOnBeanSoup() {
        Start();
        Win().CategoryListBox->SetSelIndex(1);
        Win().CategorySelChange();
    }
    // A load that reports problems fails the test even when the image matches. The check is not
    // fatal, so the caller still gets the image to compare.
    StoreImage Reopened(long n) {
        std::vector<std::string> problems;
        StoreImage image = ReopenStore(DataDir(), problems);
        EXPECT_EQ(problems, std::vector<std::string>{}) << "fault at operation " << n;
        return image;
    }
    StoreImage before_;
    DirSnapshot start_;
};

TEST_P(RecipeCommandSafetyTest, CrashLeavesTheStoreAsBeforeOrAsAfter) {
    const Scenario& c = *GetParam();
    for (FaultMode mode : {FaultMode::Crash, FaultMode::PowerCut}) {
        int crashes = 0;
        // Each pass moves the fault one operation further. A command with three file operations
        // crashes at n = 1, 2 and 3 and runs through at n = 4, which ends the loop for this mode.
        for (long n = 1;; ++n) {
            ASSERT_LT(n, 2000) << "the command never finished";
            // The child's memory is gone when it exits but its file changes stay, so the directory
            // must be put back before each pass.
            RestoreDir(DataDir(), start_);
            const int code = RunInChild([&] {
                StartOnBeanSoup();
                std::vector<std::string> problems;
                ScriptedRunner runner([&problems](const std::string& p) { problems.push_back(p); });
                c.expect(runner);
                // Armed after the window is up and the script is set, so the fault cannot hit the
                // start-up's own file work.
                SetFaultPlan({mode, n});
                Command(c.command);
                ClearFaultPlan();
                runner.VerifyDone();
                for (const ShownMessage& m : runner.Messages())
                    if (m.Caption == "Error") problems.push_back(m.Text);
                return problems.empty() ? kDone : kScriptBroken;
            });
            const StoreImage image = Reopened(n);
            if (code != kCrashExitCode) {
                EXPECT_EQ(code, kDone) << "the command did not run as scripted";
                // Not one write-back at exit: the command itself left the change on disk.
                EXPECT_EQ(image, c.after) << "after the command:" << Describe(image);
                break;
            }
            ++crashes;
            // A half-done change matches neither image, for example a copy that reached Pies with
            // the wrong directions.
            EXPECT_TRUE(image == before_ || image == c.after)
                << "ended at operation " << n << ", the store reads:" << Describe(image);
        }
        // Without this check, a command whose operations were not intercepted would finish at n =
        // 1 and pass untested.
        EXPECT_GT(crashes, 0);
    }
}

TEST_P(RecipeCommandSafetyTest, FailedOperationIsReportedWithTheStoreAsBeforeOrTheCommandIsDone) {
    const Scenario& c = *GetParam();
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 2000) << "the command never finished";
        RestoreDir(DataDir(), start_);
        // Runs in the test process itself, as the window has to outlive the failure and is
        // inspected afterwards.
        StartOnBeanSoup();
        std::vector<ShownMessage> shown;
        long operations = 0;
        {
            std::vector<std::string> problems;
            ScriptedRunner runner([&problems](const std::string& p) { problems.push_back(p); });
            c.expect(runner);
            SetFaultPlan({FaultMode::FailOnce, n});
            Command(c.command);
            operations = CountedOperations();
            ClearFaultPlan();
            shown = runner.Messages();
        }
        EXPECT_EQ(RecipeEntries(), RecipeTitles()) << "list box and RecipeList out of step at operation " << n;
        // Closing the window before reopening also brings to light a wrong state held in memory
        // that is written back at exit.
        Exit();
        const StoreImage image = Reopened(n);
        std::vector<std::string> errors;
        for (const ShownMessage& m : shown)
            if (m.Caption == "Error") errors.push_back(m.Text);
        // No error shown means the command claims success, so the change must be there. This
        // covers both a failure the command coped with and the last pass, where no fault struck.
        if (errors.empty()) {
            EXPECT_EQ(image, c.after) << "a silent failure at operation " << n << " lost the change:" << Describe(image);
        } else {
            ASSERT_EQ(errors.size(), 1u) << "fault at operation " << n;
            const auto expected = c.messages.find(errors[0]);
            ASSERT_NE(expected, c.messages.end()) << "operation " << n << " showed \"" << errors[0] << "\"";
            EXPECT_EQ(image, expected->second == Leaves::Before ? before_ : c.after)
                << "\"" << errors[0] << "\" at operation " << n << ":" << Describe(image);
        }
        // A pass whose nth operation failed has counted at least n. With five operations, n = 6
        // counts five and stops, and standing last, this lets the fault-free pass be checked too.
        if (operations < n) break;
    }
}

// Prints the scenario's name where the framework would otherwise show a pointer value.
void PrintTo(const Scenario* s, std::ostream* os) { *os << s->name; }

std::vector<const Scenario*> AllScenarios() {
    std::vector<const Scenario*> all;
    // Taken by reference, since the stored addresses must point into kScenarios and not at a loop
    // copy.
    for (const Scenario& s : kScenarios) all.push_back(&s);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Recipe, RecipeCommandSafetyTest, ::testing::ValuesIn(AllScenarios()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
