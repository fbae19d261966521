// SPDX-License-Identifier: MIT
#pragma once
// The wait cursor for as long as the object lives; the cursor before it comes back afterwards.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

bool IsWaitCursorShown();
