// SPDX-License-Identifier: MIT
#include "platform/message_box.h"

#include "platform/modal_runner.h"
#include "platform/top_level.h"

namespace {
// Turns the MessageBox overloads into calls on the current modal runner, so an installed
// replacement sees them all. Each overload first asks whether shutdown was requested and then
// returns SafestAnswer without reaching the runner. A null text becomes an empty string and a null
// caption becomes "Error", while an empty caption stays empty.
constexpr const char* kDefaultCaption = "Error";  // what the old boxes showed without a caption
}

int SafestAnswer(unsigned flags) {
    // Only the button-type bits count: MB_YESNO | MB_ICONQUESTION masks down to MB_YESNO and gives
    // IDNO. A type without a case gives IDOK, matching the lone OK button that the runner's
    // ButtonsFor builds for it.
    switch (flags & MB_TYPEMASK) {
    case MB_YESNO:
        return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

int MessageBox(TWindow* owner, const char* text, const char* caption, unsigned flags) {
    // Once the program is shutting down, nobody is there to answer: a question gets the answer that
    // changes nothing.
    if (ShutdownRequested()) return SafestAnswer(flags);
    TBusyScope busy;
    return CurrentModalRunner().ShowMessage(owner, text ? text : "", caption ? caption : kDefaultCaption, flags);
}

int MessageBox(TWindow* owner, const char* text, const std::string& detail, const char* caption, unsigned flags) {
    if (ShutdownRequested()) return SafestAnswer(flags);
    TBusyScope busy;
    return CurrentModalRunner().ShowMessageWithDetail(owner, text ? text : "", detail,
                                                      caption ? caption : kDefaultCaption, flags);
}

int MessageBox(TWindow* owner, const char* text, const std::string& detail, const char* caption, unsigned flags,
               const std::vector<std::string>& buttonTexts) {
    if (ShutdownRequested()) return SafestAnswer(flags);
    TBusyScope busy;
    return CurrentModalRunner().ShowChoice(owner, text ? text : "", detail, caption ? caption : kDefaultCaption, flags,
                                           buttonTexts);
}
