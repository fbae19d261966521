// SPDX-License-Identifier: MIT
#pragma once
// A save's destination directory that does not exist yet: made on the user's word, with the
// directories above it, before the save starts.
class TWindow;

// True when the save may go on: the directory is there (or it is missing for a reason the save itself
// reports, such as no medium for "A:\"), or the user said Yes and it has been made. False keeps the
// dialog open: the user said No, or the directory could not be made (the reason has been shown).
bool ConfirmDestinationFolder(TWindow* owner, const char* typed);
