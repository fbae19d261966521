// SPDX-License-Identifier: MIT
// The installed program's first start from the desktop's menu entry: the launcher makes the collection
// and the program asks once, over its window, how to begin; answered from the keyboard, or ended by a
// signal while the question is open.
#include <unistd.h>

#include "tests/e2e/program_fixture.h"

namespace {

constexpr const char* kWelcomeCaption = "Welcome to Zestory";

// The launcher beside the program, as the package installs them, and a home of the test's own.
class FirstStartTest : public ProgramOnScreen {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramOnScreen::SetUp());
        bin_ = root_ + "/bin";
        home_ = root_ + "/home";
        std::filesystem::create_directories(bin_);
        std::filesystem::create_directories(home_);
        std::filesystem::copy_file(ZESTORY_LAUNCHER, bin_ + "/zestory-launch");
        std::filesystem::create_symlink(ZESTORY_BINARY, bin_ + "/zestory");
    }

    std::string Collection() const { return home_ + "/.local/share/zestory/recipes"; }

    // What the menu entry runs, with the desktop's environment of a new user.
    void LaunchFromMenu() {
        Environment env = ProgramEnvironment(screen_.Display(), runtime_);
        env.erase(std::remove_if(env.begin(), env.end(),
                                 [](const std::string& e) {
                                     return e.rfind("HOME=", 0) == 0 || e.rfind("XDG_DATA_HOME=", 0) == 0;
                                 }),
                  env.end());
        env.push_back("HOME=" + home_);
        ASSERT_TRUE(program_.Start({bin_ + "/zestory-launch"}, env, root_, root_ + "/zestory.log"));
    }

    std::vector<std::string> FilesInCollection() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Collection()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string bin_, home_;
};

TEST_F(FirstStartTest, TheQuestionTakesInTheSampleCollectionFromTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(LaunchFromMenu());
    std::string box;
    ASSERT_NO_FATAL_FAILURE(Await(kWelcomeCaption, box));
    // It stands over the program's window.
    main_ = desktop_->WaitForWindow(kMainCaption);
    ASSERT_FALSE(main_.empty()) << Visible();
    ASSERT_TRUE(desktop_->Keys({"alt+s"}));  // "&Sample Recipes"
    ASSERT_NO_FATAL_FAILURE(AwaitClosed(box, kWelcomeCaption));
    // Exit comes after the sample is in: the program does one thing at a time.
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    std::vector<std::string> names;
    std::size_t recipes = 0;
    for (const CategoryImage& c : StoreIn(Collection())) {
        names.push_back(c.name);
        recipes += c.recipes.size();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Breads", "Desserts", "Main Dishes", "Salads", "Soups"}));
    EXPECT_EQ(recipes, 22u);
}

TEST_F(FirstStartTest, EscapeStartsEmpty) {
    ASSERT_NO_FATAL_FAILURE(LaunchFromMenu());
    std::string box;
    ASSERT_NO_FATAL_FAILURE(Await(kWelcomeCaption, box));
    ASSERT_TRUE(desktop_->Keys({"Escape"}));  // "Start &Empty"
    ASSERT_NO_FATAL_FAILURE(AwaitClosed(box, kWelcomeCaption));
    main_ = desktop_->WaitForWindow(kMainCaption);
    ASSERT_FALSE(main_.empty()) << Visible();
    ASSERT_NO_FATAL_FAILURE(ExitProgram());
    EXPECT_EQ(FilesInCollection(), std::vector<std::string>{"category.idx"});
    EXPECT_EQ(ReadText(Collection() + "/category.idx"), std::string(2, '\0'));
}

// The desktop session ending while the question is open: the program ends as Exit ends it, with 0,
// and the collection stays the empty one.
TEST_F(FirstStartTest, ASignalWhileTheQuestionIsOpenEndsTheProgramAndWritesNoSample) {
    ASSERT_NO_FATAL_FAILURE(LaunchFromMenu());
    std::string box;
    ASSERT_NO_FATAL_FAILURE(Await(kWelcomeCaption, box));
    ASSERT_TRUE(program_.Signal(SIGTERM));
    EXPECT_EQ(AwaitExit(), 0);
    EXPECT_EQ(FilesInCollection(), std::vector<std::string>{"category.idx"});
    EXPECT_EQ(ReadText(Collection() + "/category.idx"), std::string(2, '\0'));
}

}  // namespace
