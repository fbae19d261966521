// SPDX-License-Identifier: MIT
#pragma once
// The path fields of the transfer dialogs and of the path dialog: each offers what it names for
// completion and the desktop's file dialog on F4, relative paths taken from the data directory as
// the commands take them.
class TEdit;

// A field that names an export directory.
void MakeDirectoryField(TEdit& field, const char* caption);
// A field that names a file to read (the recipe text file).
void MakeFileToReadField(TEdit& field, const char* caption);
