// SPDX-License-Identifier: MIT
#pragma once
// Brings mapped recipes into the open store, all or nothing per category. Texts go to the end of
// each category's data file as they come (nothing refers to them yet); only the index records stay
// in memory. Commit then puts each category's new index in place with the store's own atomic write
// and writes "category.idx": a crash before a category's index is in place leaves the category as
// it was (a new category is not in "category.idx" until its files are complete).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/store_mapping.h"

namespace exchange {

struct CategoryTally {
    std::string name;  // Windows-1252
    bool created = false;
    std::size_t imported = 0;
    std::size_t duplicates = 0;
    std::size_t rejected = 0;
    std::size_t replaced = 0;
    // Recipes imported with lines of the head before their directions (description, yield, ...)
    // shortened or left out, so that their own directions fit.
    std::size_t shortened = 0;
};

enum class AddResult { Imported, Duplicate, Rejected, Stopped };

// What the duplicate test compares: 128 bits of hash over title, ingredients and directions.
struct RecipeKey {
    std::uint64_t a, b;
    bool operator==(const RecipeKey&) const = default;
};
// Costs a pass over the texts, so it may be made beside the reading, away from the store's side.
RecipeKey KeyOfRecipe(const MappedRecipe& recipe);

class StoreImport {
public:
    // The store must be open (LoadCategoryIndex). `dryRun`: everything but writing.
    StoreImport(bool keepDuplicates, bool dryRun);
    ~StoreImport();
    StoreImport(const StoreImport&) = delete;
    StoreImport& operator=(const StoreImport&) = delete;

    // A recipe without a problem is imported, or skipped as a duplicate when its category held it
    // before or it was added earlier in this import (unless duplicates are kept); otherwise, or when it does
    // not fit its category, it is rejected with `reason`. Stopped: a file could not be written
    // (Error() says which); nothing more may be added and nothing is committed.
    AddResult Add(const MappedRecipe& recipe, std::string& reason);
    // The same, with the recipe's KeyOfRecipe made already.
    AddResult Add(const MappedRecipe& recipe, const RecipeKey& key, std::string& reason);
    // Puts the categories in place one after the other; false, with Error(), at the first that
    // could not be (the ones before it are complete, it and the ones after it as they were).
    // `stop`, asked before each category, may end it there: Cancelled() then, the ones before it in
    // place, the others for Abandon.
    bool Commit(const std::function<bool()>& stop = {});
    bool Cancelled() const { return cancelled_; }
    // Takes back what Add wrote: the files of new categories (the texts appended to existing data
    // files are referred to by nothing).
    void Abandon();

    const std::string& Error() const { return error_; }
    // One entry per category met, in the order they were first met.
    std::vector<CategoryTally> Tallies() const;

private:
    struct Pending;
    Pending* Target(const std::string& name, std::string& reason);
    CategoryTally& TallyOf(const std::string& name);
    bool Load(Pending& p);
    bool Flush(Pending& p, bool sync);
    bool Stage(Pending& p);
    bool CommitOne(Pending& p);

    bool keepDuplicates_;
    bool dryRun_;
    bool stopped_ = false;
    bool cancelled_ = false;
    std::size_t newCategories_ = 0;
    std::size_t buffered_ = 0;
    std::string error_;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<CategoryTally> tallies_;
    // Where each name is in pending_ and tallies_: looked up once per recipe.
    std::unordered_map<std::string, std::size_t> pendingAt_, tallyAt_;
};

} // namespace exchange
