// SPDX-License-Identifier: MIT
#include "store/file_utils.h"

#include <cstring>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <vector>

#include "store/file_layer.h"
#include "store/limits.h"
#include "store/name_spelling.h"
#include "store/store_paths.h"
#include "store/store_state.h"

namespace {

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Folded(const std::string& s) { return FoldedName(s); }

// Characters a DOS file name cannot hold; they would also let a name reach outside its directory.
bool IsForbiddenInDosName(unsigned char c) {
    return c < 0x20 || c == 0x7f || std::strchr("\"*+,./:;<=>?[\\]|", c) != nullptr;
}

std::set<std::string> FoldedNamesIn(const std::string& dir) {
    std::set<std::string> names;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        names.insert(Folded(e->d_name));
        // A name the medium holds in UTF-8 is taken in the Windows-1252 spelling a record gives it too.
        if (HasNonAscii(e->d_name)) names.insert(FoldedRecordSpelling(e->d_name));
    }
    ::closedir(d);
    return names;
}

bool SameFile(const char* a, const char* b) {
    struct stat sa, sb;
    return LookUpExactName(a, sa) == 0 && LookUpExactName(b, sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

int DigitCount(unsigned long i) {
    int n = 1;
    while (i >= 10) { i /= 10; ++n; }
    return n;
}

}  // namespace

void MakeIndexFileName(const char* name, char* out, const char* dir) { MakeIndexFileName(name, out, dir, {}); }

void MakeIndexFileName(const char* name, char* out, const char* dir, const std::vector<std::string>& reserved) {
    std::string word(name, strnlen(name, kNameFieldSize - 1));
    auto blank = word.find(' ');
    if (blank != std::string::npos) word.resize(blank);
    if (word.size() > kMaxStemLength) word.resize(kMaxStemLength);
    for (char& c : word) {
        if (IsForbiddenInDosName(static_cast<unsigned char>(c))) c = '_';
    }

    const std::string directory = dir ? std::string(dir) : Store().DataDir;
    std::set<std::string> taken = FoldedNamesIn(directory);
    // The store's own index is never a category's file, wherever the name is made.
    taken.insert(Folded(kCategoryIndexName));
    for (const std::string& fixed : reserved) taken.insert(Folded(fixed));
    // A data file left without its index would be truncated by the new category: count it as taken.
    auto isTaken = [&](const std::string& stem) {
        return taken.count(Folded(stem + ".idx")) || taken.count(Folded(stem + ".rcp"));
    };

    std::string candidate = word;
    unsigned long i = 0;
    while (isTaken(candidate)) {
        // Shorten the word just far enough that word and number fit the 8-character stem.
        std::size_t room = kMaxStemLength - static_cast<std::size_t>(DigitCount(i));
        if (word.size() > room) word.resize(room);
        if (DigitCount(i) > static_cast<int>(kMaxStemLength)) {
            out[0] = '\0';
            return;
        }
        candidate = word + std::to_string(i);
        ++i;
    }
    std::string result = candidate + ".idx";
    std::memcpy(out, result.c_str(), result.size() + 1);
}

bool ContainsTextBytes(const char* text, std::size_t n, const char* pattern, std::size_t m) {
    if (n == 0) return false;
    if (m == 0) return true;
    if (m > n) return false;
    const char first = FoldAscii(pattern[0]);
    for (std::size_t i = 0; i + m <= n; ++i) {
        if (FoldAscii(text[i]) != first) continue;
        std::size_t k = 1;
        while (k < m && FoldAscii(text[i + k]) == FoldAscii(pattern[k])) ++k;
        if (k == m) return true;
    }
    return false;
}

int ContainsText(const char* text, const char* pattern) {
    return ContainsTextBytes(text, std::strlen(text), pattern, std::strlen(pattern)) ? 1 : 0;
}

int CopyDataFile(const char* from, const char* to) {
    std::vector<char> buffer(kCopyBufferSize);
    auto in = StoreFile::Open(from, OpenMode::Read);
    if (!in) return 1;
    // Creating the target would empty the source when both name the same file.
    if (SameFile(from, to)) return 1;
    auto out = StoreFile::Open(to, OpenMode::Create);
    if (!out) return 1;
    std::int64_t remaining = in->Size();
    bool ok = remaining >= 0;
    while (ok && remaining > 0) {
        std::size_t piece = remaining >= static_cast<std::int64_t>(kCopyBufferSize)
                                ? kCopyBufferSize
                                : static_cast<std::size_t>(remaining);
        ok = in->Read(buffer.data(), piece) == piece && out->Write(buffer.data(), piece);
        remaining -= static_cast<std::int64_t>(piece);
    }
    ok = ok && out->Sync();
    ok = out->Close() && ok;
    if (!ok) {
        RemoveFile(to);
        return 1;
    }
    return 0;
}

std::string DataFileNameFor(const std::string& indexFile) {
    if (indexFile.size() < 4) return indexFile + ".rcp";
    return indexFile.substr(0, indexFile.size() - 4) + ".rcp";
}
