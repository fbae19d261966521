// SPDX-License-Identifier: MIT
#pragma once
// A real main window over a store in a temporary directory, driven without a screen. Dialogs and
// message boxes go through `script`: a test says what it expects before it runs a command.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/zestory_win.h"
#include "platform/test_script.h"
#include "resources/ids.h"
#include "store/store.h"

struct SeedRecipe {
    std::string Title;
    std::string Ingredients;  // stored as given (CR LF line ends)
    std::string Directions;
};

struct SeedCategory {
    std::string Name;
    std::vector<SeedRecipe> Recipes;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a store into StartDir()/recipes with the store's own code, in display order (names and
    // titles are sorted as the list boxes sort them). Call before Start().
    void Seed(const std::vector<SeedCategory>& categories);
    // Constructs and creates the main window with StartDir() as working directory (SetupWindow runs).
    TZestoryWin& Start();
    // The same with another working directory: the program takes the directory it is started in.
    TZestoryWin& StartIn(const std::string& workingDir);
    // The same with a window the test made (a subclass, or settings made before it is created).
    TZestoryWin& StartWindow(std::unique_ptr<TZestoryWin> window, const std::string& workingDir);
    // Runs the shutdown sequence (Exit) and forgets the window.
    void Exit();
    // Exit, then start again over the same files.
    TZestoryWin& Restart();

    const std::string& StartDir() const { return startDir_; }
    std::string DataDir() const { return startDir_ + "/recipes"; }
    std::string DataPath(const std::string& name) const { return DataDir() + "/" + name; }
    // The home folder while the test runs ($HOME), a folder of the test's own.
    std::string HomeDir() const { return startDir_ + "/home"; }
    std::string HomePath(const std::string& name) const { return HomeDir() + "/" + name; }

    TZestoryWin& Win() { return *win_; }
    // Sends a menu command or a button click, as the user would.
    void Command(int id) { win_->DispatchCommand(static_cast<unsigned>(id)); }
    // Whether the menu item is enabled right now (its enabler, as when the menu opens).
    bool MenuEnabled(int id) { return win_->IsCommandEnabled(static_cast<unsigned>(id)); }
    bool ControlEnabled(int id) { return win_->ChildWithId(id)->IsEnabled(); }

    // The entries of a list box, top to bottom.
    static std::vector<std::string> Entries(TListBox& list);
    std::vector<std::string> CategoryEntries() { return Entries(*win_->CategoryListBox); }
    std::vector<std::string> RecipeEntries() { return Entries(*win_->RecipeListBox); }
    // The names of the in-memory category list and titles of the recipe list, head to tail.
    static std::vector<std::string> CategoryNames();
    static std::vector<std::string> RecipeTitles();
    // The texts of a recipe as stored in the current category's data file.
    static SeedRecipe StoredRecipe(const RecipeNode& node);

    std::vector<char> ReadFile(const std::string& path) const;
    bool FileExists(const std::string& path) const;

    TestScript script;

private:
    std::string startDir_;
    std::string previousDir_;
    std::string previousHome_;
    bool hadHome_ = false;
    std::unique_ptr<TZestoryWin> win_;
};
