// SPDX-License-Identifier: MIT
#pragma once
// Shared by the recipe editor tests: filling and reading the editor's fields through the real controls.
#include <string>

#include "tests/support/main_window_fixture.h"

inline constexpr const char* kEditorDialog = "EDITRECIPE_D";
inline constexpr const char* kPathDialog = "LOADSAVERCP_D";

// The text of a field, however long.
inline std::string FieldOf(TDialog& d, int id) {
    std::string text(16384, '\0');
    const int n = d.GetItemText(id, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
    return text;
}

inline std::string CaptionOf(TDialog& d) {
    char caption[64] = {};
    d.GetWindowText(caption, sizeof caption);
    return caption;
}

inline void TypeRecipe(TDialog& d, const SeedRecipe& r) {
    TestScript::Type(d, IDC_RECIPE_TITLE, r.Title.c_str());
    TestScript::Type(d, IDC_RECIPE_INGREDIENTS, r.Ingredients.c_str());
    TestScript::Type(d, IDC_RECIPE_DIRECTIONS, r.Directions.c_str());
}

// Presses OK; a dialog that refused to close is cancelled.
inline void PressOkOrGiveUp(TDialog& d) {
    TestScript::Click(d, IDOK);
    if (d.IsRunning()) TestScript::Click(d, IDCANCEL);
}

inline std::string BlockOf(const SeedRecipe& r) { return r.Ingredients + r.Directions; }
