// SPDX-License-Identifier: MIT
#pragma once
// Realistic recipe texts for the generated store: Windows-1252 bytes, CR LF line breaks, some
// accented letters, lengths in the ranges large real collections show.
#include <cstddef>
#include <string>
#include <vector>

#include "bench/random.h"

inline constexpr std::size_t kTitleMinLen = 20;
inline constexpr std::size_t kTitleMaxLen = 60;
inline constexpr std::size_t kIngredientsMinLen = 200;
inline constexpr std::size_t kIngredientsMaxLen = 800;
inline constexpr std::size_t kDirectionsMinLen = 500;
inline constexpr std::size_t kDirectionsMaxLen = 3000;

struct GeneratedRecipe {
    std::string Title;
    std::string Ingredients;
    std::string Directions;
};

GeneratedRecipe MakeRecipe(BenchRandom& random);

// `count` distinct category names (Windows-1252), in no particular order.
std::vector<std::string> MakeCategoryNames(std::size_t count, BenchRandom& random);

// UTF-8 source text (Latin-1 letters only) to Windows-1252 bytes.
std::string ToCp1252(const char* utf8);
