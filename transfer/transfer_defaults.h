// SPDX-License-Identifier: MIT
#pragma once
// What the transfer dialogs offer and take.
#include "store/limits.h"

// The root of the first floppy drive, where exports were usually made.
inline constexpr const char* kDefaultTransferPath = "A:\\";
// A path field takes 120 characters; its buffer keeps the first 119 and the terminator.
inline constexpr int kPathFieldLimit = static_cast<int>(kNameFieldSize);
inline constexpr int kPathBufferSize = static_cast<int>(kNameFieldSize);
