// SPDX-License-Identifier: MIT
#include "transfer/destination_folder.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>

#include "platform/message_box.h"
#include "transfer/export_paths.h"
#include "transfer/transfer_messages.h"

bool ConfirmDestinationFolder(TWindow* owner, const char* typed) {
    const std::string dir = TypedDirectory(typed);
    struct stat st;
    // Only a directory that is simply not there is offered: a path through a plain file (as "A:\" is
    // with no medium), or one the user may not look into, is the save's to report with its reason.
    if (::stat(dir.c_str(), &st) == 0 || errno != ENOENT) return true;

    const std::string typedText = typed;
    const std::string question = "Directory " + typedText + " does not exist. Do you wish to create it?";
    // The directory as it will be made, and a blank at the end of the name, which the text cannot show.
    std::string detail = dir;
    if (!typedText.empty() && typedText.back() == ' ') detail += "\nThe name ends with a blank.";
    if (MessageBox(owner, question.c_str(), detail, "Warning", MB_YESNO | MB_ICONQUESTION) != IDYES) return false;

    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        ShowTransferError(owner, "Unable to create the Directory", dir, error.value());
        return false;
    }
    return true;
}
