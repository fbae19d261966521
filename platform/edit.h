// SPDX-License-Identifier: MIT
#pragma once
// Edit fields, single-line or multi-line (ES_MULTILINE). The program exchanges Windows-1252 bytes
// with them; a multi-line field's text uses CR LF line breaks towards the program (LF inside the
// widget). Limits count characters as the old controls did: a line break counts two. Characters the
// code page cannot hold cannot be typed or pasted in. Every change, by the user or by SetText,
// raises EN_CHANGE. Tab leaves a multi-line field; Enter is a new line there only with
// ES_WANTRETURN, otherwise (and in single-line fields) Enter presses the dialog's default button.
#include <memory>
#include <string>

#include "platform/control.h"
#include "platform/file_chooser.h"

// A single-line field where a path is typed, as the user types it (host_paths.h: "A:\", "~", either
// separator). While typing, the folders and files it names are offered for completion; F4 and
// "Browse..." in its context menu open the desktop's file dialog, whose choice fills the field in a
// form that maps back to the chosen file. Nothing is added to the dialog's controls or tab order.
struct PathFieldOptions {
    FileChoiceMode Mode = FileChoiceMode::OpenFolder;  // what the field names and the file dialog asks for
    std::string Caption;                               // the file dialog's caption (Windows-1252)
    std::string BaseDir;  // host directory a relative path is taken from; empty: the current directory
    int KeptChars = 0;    // characters the program takes from the field; 0: the field's limit
};

// The limit a field has until LimitText sets another (the old controls' default).
inline constexpr int kDefaultEditLimit = 30000;

class TEdit : public TControl {
public:
    TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, int textLimit = 0,
          bool multiline = false);
    TEdit(TWindow* parent, int resourceId, int textLimit = 0);

    // Characters the user can enter (0: the default limit). Text set by the program is not cut.
    void LimitText(int limit);
    int GetLimit() const { return Limit; }

    // Copies at most size-1 bytes (CR LF line breaks) and a NUL; returns the bytes copied.
    int GetText(char* buffer, int size) const;
    // Raises EN_CHANGE, also when the text is the same.
    void SetText(const char* text) { SetCaption(text); }
    void Clear() { SetText(""); }
    // Length as the program sees it (a line break counts two).
    int GetTextLen() const;
    bool IsMultiLine() const;
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    void SetSelection(int start, int end);

    // Makes this a path field (see PathFieldOptions), once; single-line fields only.
    void MakePathField(PathFieldOptions options);
    bool IsPathField() const { return PathField != nullptr; }
    // What F4 does: the file dialog, starting where the field's path leads, its choice into the field.
    void BrowseForPath();

    const char* GetClassName() const override { return "TEdit"; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void ApplyText() override;
    std::string CurrentText() const override;

private:
    QString WidgetText() const;  // LF line breaks
    int Limit = kDefaultEditLimit;
    bool Setting = false;
    bool Initialised = false;
    std::shared_ptr<const PathFieldOptions> PathField;
};
