// SPDX-License-Identifier: MIT
#pragma once
// A sorted list control as the loaders of the two indexes see it: its order, and a way to give it every
// entry at once. The store knows no windows; the window passes these in.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

struct ListControl {
    // The control's own order: negative, zero or positive as a sorts before, with or after b.
    int (*Compare)(std::string_view a, std::string_view b) = nullptr;
    // Takes `count` entries of `bytes` bytes in all, in that order: `write(texts, ends)` puts their
    // bytes one after the other into `texts` (room for `bytes`) and where each ends into `ends` (room
    // for `count`), and says whether it did. False when the control could not take them (it is then
    // left empty).
    using Writer = std::function<bool(char* texts, std::uint32_t* ends)>;
    std::function<bool(std::size_t count, std::size_t bytes, const Writer& write)> Fill;
};
