// SPDX-License-Identifier: MIT
#pragma once
// The second line of an error message about a file: which file, and what the system said about it.
#include <string>

// "<path>: <the system's reason for error>", e.g. "/media/stick/recipe.idx: Permission denied".
std::string SystemReasonLine(const std::string& path, int error);
// The message with that line below it; the message alone when there is no error number.
std::string WithSystemReason(const std::string& message, const std::string& path, int error);
