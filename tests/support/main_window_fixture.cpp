// SPDX-License-Identifier: MIT
#include "tests/support/main_window_fixture.h"

#include <QDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <strings.h>

#include "print/print_text_file.h"

namespace {
// Only a negative strcasecmp result counts as less, so "apple" comes before "Banana", and names
// differing only in case tie; the stable sorts in Seed then keep such ties in the order given.
bool LessIgnoringCase(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }
}  // namespace

void MainWindowTest::SetUp() {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/zestory-win-XXXXXX";
    startDir_ = ::mkdtemp(pattern);
    std::filesystem::create_directory(DataDir());
    previousDir_ = QDir::currentPath().toStdString();
    // A home of the test's own: what the program keeps or writes there stays inside the test.
    const char* home = std::getenv("HOME");
    // Kept apart from the value so that TearDown can tell an unset HOME, which it unsets again,
    // from an empty one, which it puts back.
    hadHome_ = home != nullptr;
    previousHome_ = home ? home : "";
    std::filesystem::create_directory(HomeDir());
    ::setenv("HOME", HomeDir().c_str(), 1);
    ForgetPrintFolder();
    ClearFaultPlan();
    ResetStore();
}

void MainWindowTest::TearDown() {
    ClearFaultPlan();
    // Null when the test never started a window or has already called Exit.
    if (win_) {
        win_->Destroy();
        win_.reset();
    }
    ResetStore();
    script.VerifyDone();
    // Leaves the temporary directory before it is deleted below.
    QDir::setCurrent(QString::fromStdString(previousDir_));
    if (hadHome_)
        ::setenv("HOME", previousHome_.c_str(), 1);
    else
        ::unsetenv("HOME");
    ForgetPrintFolder();
    std::filesystem::remove_all(startDir_);
}

void MainWindowTest::Seed(const std::vector<SeedCategory>& categories) {
    ResetStore(DataDir());
    // A copy, because the recipes inside each category are sorted in place too.
    std::vector<SeedCategory> sorted = categories;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SeedCategory& a, const SeedCategory& b) { return LessIgnoringCase(a.Name, b.Name); });
    StoreState& s = Store();
    for (auto& category : sorted) {
        CategoryNode* node = AppendCategory();
        char index[16];
        MakeIndexFileName(category.Name.c_str(), index);
        SetField(node->Rec.Name, category.Name);
        SetField(node->Rec.IndexFile, index);
        SetField(node->Rec.DataFile, DataFileNameFor(index));
        std::ofstream(DataPath(index)).close();
        std::ofstream(DataPath(DataFileNameFor(index))).close();
        ++s.CategoryCount;
        std::stable_sort(category.Recipes.begin(), category.Recipes.end(),
                         [](const SeedRecipe& a, const SeedRecipe& b) { return LessIgnoringCase(a.Title, b.Title); });
        // Must be set before the texts are appended and the recipe index saved: SaveRecipeIndex
        // takes no category of its own.
        s.CurrentCategory = node;
        for (const auto& recipe : category.Recipes) {
            RecipeNode* r = AppendRecipe();
            SetField(r->Rec.Title, recipe.Title);
            // Lengths are 16 bits wide, so a seeded text may have at most 65535 bytes; one of
            // 65536 would be recorded as 0.
            r->Rec.IngredientsLen = static_cast<std::uint16_t>(recipe.Ingredients.size());
            r->Rec.DirectionsLen = static_cast<std::uint16_t>(recipe.Directions.size());
            AppendTextBlock(node->Rec.DataFile, recipe.Ingredients.data(), r->Rec.IngredientsLen,
                            recipe.Directions.data(), r->Rec.DirectionsLen, &r->Rec.TextOffset);
            ++node->Rec.RecipeCount;
        }
        SaveRecipeIndex(1);
    }
    // Written after the loop, when each category's RecipeCount is final.
    WriteCategoryIndexNow();
    // Drops the seeded lists, so what a test sees after Start comes from the files.
    ResetStore();
}

TZestoryWin& MainWindowTest::Start() { return StartIn(startDir_); }

TZestoryWin& MainWindowTest::StartIn(const std::string& workingDir) {
    return StartWindow(std::make_unique<TZestoryWin>(nullptr, "Zestory"), workingDir);
}

// The window is already constructed when this runs; only Create, called last, sees the fresh store
// and the new working directory.
TZestoryWin& MainWindowTest::StartWindow(std::unique_ptr<TZestoryWin> window, const std::string& workingDir) {
    ResetStore();
    QDir::setCurrent(QString::fromStdString(workingDir));
    win_ = std::move(window);
    win_->Create();
    return *win_;
}

// Needs a started window. Afterwards win_ is null, so Win() and Command() cannot be used until the
// next start.
void MainWindowTest::Exit() {
    win_->CmExit();
    win_.reset();
}

// Comes back in StartDir(), even if the window was first started elsewhere with StartIn.
TZestoryWin& MainWindowTest::Restart() {
    Exit();
    return Start();
}

std::vector<std::string> MainWindowTest::Entries(TListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        char buffer[256];
        list.GetString(buffer, sizeof buffer, i);
        out.emplace_back(buffer);
    }
    return out;
}

std::vector<std::string> MainWindowTest::CategoryNames() {
    std::vector<std::string> out;
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next) out.push_back(FieldText(n->Rec.Name));
    return out;
}

std::vector<std::string> MainWindowTest::RecipeTitles() {
    std::vector<std::string> out;
    for (RecipeNode* n = Store().RecipeList; n; n = n->Next) out.push_back(FieldText(n->Rec.Title));
    return out;
}

// The node must belong to the current category, whose data file is read. Each text ends at its
// first zero byte.
SeedRecipe MainWindowTest::StoredRecipe(const RecipeNode& node) {
    std::vector<char> ingredients(kIngredientsBufferSize), directions(kDirectionsBufferSize);
    ReadTextBlock(Store().CurrentCategory->Rec.DataFile, node.Rec, ingredients.data(), directions.data());
    return {FieldText(node.Rec.Title), ingredients.data(), directions.data()};
}

// A file that cannot be opened gives an empty result, just like an empty file; FileExists tells
// them apart.
std::vector<char> MainWindowTest::ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// True for a directory as well.
bool MainWindowTest::FileExists(const std::string& path) const { return std::filesystem::exists(path); }
