#pragma once
// Finishes or undoes what an interrupted write left behind, so a category reads as it was before or
// after the command that was cut short. Runs at start-up and before a category's files are read.
#include "store/records.h"

// A plain index write's temporary file is removed (the old index stands). A compaction's pending index
// with its new data file still present means the data file was never replaced: both go (roll back).
// A pending index without it means the data file was replaced: the pending index takes the index's
// place (roll forward). A new data file alone is removed.
void RecoverCategoryFiles(const CategoryRec& rec);

// Removes a temporary file left by an interrupted write of "category.idx".
void RecoverCategoryIndex();
