// SPDX-License-Identifier: MIT
#pragma once
// What every fuzz target shares: a fresh directory for each input, the framings that turn one input
// into several files, and checks that stop the run on a broken promise (also in builds without asserts).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#define FUZZ_CHECK(condition)                                                    \
    do {                                                                         \
        if (!(condition)) ::fuzz::CheckFailed(#condition, __FILE__, __LINE__);   \
    } while (0)

namespace fuzz {

[[noreturn]] void CheckFailed(const char* condition, const char* file, int line);

// A new directory below the system's temporary directory ($TMPDIR), removed with everything in it when
// the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    // A subdirectory, made when missing.
    std::string Sub(const std::string& name) const;

private:
    std::string path_;
};

// Takes an input apart from the front; reading past its end gives zeros and empty pieces.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte();
    std::uint16_t U16();
    std::string Take(std::size_t n);
    std::string Rest();
    bool AtEnd() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Fixed names: a mask byte says which of `names` exist (bit k for names[k]); then, for each of them in
// order, a 16-bit little-endian length and that many bytes (cut short where the input ends).
void WriteFixedFiles(InputReader& in, const std::string& dir, const std::vector<std::string>& names);

// What a named entry becomes.
enum class EntryKind : std::uint8_t {
    File,        // a regular file holding the bytes
    Directory,   // an empty directory
    Link,        // a symbolic link; the first byte of the bytes picks its target from LinkTargets()
};
// Where links may point: inside the temporary directory only, so nothing outside it is ever touched.
const std::vector<std::string>& LinkTargets();

// Named entries, until the input ends: a name length byte (1..32), the name (a '/' or NUL in it becomes
// '_'; "." and ".." are skipped), a kind byte (EntryKind, taken modulo 3; `kinds` false makes every
// entry a file), a 16-bit little-endian length and the bytes. A later entry of a name replaces an
// earlier one. At most `maxEntries` are made.
void WriteNamedFiles(InputReader& in, const std::string& dir, std::size_t maxEntries, bool kinds);

bool WriteFile(const std::string& path, const std::string& bytes);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Every entry below dir (relative names, sorted) with the bytes of the regular files, for comparing a
// directory before and after.
std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& dir);

// The text with its ASCII letters in upper case: the order of the program's sorted lists.
std::string Folded(std::string text);

// A sorted list control as the program's list boxes are: a name goes behind every entry that does not
// sort after it, comparing ASCII letters without regard to case; returns its position.
class SortedNames {
public:
    int Add(const char* name);
    std::size_t Size() const { return names_.size(); }

private:
    std::vector<std::string> names_;
};

}  // namespace fuzz
