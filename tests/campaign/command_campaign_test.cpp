// SPDX-License-Identifier: MIT
// Every command that changes files, against a crash at each of its file operations (killed, or a power
// cut that loses what was not synced) and a failure of each (once, from then on, the disk full). Each
// command prints one line: the points tried and passed in every mode.
#include <cstdio>

#include "tests/campaign/campaign.h"

namespace campaign {
namespace {

TEST_P(CampaignTest, EveryCrashAndEveryFailedOperationLeavesAWholeStore) {
    constexpr FaultMode kModes[] = {FaultMode::Crash, FaultMode::PowerCut, FaultMode::FailOnce,
                                    FaultMode::FailFromThenOn, FaultMode::DiskFull};
    Tally tallies[std::size(kModes)];
    for (std::size_t m = 0; m < std::size(kModes); ++m) {
        const FaultMode mode = kModes[m];
        tallies[m] = mode == FaultMode::Crash || mode == FaultMode::PowerCut ? CrashPoints(mode) : FaultPoints(mode);
        EXPECT_GT(tallies[m].tried, 1) << "the command made no file operation";
    }
    const Tally exit = ExitPoints();
    std::printf("[campaign] %-18s passed/tried: killed %d/%d, power cut %d/%d, fail once %d/%d, fail from then on %d/%d, "
                "disk full %d/%d, exit write-back failing %d/%d\n",
                GetParam()->name, tallies[0].passed, tallies[0].tried, tallies[1].passed, tallies[1].tried,
                tallies[2].passed, tallies[2].tried, tallies[3].passed, tallies[3].tried, tallies[4].passed,
                tallies[4].tried, exit.passed, exit.tried);
    std::fflush(stdout);
}

std::string ScenarioName(const ::testing::TestParamInfo<const Scenario*>& info) { return info.param->name; }

INSTANTIATE_TEST_SUITE_P(Editing, CampaignTest, ::testing::ValuesIn(EditingScenarios()), ScenarioName);
INSTANTIATE_TEST_SUITE_P(Transfer, CampaignTest, ::testing::ValuesIn(TransferScenarios()), ScenarioName);
INSTANTIATE_TEST_SUITE_P(StartUp, CampaignTest, ::testing::ValuesIn(StartUpScenarios()), ScenarioName);

}  // namespace
}  // namespace campaign
