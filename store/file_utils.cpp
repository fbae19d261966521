// SPDX-License-Identifier: MIT
#include "store/file_utils.h"

#include <cstring>
#include <dirent.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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

namespace {

// Whether text[i..i+m) equals the pattern after folding, its first byte already known to.
bool FoldedMatchAt(const char* text, std::size_t i, const char* pattern, std::size_t m) {
    std::size_t k = 1;
    while (k < m && FoldAscii(text[i + k]) == FoldAscii(pattern[k])) ++k;
    return k == m;
}

#if defined(__SSE2__)
// The bytes that fold to FoldAscii(c): both cases of a letter (equal once 0x20 is set), else c alone.
struct FoldedByte {
    __m128i Set;     // or-ed into the text before comparing
    __m128i Target;  // what the text then equals
    explicit FoldedByte(char c) {
        const char folded = FoldAscii(c);
        const bool letter = folded >= 'A' && folded <= 'Z';
        Set = _mm_set1_epi8(static_cast<char>(letter ? 0x20 : 0));
        Target = _mm_set1_epi8(static_cast<char>(letter ? folded | 0x20 : folded));
    }
    __m128i Equal(const char* at) const {
        return _mm_cmpeq_epi8(_mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), Set), Target);
    }
};
#endif

}  // namespace

bool ContainsTextBytes(const char* text, std::size_t n, const char* pattern, std::size_t m) {
    if (n == 0) return false;
    if (m == 0) return true;
    if (m > n) return false;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen places at a time: only where the first and the last byte of the pattern both match is
    // the rest compared. Most of a search's time is this loop over the ingredients.
    const FoldedByte firstByte(pattern[0]), lastByte(pattern[m - 1]);
    for (; i + m - 1 + 16 <= n; i += 16) {
        auto hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(firstByte.Equal(text + i), lastByte.Equal(text + i + m - 1))));
        while (hits != 0) {
            const auto at = static_cast<std::size_t>(__builtin_ctz(hits));
            if (FoldedMatchAt(text, i + at, pattern, m)) return true;
            hits &= hits - 1;
        }
    }
#endif
    const char first = FoldAscii(pattern[0]);
    for (; i + m <= n; ++i) {
        if (FoldAscii(text[i]) == first && FoldedMatchAt(text, i, pattern, m)) return true;
    }
    return false;
}

int ContainsText(const char* text, const char* pattern) {
    return ContainsTextBytes(text, std::strlen(text), pattern, std::strlen(pattern)) ? 1 : 0;
}

int CopyDataFile(const char* from, const char* to) {
    auto in = StoreFile::Open(from, OpenMode::Read);
    if (!in) return 1;
    // Creating the target would empty the source when both name the same file.
    if (SameFile(from, to)) return 1;
    auto out = StoreFile::Open(to, OpenMode::Create);
    if (!out) return 1;
    std::int64_t remaining = in->Size();
    bool ok = remaining >= 0;
    std::uint64_t at = 0, sinceWriteback = 0;
    while (ok && remaining > 0) {
        std::size_t piece = remaining >= static_cast<std::int64_t>(kCopyBufferSize)
                                ? kCopyBufferSize
                                : static_cast<std::size_t>(remaining);
        // Inside the system where it can; a source that got shorter fails the copy.
        ok = out->CopyFrom(*in, at, piece) == piece && !out->Failed();
        at += piece;
        remaining -= static_cast<std::int64_t>(piece);
        sinceWriteback += piece;
        if (ok && sinceWriteback >= kWritebackPiece) {
            out->StartWriteback();
            sinceWriteback = 0;
        }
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
