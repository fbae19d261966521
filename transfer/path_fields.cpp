// SPDX-License-Identifier: MIT
#include "transfer/path_fields.h"

#include "platform/edit.h"
#include "store/store.h"
#include "transfer/transfer_defaults.h"

namespace {

// Shared setup behind both public functions, which differ only in the choice mode they pass; the
// base directory is read from the store at the time of the call.
void MakeField(TEdit& field, FileChoiceMode mode, const char* caption) {
    PathFieldOptions options;
    options.Mode = mode;
    options.Caption = caption;
    options.BaseDir = Store().DataDir;
    // One byte of the path buffer stays free for the terminator.
    options.KeptChars = kPathBufferSize - 1;
    field.MakePathField(std::move(options));
}

}  // namespace

void MakeDirectoryField(TEdit& field, const char* caption) { MakeField(field, FileChoiceMode::OpenFolder, caption); }

void MakeFileToReadField(TEdit& field, const char* caption) { MakeField(field, FileChoiceMode::OpenFiles, caption); }
