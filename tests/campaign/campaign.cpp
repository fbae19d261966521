// SPDX-License-Identifier: MIT
#include "tests/campaign/campaign.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

#include "tests/support/run_in_child.h"

namespace campaign {

// Repeats one scenario's command over the same seeded store, moving an injected kill, power cut or
// file error one operation further on each pass, and checks what the files and the window then
// hold. SetUp takes the directory snapshots that RestoreFiles puts back before a pass. CrashPoints
// runs the command in a child process and restarts on its files, FaultPoints stays in this process
// and compares the open window with the disk, and ExitPoints makes the final write-back fail. A
// loop ends with the first pass its fault does not reach.
const SeedRecipe kLeek{"Leek soup", "2 leeks\r\n", "Simmer."};
const SeedRecipe kBean{"Bean soup", "beans\r\n", "Soak."};
const SeedRecipe kApple{"Apple pie", "apples\r\n", "Bake."};
const std::vector<SeedCategory> kSeed = {{"Soups", {kLeek, kBean}}, {"Pies", {kApple}}};

Recipe R(const SeedRecipe& r) { return {r.Title, r.Ingredients, r.Directions}; }
const CategoryImage kPies{"Pies", {R(kApple)}};

// Keeps the order in which the messages were shown, since Acceptable judges the first error
// differently from later ones.
std::vector<std::string> Errors(const std::vector<ShownMessage>& shown) {
    std::vector<std::string> errors;
    for (const ShownMessage& m : shown)
        if (m.Caption == "Error") errors.push_back(m.Text);
    return errors;
}

// GoogleTest finds this by name and prints the scenario's name; a bare pointer would print as an
// address.
void PrintTo(const Scenario* s, std::ostream* os) { *os << s->name; }

namespace {

// The child's exit code is all that CrashPoints learns from it directly. Both values have to
// differ from kCrashExitCode, which is read there as a sign that the fault struck.
enum ChildResult { kDone = 0, kScriptBroken = 3 };
// Far more operations than any of the small commands makes: reaching it means a loop that never ends.
constexpr long kMaxPoints = 5000;

std::vector<std::string> NamesOf(const StoreImage& image) {
    std::vector<std::string> names;
    for (const CategoryImage& c : image) names.push_back(c.name);
    return names;
}

bool OneOf(const StoreImage& image, const std::vector<StoreImage>& accepted) {
    return std::find(accepted.begin(), accepted.end(), image) != accepted.end();
}

std::string DescribeAll(const std::vector<StoreImage>& images) {
    std::string out;
    for (const StoreImage& image : images) out += "\n one of:" + Describe(image);
    return out;
}

// Gtest failures recorded so far in the running test (scripts may report through TestScript).
int FailuresSoFar() {
    // current_test_info() is null outside a running test, so this may be called only while one
    // runs.
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed()) ++failures;
    return failures;
}

const char* ModeName(FaultMode mode) {
    switch (mode) {
    case FaultMode::Crash: return "killed";
    case FaultMode::PowerCut: return "power cut";
    case FaultMode::FailOnce: return "fail once";
    case FaultMode::FailFromThenOn: return "fail from then on";
    case FaultMode::DiskFull: return "disk full";
    case FaultMode::None: break;
    }
    return "none";
}

// One point's verdict: a failure naming the point and every rule it broke.
void Judge(const std::vector<std::string>& problems, int failuresBefore, const std::string& what, long n,
           Tally& tally) {
    ++tally.tried;
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << what << " at operation " << n << ":" << all;
    // A point passes only if nothing was recorded by other means either: a failure raised inside
    // the scripts leaves problems empty but raises the count above failuresBefore.
    if (problems.empty() && FailuresSoFar() == failuresBefore) ++tally.passed;
}

}  // namespace

void CampaignTest::SetUp() {
    TransferTest::SetUp();
    const Scenario& c = *GetParam();
    Seed(kSeed);
    std::vector<std::string> problems;
    before_ = ReopenStore(DataDir(), problems);
    ASSERT_EQ(problems, std::vector<std::string>{});
    if (c.prepareData) c.prepareData(DataDir());
    // A start never undoes what the files already hold: before it, the store is what it will read as.
    if (c.startUp) before_ = c.after;
    // Taken after prepareData, so that RestoreFiles brings back the prepared files, not the bare
    // seed.
    dataStart_ = SnapshotDir(DataDir());
    if (c.prepareExport) c.prepareExport(ExportDir());
    exportStart_ = SnapshotDir(ExportDir());
}

void CampaignTest::RestoreFiles() {
    // Closed windows are deleted once the event loop comes round, which it never does between the
    // points: without this every child would inherit thousands of them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RestoreDir(DataDir(), dataStart_);
    RestoreDir(ExportDir(), exportStart_);
}

void CampaignTest::StartOnSoups() {
    Start();
    // Categories are listed in sorted order, so in the seeded store Pies is 0 and Soups is 1,
    // although kSeed names Soups first.
    Win().CategoryListBox->SetSelIndex(1);
    Win().CategorySelChange();
}

void CampaignTest::RunArmed(FaultPlan plan) {
    // A start-up scenario arms the plan first, since the start is what it tests. Otherwise the
    // start runs undisturbed and operation 1 is the first one the command makes.
    if (GetParam()->startUp) {
        SetFaultPlan(plan);
        StartOnSoups();
        return;
    }
    StartOnSoups();
    SetFaultPlan(plan);
    Command(GetParam()->command);
}

// Judges the files as a user would meet them: a new window starts on them, which may tidy up after
// interrupted work, and exits. Then the store is read once more from disk, so the image shows what
// that start and exit left. CrashPoints calls it after the child has ended, when no window is open
// on these files.
StoreImage CampaignTest::Restarted(std::vector<std::string>& problems) {
    std::vector<std::string> shown;
    {
        // Any message at start-up is a failure of the store.
        ScriptedRunner strict([&](const std::string& p) { problems.push_back("on restart: " + p); });
        Start();
        for (const std::string& t : TemporaryFilesIn(DataDir()))
            problems.push_back("temporary file left after the restart: " + t);
        if (CategoryEntries() != CategoryNames()) problems.push_back("on restart: category list box and CategoryList differ");
        if (RecipeEntries() != RecipeTitles()) problems.push_back("on restart: recipe list box and RecipeList differ");
        shown = CategoryEntries();
        Exit();
    }
    std::vector<std::string> found;
    StoreImage image = ReopenStore(DataDir(), found);
    for (const std::string& p : found) problems.push_back("reopened: " + p);
    if (shown != NamesOf(image)) problems.push_back("the restarted window lists other categories than the files hold");
    return image;
}

// Reads the store while the window is still open. The files are copied first, so anything that
// reopening does to them happens to the copy and cannot hide a state the command left.
StoreImage CampaignTest::ReadAside(std::vector<std::string>& problems) {
    const std::string aside = StartDir() + "/aside";
    std::filesystem::remove_all(aside);
    std::filesystem::create_directory(aside);
    RestoreDir(aside, SnapshotDir(DataDir()));
    // The window's lists are set aside untouched while the copy is read through the same store code.
    StoreState kept = std::move(Store());
    // Reopening fills the same Store(), so it begins from a fresh state and not from the
    // moved-from one.
    Store() = StoreState();
    std::vector<std::string> found;
    StoreImage image = ReopenStore(aside, found);
    // What the reading built is dropped before the window's state returns; the order matters, as
    // ResetStore() after the move would clear the window's own lists.
    ResetStore();
    Store() = std::move(kept);
    for (const std::string& p : found) problems.push_back("on disk: " + p);
    return image;
}

// Checks list boxes, lists in memory and files against one another. reported tells whether an
// error was shown, which excuses a category whose recipes could not be loaded.
void CampaignTest::CheckInStep(const StoreImage& disk, bool reported, std::vector<std::string>& problems) {
    const StoreState& s = Store();
    if (CategoryEntries() != CategoryNames()) problems.push_back("category list box and CategoryList differ");
    if (RecipeEntries() != RecipeTitles()) problems.push_back("recipe list box and RecipeList differ");
    if (s.CategoryCount != s.CategoryNodes) problems.push_back("CategoryCount differs from the nodes of CategoryList");
    if (s.CurrentCategory && Win().CategoryListBox->GetSelIndex() != CategoryPosition(s.CurrentCategory))
        problems.push_back("the selected category is not CurrentCategory");
    if (s.CurrentRecipe && Win().RecipeListBox->GetSelIndex() != RecipePosition(s.CurrentRecipe))
        problems.push_back("the selected recipe is not CurrentRecipe");
    // A start that could not read "category.idx" shows nothing and leaves only Exit: nothing to compare.
    if (GetParam()->startUp && s.CategoryNodes == 0 && !Win().AddCategoryButton->IsEnabled()) return;
    // With differing names the position found below could point at another category in disk, or
    // past its end, so the comparison stops here.
    if (CategoryNames() != NamesOf(disk)) {
        problems.push_back("the window's categories differ from the files");
        return;
    }
    const int k = CategoryPosition(s.CurrentCategory);
    if (k < 0) return;
    // A category whose index could not be read shows no recipes, and says so; nothing to compare.
    if (s.CurrentCategory->Rec.RecipeCount > 0 && !s.RecipeList) {
        if (!reported) problems.push_back("the recipes of the current category are not shown, without a message");
        return;
    }
    if (s.CurrentCategory->Rec.RecipeCount != s.RecipeNodes)
        problems.push_back("RecipeCount differs from the nodes of RecipeList");
    std::vector<Recipe> shown;
    for (RecipeNode* n = s.RecipeList; n; n = n->Next) {
        // The texts are fetched through the node, so a node that points at the wrong place in the
        // data shows up as a different recipe.
        const SeedRecipe r = StoredRecipe(*n);
        shown.push_back({r.Title, r.Ingredients, r.Directions});
    }
    if (shown != disk[static_cast<std::size_t>(k)].recipes)
        problems.push_back("the recipes of " + disk[static_cast<std::size_t>(k)].name +
                           " in the window differ from the files");
}

void CampaignTest::CheckExport(ExportRun run, std::vector<std::string>& problems) {
    const Scenario& c = *GetParam();
    if (!c.checkExport) {
        // A command without an export check only reads the export, if it has one.
        if (SnapshotDir(ExportDir()) != exportStart_) problems.push_back("the export directory was changed");
        return;
    }
    for (const std::string& p : c.checkExport(ExportDir(), DataDir(), run)) problems.push_back("export: " + p);
}

std::vector<StoreImage> CampaignTest::Acceptable(FaultMode mode, const std::vector<std::string>& errors,
                                                 const RunNotes& notes, bool completed,
                                                 std::vector<std::string>& problems) const {
    const Scenario& c = *GetParam();
    // Without an error the change must be complete. The one exception is a pass that noted a short
    // list and did meet its fault: there the untouched store is accepted too.
    if (errors.empty()) {
        if (notes.shortList && !completed) return {before_, c.after};
        return {c.after};
    }
    if (completed) problems.push_back("an error without a failed operation: \"" + errors[0] + "\"");
    // One failed operation is one message; operations that go on failing may each be reported, the
    // first telling where the command stopped.
    if (errors.size() > 1 && mode == FaultMode::FailOnce) {
        std::string all;
        for (const std::string& e : errors) all += " \"" + e + "\"";
        problems.push_back("more than one error:" + all);
    }
    for (std::size_t k = 1; k < errors.size(); ++k)
        if (!c.messages.count(errors[k])) problems.push_back("unexpected error \"" + errors[k] + "\"");
    const auto known = c.messages.find(errors[0]);
    if (known == c.messages.end()) {
        problems.push_back("unexpected error \"" + errors[0] + "\"");
        return {before_, c.after};
    }
    switch (known->second) {
    case Leaves::Before: return {before_};
    case Leaves::After: return {c.after};
    // A command that stops midway may leave one of the scenario's partial images, or nothing done.
    case Leaves::Stopped: {
        std::vector<StoreImage> accepted = c.stopped;
        accepted.push_back(before_);
        return accepted;
    }
    }
    return {};
}

// A command of 12 operations gives 13 points: at n = 1 to 12 the child dies in operation n, at 13
// it finishes and the loop ends. That last pass is judged and counted as well.
Tally CampaignTest::CrashPoints(FaultMode mode) {
    const Scenario& c = *GetParam();
    Tally tally;
    bool sawAfter = false;
    for (long n = 1;; ++n) {
        if (n >= kMaxPoints) {
            ADD_FAILURE() << ModeName(mode) << ": the command never finished";
            break;
        }
        const int failuresBefore = FailuresSoFar();
        RestoreFiles();
        // Only the child dies, and its memory goes with it, so the checks below have just the
        // files to go by. The list of broken expectations exists in the child alone, hence the
        // single exit code.
        const int code = RunInChild([&] {
            std::vector<std::string> broken;
            RunNotes notes;
            ScriptedRunner runner([&broken](const std::string& p) { broken.push_back(p); });
            c.expect(runner, notes);
            RunArmed({mode, n});
            ClearFaultPlan();
            runner.VerifyDone();
            return static_cast<int>(broken.empty() && Errors(runner.Messages()).empty() ? kDone : kScriptBroken);
        });
        const bool finished = code != kCrashExitCode;
        std::vector<std::string> problems;
        if (finished && code != kDone) problems.push_back("the command did not run as scripted (exit " + std::to_string(code) + ")");
        // The export is checked against the data files before Restarted() opens them, because a
        // start and exit may change them.
        CheckExport({finished, !finished, false}, problems);
        const StoreImage image = Restarted(problems);
        // A kill may leave the old store or the new one and nothing in between; a finished command
        // must leave the new one.
        const std::vector<StoreImage> accepted = finished ? std::vector<StoreImage>{c.after}
                                                          : std::vector<StoreImage>{before_, c.after};
        if (!OneOf(image, accepted))
            problems.push_back("the store reads:" + Describe(image) + DescribeAll(accepted));
        if (!finished && image == c.after) sawAfter = true;
        Judge(problems, failuresBefore, ModeName(mode), n, tally);
        if (finished) break;
    }
    // A kill after the change is on disk (its last directory sync, say) leaves the new state: the
    // loop went through the whole command.
    if (mode == FaultMode::Crash) {
        EXPECT_TRUE(sawAfter) << "no crash came after the change was made";
    }
    return tally;
}

// Here the process survives its fault, so messages, window and files can be compared with one
// another, and Exit() then has to leave the files reading the same.
Tally CampaignTest::FaultPoints(FaultMode mode) {
    const Scenario& c = *GetParam();
    Tally tally;
    for (long n = 1;; ++n) {
        if (n >= kMaxPoints) {
            ADD_FAILURE() << ModeName(mode) << ": the command never finished";
            break;
        }
        const int failuresBefore = FailuresSoFar();
        RestoreFiles();
        RunNotes notes;
        std::vector<ShownMessage> shown;
        long operations = 0;
        {
            // Messages are recorded and judged below, not expected one by one.
            ScriptedRunner runner([](const std::string&) {});
            c.expect(runner, notes);
            RunArmed({mode, n});
            operations = CountedOperations();
            ClearFaultPlan();
            shown = runner.Messages();
        }
        // With 12 operations, n = 12 gives 12 < 12, not completed, and n = 13 gives 12 < 13,
        // completed.
        const bool completed = operations < n;  // the fault lay beyond the command's last operation
        const std::vector<std::string> errors = Errors(shown);
        const bool reported =
            c.success && std::any_of(shown.begin(), shown.end(), [&](const ShownMessage& m) { return m.Text == c.success; });
        std::vector<std::string> problems;
        if (completed && c.success && !reported) problems.push_back("the completed command did not report success");
        if (reported && !errors.empty()) problems.push_back("success reported after an error");
        for (const ShownMessage& m : shown)
            if (m.Caption == "Error" && m.Icon() != MB_ICONSTOP) problems.push_back("\"" + m.Text + "\" without the stop icon");

        const std::vector<StoreImage> accepted = Acceptable(mode, errors, notes, completed, problems);
        // The disk is read before Exit() so that the image is what the command itself left.
        const StoreImage disk = ReadAside(problems);
        if (!OneOf(disk, accepted))
            problems.push_back((errors.empty() ? std::string("no message") : "\"" + errors[0] + "\"") +
                               ", the store reads:" + Describe(disk) + DescribeAll(accepted));
        CheckInStep(disk, !errors.empty(), problems);
        CheckExport({reported, false, mode != FaultMode::FailFromThenOn}, problems);

        // The write-back at exit finds nothing the files lack.
        Exit();
        std::vector<std::string> found;
        const StoreImage exited = ReopenStore(DataDir(), found);
        for (const std::string& p : found) problems.push_back("after exit: " + p);
        if (exited != disk) problems.push_back("after exit the store reads:" + Describe(exited));
        Judge(problems, failuresBefore, ModeName(mode), n, tally);
        if (completed) break;
    }
    return tally;
}

// The command runs to its end undisturbed and is already on disk, so only the new image is
// accepted, however early the write-back at exit starts failing.
Tally CampaignTest::ExitPoints() {
    const Scenario& c = *GetParam();
    Tally tally;
    for (long n = 1;; ++n) {
        if (n >= kMaxPoints) {
            ADD_FAILURE() << "exit: the write-back never finished";
            break;
        }
        const int failuresBefore = FailuresSoFar();
        RestoreFiles();
        std::vector<std::string> problems;
        {
            RunNotes notes;
            ScriptedRunner runner([&problems](const std::string& p) { problems.push_back("the command: " + p); });
            c.expect(runner, notes);
            // An empty plan injects nothing; the fault is armed after this block, when the
            // command's messages have been verified.
            RunArmed({});
            runner.VerifyDone();
        }
        SetFaultPlan({FaultMode::FailFromThenOn, n});
        Exit();
        const bool completed = CountedOperations() < n;
        ClearFaultPlan();
        std::vector<std::string> found;
        const StoreImage image = ReopenStore(DataDir(), found);
        for (const std::string& p : found) problems.push_back("after exit: " + p);
        if (image != c.after) problems.push_back("after exit the store reads:" + Describe(image));
        Judge(problems, failuresBefore, "exit write-back failing", n, tally);
        if (completed) break;
    }
    return tally;
}

}  // namespace campaign
