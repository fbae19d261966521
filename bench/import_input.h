// SPDX-License-Identifier: MIT
#pragma once
// The Meal-Master file that the import rows measure: 100,000 generated recipes in 50 categories, half
// of them with two columns of ingredients, from a fixed seed, written once into the cache.
#include <cstddef>
#include <string>

namespace bench_import {

inline constexpr std::size_t kImportRecipes = 100000;

// The file's path, made when the cache has none for this seed.
std::string EnsureImportInput(const std::string& cacheDir);

}  // namespace bench_import
