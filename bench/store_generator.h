// SPDX-License-Identifier: MIT
#pragma once
// Writes the large benchmark store with the store's own code: 200 categories holding 100,000
// recipes (one of them 10,000), plus one category of 65,535 recipes. Deterministic for a seed; made
// once into a cache directory and reused while its stamp matches.
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kOrdinaryCategories = 200;
inline constexpr std::size_t kOrdinaryRecipes = 100000;
inline constexpr std::size_t kMediumCategoryRecipes = 10000;
inline constexpr std::size_t kLargeCategoryRecipes = 65535;
inline constexpr const char* kLargeCategoryName = "Collected Recipes";
inline constexpr const char* kMediumCategoryName = "Cookies and Bars";
inline constexpr std::uint64_t kDefaultSeed = 20240611;

struct BenchStore {
    std::string Root;     // the directory the program is started in
    std::string DataDir;  // Root/recipes
};

// The store under `cacheDir`, generated first unless a store of the same seed is already there.
BenchStore EnsureBenchStore(const std::string& cacheDir, std::uint64_t seed);
