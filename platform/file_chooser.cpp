// SPDX-License-Identifier: MIT
#include "platform/file_chooser.h"

#include "platform/modal_runner.h"
#include "platform/top_level.h"

std::vector<std::string> ChooseFiles(TWindow* owner, const FileChoice& choice) {
    // Once the program is shutting down nobody is there to choose, as for a message box.
    if (ShutdownRequested()) return {};
    TBusyScope busy;
    return CurrentModalRunner().ChooseFiles(owner, choice);
}
