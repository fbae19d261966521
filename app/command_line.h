// SPDX-License-Identifier: MIT
#pragma once
// The program's command line: --help and --version, answered on standard output before any window
// or display is needed, and --new-collection, which only the desktop's launcher gives (it has just
// made the collection). Qt's own options (-platform, -style, ...) are left to Qt.
#include <optional>
#include <string>

struct InformationRequest {
    std::string Text;  // what to print on standard output
    int ExitCode = 0;  // 0 for --help and --version, 2 for an option the program does not know
};

// The text to print and the exit code when the arguments ask for information; no value otherwise.
std::optional<InformationRequest> InformationOptions(int argc, const char* const* argv);

// Whether the launcher said that it has just made the collection.
bool NewCollectionOption(int argc, const char* const* argv);

inline constexpr const char* kNewCollectionOption = "--new-collection";
