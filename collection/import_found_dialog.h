// SPDX-License-Identifier: MIT
#pragma once
// What the chosen files hold (per file its format, code page and number of recipes, or why it
// cannot be read), more files or a folder to add, and where the recipes go.
#include <functional>
#include <string>
#include <vector>

#include "collection/recipe_files.h"
#include "platform/dialog.h"

struct ImportChoice {
    std::vector<FoundFile> Files;
    bool OneCategory = false;
    std::string Category;  // Windows-1252: the one category, picked or typed
};

class DLG_IMPORTFOUND : public TDialog {
public:
    // addFiles: asks for files (or a folder) over the window given and appends what they hold to
    // choice.Files.
    using AddFilesAction = std::function<void(TWindow* owner, bool folder)>;
    DLG_IMPORTFOUND(TWindow* parent, const char* resourceName, ImportChoice& choice, AddFilesAction addFiles);
    void SetupWindow() override;
    bool CanClose() override;
    const TResponseTable& GetResponseTable() const override;

    void CmAddFiles();
    void CmAddFolder();
    void CategoryPicked();
    void CategoryTyped();

private:
    void ShowFiles();

    ImportChoice& Choice;
    AddFilesAction AddFiles;
};

// How many recipes the files hold.
std::size_t RecipesIn(const std::vector<FoundFile>& files);
