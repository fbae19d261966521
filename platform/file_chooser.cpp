// SPDX-License-Identifier: MIT
#include "platform/file_chooser.h"

#include "platform/modal_runner.h"

std::vector<std::string> ChooseFiles(TWindow* owner, const FileChoice& choice) {
    return CurrentModalRunner().ChooseFiles(owner, choice);
}
