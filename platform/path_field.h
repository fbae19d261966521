// SPDX-License-Identifier: MIT
#pragma once
// The parts of a path field (edit.h, PathFieldOptions) that live on its line edit: the completer over
// the file system and the context menu with "Browse...".
#include <QString>
#include <memory>

class QCompleter;
class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;
class TEdit;
struct PathFieldOptions;

namespace platform_detail {

// The host directory a relative typed path is taken from.
QString PathFieldBase(const PathFieldOptions& options);

// Offers the folders (and, for fields that name a file, the files) that the typed text leads to.
void InstallPathCompleter(QLineEdit& line, const std::shared_ptr<const PathFieldOptions>& options);

// The field's completer, or nullptr for a field that has none.
QCompleter* PathCompleterOf(QLineEdit& line);

// The keys of the completer's list while it is open (Up, Down, Enter on a chosen entry, Escape); false
// for a key the field handles as usual.
bool CompletionKey(QLineEdit& line, QKeyEvent& event);

// The line edit's own context menu with "Browse..." below it; Browse runs the file dialog.
void ShowPathFieldMenu(TEdit& edit, QLineEdit& line, QContextMenuEvent& event);

}  // namespace platform_detail
