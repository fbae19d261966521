// SPDX-License-Identifier: MIT
// An import ended by its caller (Cancel, a shutdown): at every point where it asks, the store that is
// left holds each category whole, as before or with all of its new recipes, and nothing else.
#include <filesystem>
#include <set>

#include "tests/exchange/import_support.h"

namespace {

const MmRecipe kBeans{"Bean soup", "Soups", {MmItem("1", "c", "Beans")}, {"Soak overnight."}};
const MmRecipe kApple{"Apple pie", "Pies", {MmItem("6", "", "Apples")}, {"Bake."}};
const MmRecipe kPlum{"Plum cake", "Cakes", {MmItem("6", "", "Plums")}, {"Bake."}};
const Recipe kBeansStored{"Bean soup", "1 c Beans", "Soak overnight."};
const Recipe kAppleStored{"Apple pie", "6 Apples", "Bake."};
const Recipe kPlumStored{"Plum cake", "6 Plums", "Bake."};
const Recipe kCorn{"Corn soup", "corn", "Boil."};

class ImportStopTest : public ImportTest {
protected:
    // Imports, answering true to the `stopAt`-th question (0 counts from the first; -1: never);
    // returns how many questions were asked.
    int ImportStoppingAt(const std::vector<std::string>& paths, int stopAt, exchange::ImportSummary& summary) {
        ResetStore(dir_);
        EXPECT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok);
        exchange::ImportRequest request;
        request.paths = paths;
        exchange::ImportObserver observer;
        int asked = 0;
        observer.stop = [&] { return asked++ == stopAt; };
        summary = exchange::RunImport(request, observer);
        ResetStore();
        return asked;
    }

    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) names.insert(e.path().filename().string());
        return names;
    }
};

TEST_F(ImportStopTest, EveryStopLeavesWholeCategoriesAndNoFilesOfTheOthers) {
    // One existing category gets a recipe, two new ones come in, from two files.
    const StoreImage before = {{"Soups", {kCorn}}};
    const std::vector<std::string> paths = {Input("a.mmf", MmFile({kBeans, kApple})), Input("b.mmf", MmFile({kPlum}))};
    WriteStoreFiles(dir_, before);
    const std::set<std::string> filesBefore = Files();
    exchange::ImportSummary summary;
    const int questions = ImportStoppingAt(paths, -1, summary);
    ASSERT_FALSE(summary.cancelled);
    // Asked after each file's start and piece, and before each of the three categories is put in place.
    ASSERT_GE(questions, 3 + 2);
    const StoreImage complete = Reopened();
    ASSERT_EQ(complete, (StoreImage{{"Cakes", {kPlumStored}}, {"Pies", {kAppleStored}}, {"Soups", {kBeansStored, kCorn}}}));

    std::set<std::size_t> partial;
    for (int stopAt = 0; stopAt < questions; ++stopAt) {
        SCOPED_TRACE("stopped at question " + std::to_string(stopAt));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        WriteStoreFiles(dir_, before);
        ImportStoppingAt(paths, stopAt, summary);
        EXPECT_TRUE(summary.cancelled);
        EXPECT_FALSE(summary.stopped);
        const StoreImage left = Reopened();
        // Each category as before or as the whole import makes it; none half.
        for (const CategoryImage& c : left) {
            const bool asBefore = std::find(before.begin(), before.end(), c) != before.end();
            const bool asAfter = std::find(complete.begin(), complete.end(), c) != complete.end();
            EXPECT_TRUE(asBefore || asAfter) << c;
        }
        if (left != before) partial.insert(left.size());
        // Files: the store's own, and those of the new categories that came in, nothing else.
        const std::size_t newCategories = left.size() - 1;
        EXPECT_EQ(Files().size(), filesBefore.size() + 2 * newCategories);
    }
    // The last questions come between categories: some are in place, the others not.
    EXPECT_FALSE(partial.empty());
}

}  // namespace
