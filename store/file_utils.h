// SPDX-License-Identifier: MIT
#pragma once
// Small utilities of the store: unique 8.3 names, the text test and the file copy.
#include <string>
#include <vector>

// Writes into `out` (room for 16 bytes) a bare name ending ".idx", made from the category name, that no
// file in `dir` has (letter case ignored, as on a FAT medium). Without `dir` the data directory is
// meant. The stem keeps the name's letters up to its first blank, at most 8 of them; characters a DOS
// name cannot hold become "_". When the name is taken, numbers 0, 1, 2, ... are tried, shortening the
// stem just enough for the number to fit. When nothing is left, `out` is empty.
void MakeIndexFileName(const char* name, char* out, const char* dir = nullptr);
// The same for a directory that also holds files under fixed names (an export directory): a stem whose
// ".idx" or ".rcp" name would be one of `reserved`, letter case ignored, counts as taken as well, even
// while no such file is there yet.
void MakeIndexFileName(const char* name, char* out, const char* dir, const std::vector<std::string>& reserved);

// 1 when `pattern` occurs in `text`, comparing the ASCII letters without regard to case, else 0.
int ContainsText(const char* text, const char* pattern);
// The same on counted bytes (the texts of a data file carry no terminator).
bool ContainsTextBytes(const char* text, std::size_t n, const char* pattern, std::size_t m);

// Copies the file `from` to `to` (created or truncated). 0 on success; 1 when `from` cannot be opened,
// `to` cannot be created, or a read or write fails on the way (the copy is then removed).
int CopyDataFile(const char* from, const char* to);

// A category's data file name: its index file name with ".idx" replaced by ".rcp".
std::string DataFileNameFor(const std::string& indexFile);
