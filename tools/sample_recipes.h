// SPDX-License-Identifier: MIT
#pragma once
// The sample collection a new user finds on first start. Texts are written here in UTF-8 with LF line
// ends for readability; the store writer turns them into Windows-1252 with CR LF.
#include <vector>

struct SampleRecipe {
    const char* Title;
    const char* Ingredients;
    const char* Directions;
};

struct SampleCategory {
    const char* Name;
    std::vector<SampleRecipe> Recipes;
};

const std::vector<SampleCategory>& SampleCollection();
