// SPDX-License-Identifier: MIT
#pragma once
// Sizes fixed by the file formats and the editor fields; every buffer and check uses these.
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kNameFieldSize = 120;        // names, titles, typed paths (119 chars + NUL)
inline constexpr std::size_t kFileNameFieldSize = 16;     // 8.3 names in a CategoryRec
inline constexpr std::size_t kIngredientsBufferSize = 2048;
inline constexpr std::size_t kDirectionsBufferSize = 4096;
inline constexpr std::size_t kMaxIngredientsLen = kIngredientsBufferSize - 1;
inline constexpr std::size_t kMaxDirectionsLen = kDirectionsBufferSize - 1;
inline constexpr std::uint32_t kMaxRecipesPerCategory = 65535;   // RecipeCount is 16-bit
inline constexpr std::uint32_t kMaxCategories = 65535;           // CategoryCount is 16-bit
// One fixed piece per read and write: no memory in proportion to the file, and few enough calls that a
// copy runs at the speed of the disk.
inline constexpr std::size_t kCopyBufferSize = 256 * 1024;
// How much a copy writes before it sends what it wrote on to the medium, so that its closing sync waits
// for the last piece only.
inline constexpr std::size_t kWritebackPiece = 8 << 20;
inline constexpr std::size_t kMaxStemLength = 8;                 // DOS base name
