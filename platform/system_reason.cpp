// SPDX-License-Identifier: MIT
#include "platform/system_reason.h"

#include <cstring>

// Joins the path and the strerror text into one line, which WithSystemReason puts below a message
// unless error is 0.
std::string SystemReasonLine(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

std::string WithSystemReason(const std::string& message, const std::string& path, int error) {
    if (error == 0) return message;
    return message + "\n" + SystemReasonLine(path, error);
}
