// SPDX-License-Identifier: MIT
#pragma once
// The search itself, without windows: scans the chosen categories' files on disk and appends every
// recipe whose title (or ingredients text) contains the search text to SearchHitList.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct CategoryRec;

enum class ScanResult {
    Finished,
    Stopped,      // the step callback said stop
    NoIndexFile,  // a category's index file cannot be opened
    NoDataFile,   // ingredients search: a category's data file cannot be opened
    NoMemory,     // no memory for a hit or for the read buffers; the hits so far stay
    ReadFailed,   // a category's files could not be read whole (read error, cut or shorter than its
                  // records say); the search ends there and the hits so far stay
};

enum class ScanField { Titles, Ingredients };

// The categories are scanned in the order given. `afterStep(done)` runs after each
// recipe examined with the number examined so far, and returns false to stop before the next one;
// while the scan waits for its files it runs every few milliseconds with the count unchanged.
// The recipes of a category are the whole records of its index file, at most its RecipeCount; records
// that RecipeCount counts but the file does not hold (an index that recovery made shorter) are counted
// as examined. An index whose size cannot be read or that is cut inside a record, a read that fails or
// comes short, and an ingredients text that reaches past the end of its data file end the scan with
// ReadFailed: no recipe is passed over in silence.
// `failed`, when given, receives the category the scan ended at when it did not finish or stop.
ScanResult ScanCategories(const std::vector<const CategoryRec*>& categories, const char* searchText, ScanField field,
                          const std::function<bool(std::uint64_t done)>& afterStep,
                          const CategoryRec** failed = nullptr);

// Steps that need no call each: the one the steps go to says how many of the next ones it would only
// count (Count), and is told how many the scan passed over in one go (Passed), never more than it said.
struct QuietSteps {
    std::function<std::uint64_t()> Count;
    std::function<void(std::uint64_t steps)> Passed;
};

// The same scan started before it is run: the leftovers of interrupted writes are dealt with and the
// files start being read as it is made (while the window that shows its progress is made and shown);
// Run then goes through the recipes one after the other exactly as ScanCategories does, and can be
// called once.
class RecipeScan {
public:
    RecipeScan(const std::vector<const CategoryRec*>& categories, const char* searchText, ScanField field);
    ~RecipeScan();
    RecipeScan(const RecipeScan&) = delete;
    RecipeScan& operator=(const RecipeScan&) = delete;

    // With `quiet`, the steps it says it would only count are passed over instead of being called one
    // by one; every other step is a call of `afterStep` as before.
    ScanResult Run(const std::function<bool(std::uint64_t done)>& afterStep, const CategoryRec** failed = nullptr,
                   const QuietSteps* quiet = nullptr);

private:
    struct State;
    std::unique_ptr<State> state_;
};
