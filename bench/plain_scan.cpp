// SPDX-License-Identifier: MIT
#include "bench/plain_scan.h"

#include <array>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Maps each byte to its folded form, so 'q' and 'Q' compare equal; bytes outside a-z map to
// themselves, so non-ASCII text has to match byte for byte.
const std::array<unsigned char, 256> kFold = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return t;
}();

// Integer division leaves out a partial record at the end, so RecordAt stays within the buffer for
// each index below this count.
std::size_t RecordCount(const std::vector<char>& index) { return index.size() / sizeof(RecipeRec); }

RecipeRec RecordAt(const std::vector<char>& index, std::size_t i) {
    RecipeRec rec;
    // Copying the bytes out avoids reading a RecipeRec through a char buffer that need not be
    // aligned for it.
    std::memcpy(&rec, index.data() + i * sizeof rec, sizeof rec);
    return rec;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<char>& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (ok && done < bytes.size()) {
            ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            // A read may return fewer bytes than asked, so the loop continues from done. Zero
            // means the file ended before the size fstat gave, and counts as failure; bytes then
            // holds incomplete data.
            ok = got > 0;
            if (ok) done += static_cast<std::size_t>(got);
        }
    }
    ::close(fd);
    return ok;
}

std::vector<ScanCategory> ReadScanCategories(const std::string& dataDir) {
    std::vector<ScanCategory> categories;
    std::vector<char> bytes;
    if (!ReadWholeFile(dataDir + "/category.idx", bytes) || bytes.size() < 2) return categories;
    std::uint16_t count = 0;
    std::memcpy(&count, bytes.data(), sizeof count);
    // The records start after the 2-byte count. Both limits apply: with a count of 3 but room for
    // only two whole records, i = 2 fails the size test and two categories are returned.
    for (std::size_t i = 0; i < count && 2 + (i + 1) * sizeof(CategoryRec) <= bytes.size(); ++i) {
        CategoryRec rec;
        std::memcpy(&rec, bytes.data() + 2 + i * sizeof rec, sizeof rec);
        ScanCategory c;
        c.Name = FieldText(rec.Name);
        c.DataFile = FieldText(rec.DataFile);
        c.IndexPath = dataDir + "/" + FieldText(rec.IndexFile);
        c.DataPath = dataDir + "/" + c.DataFile;
        c.Recipes = rec.RecipeCount;
        categories.push_back(std::move(c));
    }
    return categories;
}

bool FoldedContains(const char* text, std::size_t n, const std::string& pattern) {
    const std::size_t m = pattern.size();
    // Tested before the empty pattern, so empty text matches nothing, while an empty pattern
    // matches any other text.
    if (n == 0) return false;
    if (m == 0) return true;
    if (m > n) return false;
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    const auto* p = reinterpret_cast<const unsigned char*>(pattern.data());
    const unsigned char first = kFold[p[0]];
    // The last start is n - m: with n = 5 and m = 3, i runs from 0 to 2, which keeps t[i + k]
    // inside the text.
    for (std::size_t i = 0; i + m <= n; ++i) {
        if (kFold[t[i]] != first) continue;
        std::size_t k = 1;
        while (k < m && kFold[t[i + k]] == kFold[p[k]]) ++k;
        if (k == m) return true;
    }
    return false;
}

// Each hit points into categories, so that vector must outlive hits and not reallocate meanwhile.
// A category whose index can't be read adds no hits.
std::size_t PlainTitleScan(const std::vector<ScanCategory>& categories, const std::string& pattern,
                           std::vector<PlainHit>& hits) {
    hits.clear();
    std::vector<char> index;
    for (const ScanCategory& c : categories) {
        if (!ReadWholeFile(c.IndexPath, index)) continue;
        for (std::size_t i = 0; i < RecordCount(index); ++i) {
            RecipeRec rec = RecordAt(index, i);
            // strnlen bounds the length for a title that fills its field without a terminator.
            if (FoldedContains(rec.Title, strnlen(rec.Title, sizeof rec.Title), pattern)) hits.push_back({&c, rec});
        }
    }
    return hits.size();
}

std::size_t PlainIngredientScan(const std::vector<ScanCategory>& categories, const std::string& pattern,
                                std::vector<PlainHit>& hits) {
    hits.clear();
    std::vector<char> index, data;
    for (const ScanCategory& c : categories) {
        if (!ReadWholeFile(c.IndexPath, index) || !ReadWholeFile(c.DataPath, data)) continue;
        for (std::size_t i = 0; i < RecordCount(index); ++i) {
            RecipeRec rec = RecordAt(index, i);
            if (rec.TextOffset >= data.size()) continue;
            // The check above keeps this subtraction from wrapping. The length is cut at the end
            // of the data: offset 90 and length 30 in 100 bytes search only 10.
            std::size_t n = std::min<std::size_t>(rec.IngredientsLen, data.size() - rec.TextOffset);
            if (FoldedContains(data.data() + rec.TextOffset, n, pattern)) hits.push_back({&c, rec});
        }
    }
    return hits.size();
}
