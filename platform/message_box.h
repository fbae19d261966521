// SPDX-License-Identifier: MIT
#pragma once
// Message boxes in the program's own texts: MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL with
// MB_ICONSTOP, MB_ICONQUESTION, MB_ICONEXCLAMATION or MB_ICONINFORMATION. Returns the button pressed
// (IDOK, IDCANCEL, IDYES, IDNO). text and caption are Windows-1252 bytes; owner may be nullptr.
#include <string>
#include <vector>

#include "platform/win_constants.h"

class TWindow;

int MessageBox(TWindow* owner, const char* text, const char* caption, unsigned flags);
// The answer that changes nothing: No to a question, Cancel where there is one, else OK.
int SafestAnswer(unsigned flags);
// The same with a detail shown below the text: for a file, its path and the system's reason.
int MessageBox(TWindow* owner, const char* text, const std::string& detail, const char* caption, unsigned flags);
// A question whose buttons say what they do ("&Sample Recipes", "Start &Empty"), in the order the
// flags give the buttons (Windows-1252 bytes); the answer is the button's id as above.
int MessageBox(TWindow* owner, const char* text, const std::string& detail, const char* caption, unsigned flags,
               const std::vector<std::string>& buttonTexts);
