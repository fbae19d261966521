// SPDX-License-Identifier: MIT
#include "search/recipe_scan.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "search/search_hit.h"
#include "store/record_bytes.h"
#include "store/store.h"

namespace {

// Index records are read this many at a time: few reads, little memory.
constexpr std::size_t kIndexChunkRecords = 1024;
// The window over a data file grows while consecutive texts keep falling into it (the usual case: a
// compacted file holds its blocks in display order) and shrinks when they do not.
constexpr std::size_t kMinWindow = 16 * 1024;
constexpr std::size_t kStartWindow = 64 * 1024;
constexpr std::size_t kMaxWindow = 1024 * 1024;
constexpr std::size_t kServedToGrow = 4;

template <typename T>
std::unique_ptr<T[]> TryAllocate(std::size_t n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}

// Serves ingredient texts out of large reads of the data file instead of one seek and read per recipe.
class DataWindow {
public:
    bool Allocate() {
        Buffer = TryAllocate<char>(kMaxWindow);
        return Buffer != nullptr;
    }

    void Attach(StoreFile* file) {
        File = file;
        Filled = 0;
        Start = 0;
        AtEnd = false;
        Served = 0;
        Failed = false;
    }
    // A seek or read of the file failed.
    bool Failed = false;

    // The bytes at `offset`, at most `length` of them (fewer at the end of the file); *got says how many.
    const char* Fetch(std::uint64_t offset, std::size_t length, std::size_t* got) {
        if (!Holds(offset, length)) Fill(offset, length);
        ++Served;
        const std::uint64_t end = Start + Filled;
        *got = offset >= end ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(length, end - offset));
        return Buffer.get() + (offset - Start);
    }

private:
    bool Holds(std::uint64_t offset, std::size_t length) const {
        if (offset < Start) return false;
        const std::uint64_t end = Start + Filled;
        // What lies past the end of the file cannot be had by reading again.
        return offset + length <= end || (AtEnd && offset <= end);
    }

    void Fill(std::uint64_t offset, std::size_t length) {
        if (Filled > 0) {
            if (Served >= kServedToGrow) Size = std::min(Size * 2, kMaxWindow);
            else if (Served <= 1) Size = std::max(Size / 2, kMinWindow);
        }
        const std::size_t want = std::max(Size, length);
        Start = offset;
        Filled = File->Seek(offset) ? File->Read(Buffer.get(), want) : 0;
        if (File->Failed()) {
            Failed = true;
            Filled = 0;
        }
        AtEnd = Filled < want;
        Served = 0;
    }

    std::unique_ptr<char[]> Buffer;
    StoreFile* File = nullptr;
    std::uint64_t Start = 0;
    std::size_t Filled = 0;
    std::size_t Size = kStartWindow;
    std::size_t Served = 0;
    bool AtEnd = false;
};

// Length of a text as the old NUL-terminated buffers saw it: up to its first NUL.
std::size_t TextLength(const char* text, std::size_t n) {
    const void* nul = std::memchr(text, '\0', n);
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : n;
}

bool AddHit(const CategoryRec& category, const RecipeRec& rec) {
    SearchHit* hit = AppendSearchHit();
    if (hit == nullptr) return false;
    std::memcpy(hit->CategoryName, category.Name, sizeof hit->CategoryName);
    std::memcpy(hit->DataFile, category.DataFile, sizeof hit->DataFile);
    std::memcpy(hit->Title, rec.Title, sizeof hit->Title);
    TerminateField(hit->CategoryName);
    TerminateField(hit->DataFile);
    TerminateField(hit->Title);
    hit->TextOffset = rec.TextOffset;
    hit->IngredientsLen = rec.IngredientsLen;
    hit->DirectionsLen = rec.DirectionsLen;
    return true;
}

struct Scanner {
    const char* Pattern;
    std::size_t PatternLength;
    ScanField Field;
    const std::function<bool(std::uint64_t)>& AfterStep;
    std::unique_ptr<char[]> Records;  // kIndexChunkRecords records as the file holds them
    DataWindow Window;
    std::uint64_t Done = 0;

    // Whether the recipe matches; false with *unreadable set when its text could not be had whole.
    bool Matches(const RecipeRec& rec, bool* unreadable) {
        if (Field == ScanField::Titles)
            return ContainsTextBytes(rec.Title, TextLength(rec.Title, sizeof rec.Title), Pattern, PatternLength);
        // Only the ingredients are searched, as far as the 2048-byte buffer holds them.
        std::size_t got = 0;
        const std::size_t length = std::min<std::size_t>(rec.IngredientsLen, kMaxIngredientsLen);
        const char* text = Window.Fetch(rec.TextOffset, length, &got);
        if (Window.Failed || got < length) {
            *unreadable = true;
            return false;
        }
        return ContainsTextBytes(text, TextLength(text, got), Pattern, PatternLength);
    }

    ScanResult ScanCategory(const CategoryRec& category) {
        auto index = StoreFile::Open(StorePath(FieldText(category.IndexFile)), OpenMode::Read);
        if (!index) return ScanResult::NoIndexFile;
        std::unique_ptr<StoreFile> data;
        if (Field == ScanField::Ingredients) {
            data = StoreFile::Open(StorePath(FieldText(category.DataFile)), OpenMode::Read);
            if (!data) return ScanResult::NoDataFile;
            Window.Attach(data.get());
        }

        // The file's whole records, as the store counts them, but no more than RecipeCount says; a size
        // that cannot be read, or a file cut inside a record, is no category without recipes.
        const std::int64_t size = index->Size();
        if (size < 0 || index->Failed() || static_cast<std::uint64_t>(size) % kRecipeRecBytes != 0)
            return ScanResult::ReadFailed;
        const std::uint64_t onDisk = static_cast<std::uint64_t>(size) / kRecipeRecBytes;
        const std::uint64_t count = std::min<std::uint64_t>(onDisk, category.RecipeCount);
        std::uint64_t examined = 0;
        while (examined < count) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kIndexChunkRecords, count - examined));
            const std::size_t bytes = index->Read(Records.get(), want * kRecipeRecBytes);
            // Short of what its size promised: a file that failed or changed under us.
            if (index->Failed() || bytes != want * kRecipeRecBytes) return ScanResult::ReadFailed;
            for (std::size_t i = 0; i < want; ++i) {
                RecipeRec rec{};
                DecodeRecord(Records.get() + i * kRecipeRecBytes, rec);
                bool unreadable = false;
                const bool match = Matches(rec, &unreadable);
                if (unreadable) return ScanResult::ReadFailed;
                if (match && !AddHit(category, rec)) return ScanResult::NoMemory;
                ++examined;
                if (!AfterStep(++Done)) return ScanResult::Stopped;
            }
        }
        // An index that a recovery just made shorter holds fewer records than the count said: the
        // gauge still comes to its end.
        if (examined < category.RecipeCount) {
            Done += category.RecipeCount - examined;
            if (!AfterStep(Done)) return ScanResult::Stopped;
        }
        return ScanResult::Finished;
    }
};

}  // namespace

ScanResult ScanCategories(const std::vector<const CategoryRec*>& categories, const char* searchText, ScanField field,
                          const std::function<bool(std::uint64_t done)>& afterStep, const CategoryRec** failed) {
    Scanner scanner{searchText, std::strlen(searchText), field, afterStep, TryAllocate<char>(kIndexChunkRecords * kRecipeRecBytes),
                    {}, 0};
    if (!scanner.Records || (field == ScanField::Ingredients && !scanner.Window.Allocate()))
        return ScanResult::NoMemory;
    // A write that failed half-way is finished or undone before its category is read; one reading of
    // the directory tells which categories need it.
    const LeftoverFiles leftovers;
    for (const CategoryRec* category : categories) {
        if (failed) *failed = category;
        // Files that may not belong together are not read: they could only give hits with wrong texts.
        if (leftovers.Concern(*category) && !RecoverCategoryFiles(*category)) return ScanResult::NoIndexFile;
        const ScanResult result = scanner.ScanCategory(*category);
        if (result != ScanResult::Finished) return result;
    }
    if (failed) *failed = nullptr;
    return ScanResult::Finished;
}
