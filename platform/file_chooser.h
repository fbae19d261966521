// SPDX-License-Identifier: MIT
#pragma once
// The desktop's file dialog, through the modal runner's seam so that tests answer it from a script
// instead of a screen. Paths cross as host bytes (what open() takes), never as the program's code page.
#include <string>
#include <vector>

class TWindow;

enum class FileChoiceMode {
    OpenFiles,   // one or more existing files
    OpenFolder,  // one existing folder
    SaveFile,    // one file name, which may not exist yet
};

struct FileChoice {
    FileChoiceMode Mode = FileChoiceMode::OpenFiles;
    std::string Caption;                   // UTF-8
    std::string Directory;                 // host path the dialog starts in; empty: the working directory
    std::string FileName;                  // host name proposed (SaveFile) or selected at first
    std::vector<std::string> NameFilters;  // UTF-8, as "Meal-Master files (*.mmf *.mm)"; empty: all files
    std::string DefaultSuffix;             // added to a saved name typed without one ("mmf")
    bool Several = true;                   // OpenFiles: more than one file may be chosen
    bool AppendsToFile = false;            // SaveFile: the file is added to, so an existing one is no question
};

// The chosen paths (host bytes, absolute), or none when the dialog was cancelled or closed for a
// shutdown request.
std::vector<std::string> ChooseFiles(TWindow* owner, const FileChoice& choice);
