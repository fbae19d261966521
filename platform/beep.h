// SPDX-License-Identifier: MIT
#pragma once
// The system's warning sound, for input a control refuses (a character the code page cannot hold, a
// field that is full). Counted, so tests can see that a refusal was signalled.
void Beep();
int BeepCountForTesting();
