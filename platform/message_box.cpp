// SPDX-License-Identifier: MIT
#include "platform/message_box.h"

#include "platform/modal_runner.h"

namespace {
constexpr const char* kDefaultCaption = "Error";  // what the old boxes showed without a caption
}

int MessageBox(TWindow* owner, const char* text, const char* caption, unsigned flags) {
    return CurrentModalRunner().ShowMessage(owner, text ? text : "", caption ? caption : kDefaultCaption, flags);
}

int MessageBox(TWindow* owner, const char* text, const std::string& detail, const char* caption, unsigned flags) {
    return CurrentModalRunner().ShowMessageWithDetail(owner, text ? text : "", detail,
                                                      caption ? caption : kDefaultCaption, flags);
}
