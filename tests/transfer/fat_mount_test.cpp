// SPDX-License-Identifier: MIT
// Save Category and Load Category on a real FAT medium mounted the usual way (iocharset=utf8), which
// refuses names whose bytes are not UTF-8. Mounting a loop device needs root and a kernel with vfat;
// where either is missing the test says so and is skipped.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/transfer/export_builder.h"

namespace {

const std::string kCrepes = "Cr\xea" "pes & Desserts";

// Runs a shell command; its output goes into `output`.
int RunShell(const std::string& command, std::string& output, const std::string& scratch) {
    const std::string log = scratch + "/command.log";
    const int rc = std::system((command + " >'" + log + "' 2>&1").c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return rc;
}

class FatMountTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a FAT image on a loop device needs root";
        image_ = StartDir() + "/floppy.img";
        mountPoint_ = StartDir() + "/floppy";
        std::filesystem::create_directory(mountPoint_);
        std::string output;
        const bool haveMkfs = RunShell("command -v mkfs.vfat", output, StartDir()) == 0;
        const std::string make = haveMkfs ? "mkfs.vfat -C '" + image_ + "' 1440"
                                          : "mformat -C -f 1440 -i '" + image_ + "' ::";
        if (RunShell(make, output, StartDir()) != 0)
            GTEST_SKIP() << "no FAT image could be made (dosfstools or mtools missing?): " << output;
        if (RunShell("mount -o loop,iocharset=utf8 '" + image_ + "' '" + mountPoint_ + "'", output, StartDir()) != 0)
            GTEST_SKIP() << "the FAT image cannot be mounted here: " << output;
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) {
            std::string output;
            RunShell("umount '" + mountPoint_ + "'", output, StartDir());
        }
        TransferTest::TearDown();
    }
    std::string image_, mountPoint_;
    bool mounted_ = false;
};

TEST_F(FatMountTest, AnAccentedCategorySavedToTheMediumLoadsBackWhole) {
    // The medium itself refuses the Windows-1252 bytes: that is what the program has to live with.
    const std::string refused = mountPoint_ + "/Cr\xea" "pes.idx";
    if (std::ofstream(refused).is_open()) {
        std::filesystem::remove(refused);
        GTEST_SKIP() << "this kernel's FAT takes names that are no UTF-8 even with iocharset=utf8";
    }

    Seed({{kCrepes, {{"Galette", "flour\r\neggs\r\n", "Fold."}}}, {"Soups", {{"Broth", "bones\r\n", "Simmer."}}}});
    Start();
    SaveCategories(mountPoint_, {}, true);
    SelectCategoryNamed("Soups");
    SaveRecipe(mountPoint_, 0);
    EXPECT_EQ(FilesIn(mountPoint_), (std::vector<std::string>{"Cr\xc3\xaa" "pes.idx", "Cr\xc3\xaa" "pes.rcp", "Soups.idx",
                                                              "Soups.rcp", "catgeory.idx", "recipe.idx", "recipe.rcp"}));

    LoadCategories(mountPoint_, {}, true);
    ASSERT_EQ(CategoryEntries(), (std::vector<std::string>{kCrepes, kCrepes, "Soups", "Soups"}));
    for (int k = 0; k < 4; ++k) {
        Win().CategoryListBox->SetSelIndex(k);
        Win().CategorySelChange();
        ASSERT_EQ(RecipeEntries().size(), 1u) << k;
        EXPECT_EQ(StoredRecipe(*Store().CurrentRecipe).Directions, k < 2 ? "Fold." : "Simmer.") << k;
    }
}

}  // namespace
