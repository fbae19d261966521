// SPDX-License-Identifier: MIT
// What an import tells its observer while it runs: the files of a folder in the order of their
// paths, each file's place among all of them, and the bytes read so far against all there are.
#include "tests/exchange/import_support.h"

namespace {

class ImportProgressTest : public ImportTest {};

TEST_F(ImportProgressTest, AFoldersFilesGoInPathOrderAndEachProgressNamesItsPlace) {
    const MmRecipe apple{"Apple pie", "Pies", {MmItem("6", "", "Apples")}, {"Bake."}};
    const MmRecipe leek{"Leek soup", "Soups", {MmItem("2", "", "Leeks")}, {"Sweat."}};
    const MmRecipe pear{"Pear pie", "Pies", {MmItem("4", "", "Pears")}, {"Bake."}};
    // Written out of order; a subfolder's files sort with the paths.
    Input("in/c.mmf", MmFile({pear}));
    Input("in/a/z.mmf", MmFile({leek}));
    Input("in/b.mmf", MmFile({apple}));
    const std::vector<std::string> expected = {input_ + "/in/a/z.mmf", input_ + "/in/b.mmf", input_ + "/in/c.mmf"};
    std::uint64_t total = 0;
    for (const std::string& f : expected) total += std::filesystem::file_size(f);

    exchange::ImportRequest request;
    request.paths = {input_ + "/in"};
    std::vector<std::string> done;
    std::vector<std::pair<std::string, std::size_t>> places;
    std::uint64_t lastRead = 0;
    bool bytesWent = true;
    ResetStore(dir_);
    ASSERT_EQ(LoadCategoryIndex(nullptr), CategoryLoadResult::Ok);
    exchange::ImportObserver observer;
    observer.fileDone = [&](const exchange::FileReport& f) { done.push_back(f.path); };
    observer.progress = [&](const std::string& path, std::size_t index, std::size_t files, std::uint64_t read,
                            std::uint64_t all, std::size_t) {
        if (places.empty() || places.back().first != path) places.emplace_back(path, index);
        EXPECT_EQ(places.back().second, index) << path << ": its place changed while it was read";
        EXPECT_EQ(files, expected.size());
        EXPECT_EQ(all, total);
        bytesWent = bytesWent && read >= lastRead && read <= all;
        lastRead = read;
    };
    const exchange::ImportSummary s = exchange::RunImport(request, observer);
    ResetStore();
    EXPECT_EQ(done, expected);
    ASSERT_EQ(places.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(places[i].first, expected[i]);
        EXPECT_EQ(places[i].second, i);
    }
    EXPECT_TRUE(bytesWent) << "the bytes read went back or past all there are";
    EXPECT_EQ(s.files, 3u);
    EXPECT_EQ(s.imported, 3u);
}

}  // namespace
