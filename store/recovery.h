// SPDX-License-Identifier: MIT
#pragma once
// Finishes or undoes what an interrupted write left behind, so a category reads as it was before or
// after the command that was cut short. Runs at start-up and before a category's files are read.
#include <set>
#include <string>

#include "store/records.h"

// A plain index write's temporary file is removed (the old index stands). A compaction's pending index
// with its new data file still present means the data file was never replaced: both go (roll back).
// A pending index without it means the data file was replaced: the pending index takes the index's
// place (roll forward). A new data file alone is removed, unless the data file itself is gone: the new
// one then takes its place when the index's records all lie inside it, and is left untouched beside
// the index otherwise. False while the category's index and data
// file may not belong together (a roll-forward that could not be made, or leftovers that could not be
// looked at): its files must then be neither read nor written; a later call tries again.
bool RecoverCategoryFiles(const CategoryRec& rec);

// Whether the category's data file is gone while the new data file of a compaction is there (what
// RecoverCategoryFiles leaves untouched when the index's records do not all lie inside the new file).
bool OnlyCompactedCopyRemains(const CategoryRec& rec);

// Removes a temporary file left by an interrupted write of "category.idx".
void RecoverCategoryIndex();

// The files left by interrupted writes, from one reading of the data directory, so that recovering a
// whole store reads the directory once instead of once for every file a category might have left.
class LeftoverFiles {
public:
    LeftoverFiles();
    // Whether RecoverCategoryFiles may find something to do for the category.
    bool Concern(const CategoryRec& rec) const;

private:
    bool listed_ = false;
    std::set<std::string> folded_;  // names of temporary files, ASCII letters upper case
};
