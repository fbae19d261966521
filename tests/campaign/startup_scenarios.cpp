// SPDX-License-Identifier: MIT
// The program's start, as the campaign runs it: reading "category.idx", recovering what an
// interrupted compaction left, and reading the recipes of the categories it selects. A start that
// fails says so and changes nothing; a start that is cut short leaves a store that the next start reads
// the same way.
#include "tests/campaign/campaign.h"

namespace campaign {
namespace {

const std::string kCannotOpenCategoryIndex = "Unable to open the Category Index.";
const std::string kCannotReadIndex = "Unable to open Recipe Index File";

// What deleting Bean soup from Soups by compaction leaves when it is cut short: the pending index of
// the compacted file, and either the compacted data file beside the old one (it was never put in
// place) or the compacted data file already in place of the old one.
void LeaveCompaction(const std::string& dataDir, bool dataReplaced) {
    const std::vector<Recipe> compacted = {R(kLeek)};
    WriteFileBytes(dataDir + "/Soups.pnd", RecipeIndexBytes(PackedRecords(compacted)));
    WriteFileBytes(dataDir + (dataReplaced ? "/Soups.rcp" : "/Soups.tmp"), BytesOf(PackedData(compacted)));
}

}  // namespace

// Built on first use: the shared recipes they name are initialized in another file.
std::vector<const Scenario*> StartUpScenarios() {
    const std::map<std::string, Leaves> messages = {{kCannotOpenCategoryIndex, Leaves::After},
                                                    {kCannotReadIndex, Leaves::After}};
    static const Scenario kScenarios[] = {
        {.name = "StartUp",
         .command = 0,
         .expect = [](ScriptedRunner&, RunNotes&) {},
         .after = {kPies, {"Soups", {R(kBean), R(kLeek)}}},
         .messages = messages,
         .startUp = true},
        {.name = "StartUpRollBack",
         .command = 0,
         .expect = [](ScriptedRunner&, RunNotes&) {},
         .after = {kPies, {"Soups", {R(kBean), R(kLeek)}}},
         .messages = messages,
         .startUp = true,
         .prepareData = [](const std::string& dir) { LeaveCompaction(dir, false); }},
        {.name = "StartUpRollForward",
         .command = 0,
         .expect = [](ScriptedRunner&, RunNotes&) {},
         .after = {kPies, {"Soups", {R(kLeek)}}},
         .messages = messages,
         .startUp = true,
         .prepareData = [](const std::string& dir) { LeaveCompaction(dir, true); }},
    };
    std::vector<const Scenario*> all;
    for (const Scenario& s : kScenarios) all.push_back(&s);
    return all;
}

}  // namespace campaign
