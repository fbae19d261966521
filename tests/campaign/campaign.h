// SPDX-License-Identifier: MIT
#pragma once
// The crash and I/O-fault campaign: each command that changes files runs through the real main window
// on a small store, ended at each of its file operations in a child process (killed, or by a power cut
// that also loses every unsynced write), and failing at each of them in this process (once, from then
// on, or with the disk full). A scenario says what the command does, what it leaves and which
// messages may stop it; the fixture runs every point and checks it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/store/store_image.h"
#include "tests/transfer/export_builder.h"

namespace campaign {

// The store a stopped command leaves, named by the message it showed.
enum class Leaves {
    Before,   // nothing changed
    After,    // the change was made (what failed came after it)
    Stopped,  // some of the command's work stands, each piece whole (Scenario::stopped)
};

// What a script saw while its command ran.
struct RunNotes {
    // A selection list showed fewer entries than its file holds: the list's own reading failed,
    // which the list shows as a short list without a message, so the command may change nothing.
    bool shortList = false;
};

// How a run of a command with an export directory ended, for its export check.
struct ExportRun {
    bool reported;  // the command showed its success message
    bool crashed;   // the process ended in the middle of the command
    bool tidy;      // the command could clean up after its failure: nothing unreferenced may stay
};

using ExportCheck =
    std::function<std::vector<std::string>(const std::string& exportDir, const std::string& dataDir, ExportRun)>;

struct Scenario {
    const char* name;
    int command;
    // The dialogs and answers of the command; a dialog whose OK is refused gives up (Cancel).
    std::function<void(ScriptedRunner&, RunNotes&)> expect;
    StoreImage after;
    // The error messages a failing operation may bring, and the store each leaves.
    std::map<std::string, Leaves> messages;
    std::vector<StoreImage> stopped = {};
    // The information message of a completed command (none when it completes silently).
    const char* success = nullptr;
    // Lays out the export directory before every run.
    std::function<void(const std::string& exportDir)> prepareExport = {};
    // Problems of the export directory after a run; without it the export must stay as laid out.
    ExportCheck checkExport = {};
    // The program's start (with the selection of Soups) is what runs under the fault, not a command;
    // whatever happens, the store reads as `after` (what recovery leaves) from then on.
    bool startUp = false;
    // Adds to the seeded data directory what an interrupted run of the program left there.
    std::function<void(const std::string& dataDir)> prepareData = {};
};

// The store every run starts from: Pies (Apple pie) and Soups (Bean soup, Leek soup), with Soups
// selected and Bean soup current.
extern const std::vector<SeedCategory> kSeed;
Recipe R(const SeedRecipe& r);
extern const SeedRecipe kLeek, kBean, kApple;
extern const CategoryImage kPies;

// The error messages among those shown (a question of the command is part of its script).
std::vector<std::string> Errors(const std::vector<ShownMessage>& shown);

std::vector<const Scenario*> EditingScenarios();
std::vector<const Scenario*> TransferScenarios();
std::vector<const Scenario*> StartUpScenarios();

// Points of one mode: how many were tried and how many passed every check.
struct Tally {
    int tried = 0;
    int passed = 0;
};

class CampaignTest : public TransferTest, public ::testing::WithParamInterface<const Scenario*> {
protected:
    void SetUp() override;

    Tally CrashPoints(FaultMode mode);
    Tally FaultPoints(FaultMode mode);
    // The command completes; then every operation of the write-back at exit fails from the Nth on.
    Tally ExitPoints();

private:
    void RestoreFiles();
    void StartOnSoups();
    // Runs the scenario's command (or, for a start-up scenario, starts the program) with `plan` armed.
    void RunArmed(FaultPlan plan);
    // Starts a fresh window over the files as the program starts (recovery included), checks what it
    // shows, ends it and reads the store back; every broken rule goes into `problems`.
    StoreImage Restarted(std::vector<std::string>& problems);
    // The store as a fresh start would read it now, from a copy of the files, while the window's own
    // lists stay as they are.
    StoreImage ReadAside(std::vector<std::string>& problems);
    // The window's lists, its list boxes and the store on disk agree; `reported`: an error was shown.
    void CheckInStep(const StoreImage& disk, bool reported, std::vector<std::string>& problems);
    void CheckExport(ExportRun run, std::vector<std::string>& problems);
    // The stores a run may leave, given the errors it showed.
    std::vector<StoreImage> Acceptable(FaultMode mode, const std::vector<std::string>& errors, const RunNotes& notes,
                                       bool completed, std::vector<std::string>& problems) const;

    StoreImage before_;
    DirSnapshot dataStart_;
    DirSnapshot exportStart_;
};

void PrintTo(const Scenario* s, std::ostream* os);

}  // namespace campaign
