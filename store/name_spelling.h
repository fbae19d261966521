// SPDX-License-Identifier: MIT
#pragma once
// The two spellings of a file name. Records hold names as Windows-1252 bytes; a medium that takes only
// UTF-8 names (a FAT medium mounted with iocharset=utf8) holds the same characters in UTF-8, and names
// copied through such a medium come back so.
#include <string>

// The Unicode code point of a Windows-1252 byte (the five bytes it leaves undefined as the control
// characters of the same number).
char32_t Windows1252CodePoint(unsigned char byte);

// Whether the bytes are valid UTF-8 (ASCII is).
bool IsValidUtf8(const std::string& bytes);
// Whether a byte above 0x7f is in the name: only then do its two spellings differ.
bool HasNonAscii(const std::string& name);

// The Windows-1252 characters of `name` in UTF-8 (the bytes 0x81, 0x8d, 0x8f, 0x90 and 0x9d, which
// Windows-1252 leaves undefined, as the control characters of the same number).
std::string Utf8Spelling(const std::string& name);
// The reverse: the Windows-1252 bytes of a UTF-8 name; empty when the name is not valid UTF-8 or holds
// a character Windows-1252 cannot hold.
std::string Cp1252Spelling(const std::string& utf8);

// The name with ASCII letters in upper case, as FAT compares names.
std::string FoldedName(const std::string& name);
// The folded Windows-1252 spelling of a name found in a directory: a UTF-8 name is taken back to the
// bytes a record holds. Names that are no UTF-8 of such bytes stay as they are.
std::string FoldedRecordSpelling(const std::string& onDisk);

// The path with its last part (the file name) in its UTF-8 spelling; the path itself when the name
// is plain ASCII.
std::string WithUtf8FileName(const std::string& path);
