// SPDX-License-Identifier: MIT
#pragma once
// One typed path: a directory to save a recipe to or load one from, or the text file a recipe is
// loaded from. The dialog only checks that something was typed; what the path means is the caller's.
#include "platform/dialog.h"

// Modes: 1 asks for a destination; every other value asks for a source.
inline constexpr int kPathDialogSave = 1;
inline constexpr int kPathDialogLoad = 2;

// What the typed path names, for completion and the file dialog.
enum class TypedPathKind { Directory, FileToRead };

class DLG_LOADSAVERCP : public TDialog {
public:
    // path: the caller's buffer of kNameFieldSize (120) bytes; on OK it holds the typed text.
    DLG_LOADSAVERCP(TWindow* parent, const char* resourceName, char* path, int mode,
                    TypedPathKind kind = TypedPathKind::Directory);

    void SetupWindow() override;
    bool CanClose() override;

private:
    bool IsSaveMode() const { return Mode == kPathDialogSave; }

    char* Path;
    int Mode;
    TypedPathKind Kind;
};
