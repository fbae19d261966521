// SPDX-License-Identifier: MIT
#pragma once
// Where the program works: its own directory, stepping out of a companion program's data directory
// when started inside one, and the data directory "recipes" beneath it.
#include <string>

struct StartLocation {
    std::string StartDir;  // the program's directory, the parent of "recipes"
    std::string DataDir;   // "recipes" beneath it, or StartDir itself when that cannot be entered
};

StartLocation ChooseStartLocation(const std::string& workingDirectory);

inline constexpr const char* kDataDirectoryName = "recipes";
