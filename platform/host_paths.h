// SPDX-License-Identifier: MIT
#pragma once
// Directory paths as the user types them (DOS style) mapped to paths on this host:
//  - '/' and '\' both separate;
//  - a leading "~" (alone or before a separator) is the home directory;
//  - "A:" and "B:" (either case; alone, or followed by more) stand for the removable medium: the
//    first volume (in name order) mounted under /media/<user>, then /run/media/<user>, then
//    /media. With none mounted they map below a path that can never exist, so every open fails;
//  - anything else is used as typed, relative paths relative to the current directory.
#include <QString>
#include <string>
#include <string_view>

// Whether the typed path ends with a separator ('/' or '\').
bool EndsWithSeparator(std::string_view typed);

// typed: Windows-1252 bytes. Returns the host path in the host's file name encoding.
std::string MapTypedPath(std::string_view typed);
QString MapTypedPathQ(const QString& typed);
// The same, a relative result taken from baseDir (a host path; empty: left relative).
QString ResolveTypedPathQ(const QString& typed, const QString& baseDir);

// Length of the folder part of a typed path: up to and including its last separator, or the bare
// drive "A:"; 0 for a name alone. What follows is the name being typed.
int TypedFolderLength(const QString& typed);

// How a host path is typed so that it maps back to the same file: "A:\..." for what lies on the
// removable medium, else the absolute path, or "~/..." when only that fits in maxChars. Empty when
// no form fits.
QString TypedPathFor(const QString& hostPath, int maxChars);

// The removable medium's mount directory, or an empty string when none is mounted.
QString RemovableMediumRoot();
// For tests: the medium is the first subdirectory (name order) of dir instead of a mounted volume;
// an empty dir puts the real search back.
void SetRemovableMediaDirForTesting(const QString& dir);
// The directory that stands for the medium while none is mounted (never exists).
QString NoMediumPath();
