// SPDX-License-Identifier: MIT
#include "search/recipe_scan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <new>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "search/search_hit.h"
#include "store/file_layer.h"
#include "store/parallel.h"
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

// A recipe found by a reader: its place among its category's records and the record itself.
struct RecipeMatch {
    std::size_t Record;
    RecipeRec Rec;
};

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

// Whether a record's title contains the pattern, looked at in the record's bytes: the title is the
// record's first field, a string of bytes without byte order.
bool TitleMatches(const char* record, const char* pattern, std::size_t patternLength) {
    return ContainsTextBytes(record, TextLength(record, kNameFieldSize), pattern, patternLength);
}

// A run of one category's records, read by one of the reading threads. The committing thread takes
// what the reader published, in order, under the scan's lock.
struct Piece {
    const CategoryRec* Category = nullptr;
    std::size_t First = 0;  // records [First, End) as RecipeCount counts them
    std::size_t End = 0;
    bool LastOfCategory = false;

    // Published by the reader.
    std::size_t Examined = 0;        // records from First examined
    std::vector<RecipeMatch> Found;  // matches not yet taken by the committing thread
    bool Done = false;
    ScanResult Result = ScanResult::Finished;  // how the run ended, at record First + Examined
};

// What each reading thread reads with: a chunk of index records and, for the ingredients, a window
// over the data file.
struct ReadBuffers {
    std::unique_ptr<char[]> Records;  // kIndexChunkRecords records as the file holds them
    DataWindow Window;
};

class Scan {
public:
    Scan(const char* pattern, ScanField field) : Pattern(pattern), PatternLength(std::strlen(pattern)), Field(field) {}
    ~Scan() { StopReaders(); }

    // Cuts each category into pieces of at most kPieceRecords records.
    bool Plan(const std::vector<const CategoryRec*>& categories) {
        try {
            for (const CategoryRec* category : categories) {
                const std::size_t count = category->RecipeCount;
                for (std::size_t first = 0;; first += kPieceRecords) {
                    Piece piece;
                    piece.Category = category;
                    piece.First = first;
                    piece.End = std::min(count, first + kPieceRecords);
                    piece.LastOfCategory = piece.End == count;
                    const bool last = piece.LastOfCategory;
                    Pieces.push_back(std::move(piece));
                    if (last) break;
                }
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    bool Allocate(std::size_t readers) {
        for (std::size_t i = 0; i < readers; ++i) {
            ReadBuffers b;
            b.Records = TryAllocate<char>(kIndexChunkRecords * kRecipeRecBytes);
            if (!b.Records || (Field == ScanField::Ingredients && !b.Window.Allocate())) break;
            try {
                Buffers.push_back(std::move(b));
            } catch (const std::bad_alloc&) {
                break;
            }
        }
        return !Buffers.empty();
    }

    // Starts a reading thread for each set of buffers; with none started, the committing thread
    // reads each piece itself just before it commits it.
    void StartReaders() {
        try {
            Readers.reserve(Buffers.size());
            for (std::size_t i = 0; i < Buffers.size(); ++i) Readers.emplace_back([this, i] { ReadPieces(Buffers[i]); });
        } catch (const std::exception&) {
            // As many as the system gave.
        }
    }

    // Takes the pieces in order, one recipe at a time: what `afterStep` sees is what a scan of one
    // recipe after the other would show it, however far ahead the readers are.
    ScanResult Commit(const std::function<bool(std::uint64_t)>& afterStep, const CategoryRec** failed,
                      const QuietSteps* quiet) {
        std::uint64_t done = 0;
        std::size_t inCategory = 0;
        std::vector<RecipeMatch> found;
        for (Piece& piece : Pieces) {
            if (failed) *failed = piece.Category;
            if (Readers.empty()) ReadPiece(piece, Buffers.front());
            std::size_t committed = 0;
            for (;;) {
                std::size_t examined;
                bool pieceDone;
                ScanResult result;
                {
                    std::unique_lock<std::mutex> lock(Lock);
                    // Waiting the window still answers: the step callback lets its input through.
                    while (!piece.Done && piece.Examined == committed) {
                        if (Published.wait_for(lock, kWaitForReaders) == std::cv_status::timeout) {
                            lock.unlock();
                            if (!afterStep(done)) return ScanResult::Stopped;
                            lock.lock();
                        }
                    }
                    found.clear();
                    found.swap(piece.Found);
                    Taken.notify_all();
                    examined = piece.Examined;
                    pieceDone = piece.Done;
                    result = piece.Result;
                }
                std::size_t next = 0;
                while (committed < examined) {
                    // A run of the steps `quiet` would only count is passed over at once; any other step
                    // is a call of afterStep. The hits among them are added as they come; a hit that
                    // finds no memory ends the scan after the steps before its recipe.
                    const std::size_t quietRun =
                        quiet ? static_cast<std::size_t>(std::min<std::uint64_t>(quiet->Count(), examined - committed)) : 0;
                    const std::size_t run = quietRun > 0 ? quietRun : 1;
                    for (; next < found.size() && found[next].Record < piece.First + committed + run; ++next) {
                        if (!AddHit(*piece.Category, found[next].Rec)) {
                            if (quietRun > 0) quiet->Passed(found[next].Record - piece.First - committed);
                            return ScanResult::NoMemory;
                        }
                    }
                    committed += run;
                    inCategory += run;
                    done += run;
                    if (quietRun > 0)
                        quiet->Passed(run);
                    else if (!afterStep(done))
                        return ScanResult::Stopped;
                }
                if (!pieceDone) continue;
                if (result != ScanResult::Finished) return result;
                break;
            }
            if (piece.LastOfCategory) {
                // An index that a recovery just made shorter holds fewer records than the count said:
                // the gauge still comes to its end.
                if (inCategory < piece.Category->RecipeCount) {
                    done += piece.Category->RecipeCount - inCategory;
                    if (!afterStep(done)) return ScanResult::Stopped;
                }
                inCategory = 0;
            }
        }
        if (failed) *failed = nullptr;
        return ScanResult::Finished;
    }

private:
    static constexpr std::size_t kPieceRecords = 8 * kIndexChunkRecords;
    static constexpr std::chrono::milliseconds kWaitForReaders{2};

    void StopReaders() {
        {
            const std::lock_guard<std::mutex> lock(Lock);
            Stopping = true;
        }
        Taken.notify_all();
        for (std::thread& reader : Readers) reader.join();
        Readers.clear();
    }

    void ReadPieces(ReadBuffers& buffers) {
        for (;;) {
            const std::size_t at = NextPiece.fetch_add(1);
            if (at >= Pieces.size() || Stopping) return;
            ReadPiece(Pieces[at], buffers);
        }
    }

    // Hands the matches and the count of records examined to the committing thread. Along the way
    // (`done` false) only when it took what was handed before, so that nothing waits; at the end
    // always, waiting for it to take the earlier matches should there be no memory to add to them.
    void Publish(Piece& piece, std::vector<RecipeMatch>& found, std::size_t examined, bool done, ScanResult result) {
        {
            std::unique_lock<std::mutex> lock(Lock);
            if (!piece.Found.empty()) {
                if (!done) return;
                try {
                    piece.Found.insert(piece.Found.end(), found.begin(), found.end());
                    found.clear();
                } catch (const std::bad_alloc&) {
                    Taken.wait(lock, [&] { return piece.Found.empty() || Stopping; });
                }
            }
            if (!found.empty()) piece.Found.swap(found);
            piece.Examined = examined;
            piece.Done = done;
            piece.Result = result;
        }
        Published.notify_all();
    }

    void ReadPiece(Piece& piece, ReadBuffers& buffers) {
        std::vector<RecipeMatch> found;
        auto end = [&](std::size_t examined, ScanResult result) { Publish(piece, found, examined, true, result); };
        const CategoryRec& category = *piece.Category;
        auto index = StoreFile::Open(StorePath(FieldText(category.IndexFile)), OpenMode::Read);
        if (!index) return end(0, ScanResult::NoIndexFile);
        std::unique_ptr<StoreFile> data;
        if (Field == ScanField::Ingredients) {
            data = StoreFile::Open(StorePath(FieldText(category.DataFile)), OpenMode::Read);
            if (!data) return end(0, ScanResult::NoDataFile);
            buffers.Window.Attach(data.get());
        }

        // The file's whole records, as the store counts them, but no more than RecipeCount says; a size
        // that cannot be read, or a file cut inside a record, is no category without recipes.
        const std::int64_t size = index->Size();
        if (size < 0 || index->Failed() || static_cast<std::uint64_t>(size) % kRecipeRecBytes != 0)
            return end(0, ScanResult::ReadFailed);
        const std::size_t onDisk = static_cast<std::size_t>(static_cast<std::uint64_t>(size) / kRecipeRecBytes);
        const std::size_t last = std::min({piece.End, onDisk, static_cast<std::size_t>(category.RecipeCount)});
        if (piece.First < last && !index->Seek(static_cast<std::uint64_t>(piece.First) * kRecipeRecBytes))
            return end(0, ScanResult::ReadFailed);
        std::size_t examined = 0;
        // The chunk's matches by their place in it, found before any memory is taken for them: most
        // chunks of a search hold few.
        std::uint16_t hits[kIndexChunkRecords];
        static_assert(kIndexChunkRecords <= 0x10000);
        while (piece.First + examined < last) {
            if (Stopping) return;
            // The readers keep every core busy while the window thread makes and shows the progress
            // window: woken on a core a reader holds, that thread (or the one that takes its replies
            // from the display) would wait out the reader's whole time slice, some milliseconds. A
            // reader gives its core up between chunks, a few dozen microseconds apart.
            std::this_thread::yield();
            const std::size_t want = std::min(kIndexChunkRecords, last - piece.First - examined);
            const std::size_t bytes = index->Read(buffers.Records.get(), want * kRecipeRecBytes);
            // Short of what its size promised: a file that failed or changed under us.
            if (index->Failed() || bytes != want * kRecipeRecBytes) return end(examined, ScanResult::ReadFailed);
            std::size_t hitCount = 0;
            std::size_t looked = 0;  // records of the chunk looked at; fewer than want when a text cannot be had
            for (; looked < want; ++looked) {
                const char* record = buffers.Records.get() + looked * kRecipeRecBytes;
                bool match;
                if (Field == ScanField::Titles) {
                    match = TitleMatches(record, Pattern, PatternLength);
                } else {
                    RecipeRec rec;
                    DecodeRecord(record, rec);
                    // Only the ingredients are searched, as far as the 2048-byte buffer holds them.
                    std::size_t got = 0;
                    const std::size_t length = std::min<std::size_t>(rec.IngredientsLen, kMaxIngredientsLen);
                    const char* text = buffers.Window.Fetch(rec.TextOffset, length, &got);
                    if (buffers.Window.Failed || got < length) break;
                    match = ContainsTextBytes(text, TextLength(text, got), Pattern, PatternLength);
                }
                if (match) hits[hitCount++] = static_cast<std::uint16_t>(looked);
            }
            // Publishing may not fail: the room for the chunk's matches is made before they are added,
            // growing by at least half so that a search with many matches does not take it each chunk.
            if (found.capacity() - found.size() < hitCount) {
                try {
                    found.reserve(std::max(found.size() + hitCount, found.capacity() + found.capacity() / 2));
                } catch (const std::bad_alloc&) {
                    return end(examined, ScanResult::NoMemory);
                }
            }
            for (std::size_t k = 0; k < hitCount; ++k) {
                RecipeRec rec;
                DecodeRecord(buffers.Records.get() + std::size_t{hits[k]} * kRecipeRecBytes, rec);
                found.push_back({piece.First + examined + hits[k], rec});
            }
            if (looked < want) return end(examined + looked, ScanResult::ReadFailed);
            examined += want;
            if (piece.First + examined < last) Publish(piece, found, examined, false, ScanResult::Finished);
        }
        end(examined, ScanResult::Finished);
    }

    const char* Pattern;
    std::size_t PatternLength;
    ScanField Field;
    std::vector<Piece> Pieces;
    std::vector<ReadBuffers> Buffers;
    std::vector<std::thread> Readers;
    std::atomic<std::size_t> NextPiece{0};
    std::atomic<bool> Stopping{false};
    std::mutex Lock;
    std::condition_variable Published;
    std::condition_variable Taken;
};

}  // namespace

struct RecipeScan::State {
    std::string Text;
    std::vector<const CategoryRec*> Readable;
    const CategoryRec* Unrecovered = nullptr;
    std::unique_ptr<Scan> Reading;  // none when there was no memory for it
};

RecipeScan::RecipeScan(const std::vector<const CategoryRec*>& categories, const char* searchText, ScanField field) {
    try {
        state_ = std::make_unique<State>();
        state_->Text = searchText;
        // A write that failed half-way is finished or undone before its category is read; one reading
        // of the directory tells which categories need it. Files that may not belong together are not
        // read: they could only give hits with wrong texts, so the scan ends at the first category that
        // cannot be made whole.
        state_->Readable.reserve(categories.size());
        const LeftoverFiles leftovers;
        for (const CategoryRec* category : categories) {
            if (leftovers.Concern(*category) && !RecoverCategoryFiles(*category)) {
                state_->Unrecovered = category;
                break;
            }
            state_->Readable.push_back(category);
        }
        auto scan = std::make_unique<Scan>(state_->Text.c_str(), field);
        // Injected faults (tests) are counted in the order the operations come: with a plan armed,
        // the committing thread reads every piece itself.
        const bool oneThread = FaultPlanArmed();
        if (!scan->Plan(state_->Readable) || !scan->Allocate(oneThread ? 1 : WorkerThreads())) return;
        if (!oneThread) scan->StartReaders();
        state_->Reading = std::move(scan);
    } catch (const std::bad_alloc&) {
        // Run says so.
    }
}

RecipeScan::~RecipeScan() = default;

ScanResult RecipeScan::Run(const std::function<bool(std::uint64_t done)>& afterStep, const CategoryRec** failed,
                           const QuietSteps* quiet) {
    if (!state_ || !state_->Reading) return ScanResult::NoMemory;
    const ScanResult result = state_->Reading->Commit(afterStep, failed, quiet);
    state_->Reading.reset();
    if (result == ScanResult::Finished && state_->Unrecovered != nullptr) {
        if (failed) *failed = state_->Unrecovered;
        return ScanResult::NoIndexFile;
    }
    return result;
}

ScanResult ScanCategories(const std::vector<const CategoryRec*>& categories, const char* searchText, ScanField field,
                          const std::function<bool(std::uint64_t done)>& afterStep, const CategoryRec** failed) {
    return RecipeScan(categories, searchText, field).Run(afterStep, failed);
}
