// SPDX-License-Identifier: MIT
#pragma once
// Starts another program without waiting for it and without a shell: the path is the program
// itself, passed as one argument, so blanks and shell characters in it mean nothing special.
// The program inherits the current directory. Returns whether it started; when it did not and `why`
// is given, *why is the system's reason ("No such file or directory", "Permission denied", ...).
#include <QString>
#include <string>

bool StartProgram(const QString& hostPath, std::string* why = nullptr);
