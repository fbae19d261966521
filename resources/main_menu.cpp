// SPDX-License-Identifier: MIT
#include "resources/main_menu.h"

#include "resources/ids.h"

// Supplies the main window's menu as a tree of popups, each item pairing a label with the command
// id it stands for. The tree is built on the first call and each later call returns the same
// object.
const TMenuData& MainMenu() {
    // The ampersand marks the letter that picks an entry from the keyboard. Letters are unique
    // within each popup, as in "Save &Recipe" beside "Load Re&cipe"; keep them so when adding
    // items.
    static const TMenuData menu = {
        {"&File",
         {{"&Save Category", CM_SAVE_CATEGORY},
          {"&Load Category", CM_LOAD_CATEGORY},
          {"Save &Recipe", CM_SAVE_RECIPE},
          {"Load Re&cipe", CM_LOAD_RECIPE},
          {"&Import Recipes...", CM_IMPORT_RECIPES},
          {"&Export Recipes...", CM_EXPORT_RECIPES},
          {"E&xit", CM_EXIT}}},
        {"&Category",
         {{"&Add Category", CM_ADD_CATEGORY},
          {"&Delete Category", CM_DELETE_CATEGORY},
          {"&Edit Category", CM_EDIT_CATEGORY}}},
        {"&Recipe",
         {{"&View Recipe", CM_VIEW_RECIPE},
          {"&Add Recipe", CM_ADD_RECIPE},
          {"&Delete Recipe", CM_DELETE_RECIPE},
          {"&Edit Recipe", CM_EDIT_RECIPE},
          {"&Copy Recipe", CM_COPY_RECIPE},
          {"&Print Recipe", CM_PRINT_RECIPE}}},
        {"&Search", {{"Recipe &Title", CM_SEARCH_TITLE}, {"Recipe &Ingredient", CM_SEARCH_INGREDIENT}}},
        {"Pro&grams", {{"&Vinmora", CM_RUN_VINMORA}, {"&Platrix", CM_RUN_PLATRIX}}},
        {"&Help", {{"&About", CM_ABOUT}}},
    };
    return menu;
}
