// SPDX-License-Identifier: MIT
#include "store/recipe_index.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "store/atomic_write.h"
#include "store/file_layer.h"
#include "store/limits.h"
#include "store/node_list.h"
#include "store/parallel.h"
#include "store/record_bytes.h"
#include "store/recovery.h"
#include "store/store_paths.h"
#include "store/store_state.h"

namespace {

NodeChain<RecipeNode> Chain() {
    StoreState& s = Store();
    return {s.RecipeList, s.RecipeTail, s.RecipeNodes, &s.RecipeBlock};
}

std::string CurrentIndexName() { return FieldText(Store().CurrentCategory->Rec.IndexFile); }
std::string CurrentDataName() { return FieldText(Store().CurrentCategory->Rec.DataFile); }

void AppendRecord(std::vector<char>& bytes, const RecipeRec& rec) {
    bytes.resize(bytes.size() + kRecipeRecBytes);
    EncodeRecord(rec, bytes.data() + bytes.size() - kRecipeRecBytes);
}

std::vector<char> IndexBytes(std::size_t limit) {
    std::vector<char> bytes;
    bytes.reserve(Store().RecipeNodes * kRecipeRecBytes);
    std::size_t written = 0;
    for (RecipeNode* n = Store().RecipeList; n && written < limit; n = n->Next, ++written)
        AppendRecord(bytes, n->Rec);
    return bytes;
}

struct NewBlock {
    const char* ingredients;
    std::uint16_t ingredientsLen;
    const char* directions;
    std::uint16_t directionsLen;
};

// Rewrites the current category's data file without the block of the node at `skip` (and with
// `extra` appended), writes the index of the resulting list as a pending index, then puts both in place.
// `records` receives the resulting records in list order; `extraOffset` where the new block went.
bool Compact(const RecipeNode* skip, const NewBlock* extra, const RecipeNode* extraNode, int extraPosition,
             std::vector<RecipeRec>& records, std::uint32_t& extraOffset) {
    if (!CategoryFilesUsable(Store().CurrentCategory->Rec)) return false;
    const std::string dataName = CurrentDataName();
    const std::string indexName = CurrentIndexName();
    const std::string dataPath = StorePath(dataName);
    const std::string indexPath = StorePath(indexName);
    if (dataPath.empty() || indexPath.empty()) return false;
    const std::string tempPath = DataDirPath(WithExtension(dataName, kCompactionExtension));
    const std::string pendingPath = DataDirPath(WithExtension(indexName, kPendingIndexExtension));

    auto out = StoreFile::Open(tempPath, OpenMode::Create);
    if (!out) return false;
    auto in = StoreFile::Open(dataPath, OpenMode::Read);
    auto fail = [&] {
        out.reset();
        // Pending index first: a pending index without the new data file would be rolled forward. One
        // that stays keeps the new data file beside it, so that recovery rolls back.
        if (RemoveFile(pendingPath) || (!FileExists(pendingPath) && errno == ENOENT)) RemoveFile(tempPath);
        return false;
    };
    if (!in) return fail();

    // One pass in list order. Blocks that follow each other in the old file move as one run, copied
    // inside the system; a block reaching past the end of the old file keeps what exists of it.
    const std::int64_t oldSize = in->Size();
    if (oldSize < 0) return fail();
    records.clear();
    records.reserve(Store().RecipeNodes);
    std::uint64_t written = 0;
    std::uint64_t runStart = 0, runLength = 0;
    auto flushRun = [&] {
        while (runLength > 0) {
            // In pieces, each sent on its way to the medium at once, so that the sync before the rename
            // waits for the last piece only instead of the whole file.
            const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(runLength, kWritebackPiece));
            // Fewer bytes than the size promised: the old file changed under us.
            if (out->CopyFrom(*in, runStart, wanted) != wanted || out->Failed()) return false;
            out->StartWriteback();
            runStart += wanted;
            runLength -= wanted;
        }
        return true;
    };
    for (RecipeNode* n = Store().RecipeList; n; n = n->Next) {
        if (n == skip) continue;
        RecipeRec rec = n->Rec;
        const std::uint64_t length = std::uint64_t{rec.IngredientsLen} + rec.DirectionsLen;
        const std::uint64_t size = static_cast<std::uint64_t>(oldSize);
        const std::uint64_t got = rec.TextOffset >= size ? 0 : std::min(length, size - rec.TextOffset);
        if (got < length) {
            rec.IngredientsLen = static_cast<std::uint16_t>(std::min<std::uint64_t>(rec.IngredientsLen, got));
            rec.DirectionsLen = static_cast<std::uint16_t>(got - rec.IngredientsLen);
        }
        if (written > UINT32_MAX) return fail();
        rec.TextOffset = static_cast<std::uint32_t>(written);
        if (got > 0) {
            const std::uint64_t from = n->Rec.TextOffset;
            if (runLength > 0 && runStart + runLength != from && !flushRun()) return fail();
            if (runLength == 0) runStart = from;
            runLength += got;
        }
        written += got;
        records.push_back(rec);
    }
    if (!flushRun()) return fail();
    if (static_cast<std::uint64_t>(out->Tell()) != written) return fail();
    if (extra) {
        if (written + extra->ingredientsLen + extra->directionsLen > UINT32_MAX) return fail();
        extraOffset = static_cast<std::uint32_t>(written);
        if (!out->Write(extra->ingredients, extra->ingredientsLen) ||
            !out->Write(extra->directions, extra->directionsLen))
            return fail();
        RecipeRec rec = extraNode->Rec;
        rec.TextOffset = extraOffset;
        rec.IngredientsLen = extra->ingredientsLen;
        rec.DirectionsLen = extra->directionsLen;
        records.insert(records.begin() + extraPosition, rec);
    }
    out->StartWriteback();
    in.reset();

    // The pending index is written while the data file goes to the medium, and synced after it: a
    // pending index that outlives a power cut always finds the new data file beside it (recovery then
    // rolls back), and one sync of each file is all the rename needs before it.
    std::vector<char> indexBytes;
    indexBytes.reserve(records.size() * kRecipeRecBytes);
    for (const RecipeRec& rec : records) AppendRecord(indexBytes, rec);
    auto pending = StoreFile::Open(pendingPath, OpenMode::Create);
    if (!pending) return fail();
    bool ok = indexBytes.empty() || pending->Write(indexBytes.data(), indexBytes.size());
    if (ok) pending->StartWriteback();
    ok = ok && out->Sync();
    ok = out->Close() && ok;
    ok = ok && pending->Sync();
    ok = pending->Close() && ok;
    pending.reset();
    if (!ok) return fail();

    // From the data file's rename on, the change stands: recovery rolls the pending index forward.
    if (!RenameFile(tempPath, dataPath)) return fail();
    SyncDirectory(DirectoryOf(dataPath));
    if (!RenameFile(pendingPath, indexPath)) {
        // Try the roll-forward once more; should it fail too, the next reading of the category does it.
        RenameFile(pendingPath, indexPath);
    }
    SyncDirectory(DirectoryOf(indexPath));
    return true;
}

}  // namespace

RecipeNode* InsertRecipe(int position) { return Chain().Insert(position); }

RecipeNode* AppendRecipe() { return Chain().Insert(static_cast<int>(Store().RecipeNodes)); }

RecipeNode* GetRecipe(int position) { return Chain().At(position); }

int RecipePosition(const RecipeNode* node) { return Chain().PositionOf(node); }

void MoveRecipe(int from, int to) {
    auto chain = Chain();
    RecipeNode* node = chain.At(from);
    if (!node) return;
    chain.Unlink(node);
    chain.LinkAt(node, to);
}

int DeleteRecipe(int position) {
    StoreState& s = Store();
    RecipeNode* victim = Chain().At(position);
    if (!s.CurrentCategory || !victim) return 1;
    std::vector<RecipeRec> records;
    std::uint32_t unused = 0;
    if (!Compact(victim, nullptr, nullptr, 0, records, unused)) return 1;
    Chain().Unlink(victim);
    if (s.CurrentRecipe == victim) s.CurrentRecipe = nullptr;
    Chain().Free(victim);
    std::size_t i = 0;
    for (RecipeNode* n = s.RecipeList; n; n = n->Next) n->Rec = records[i++];
    return 0;
}

RecipeNode* ReplaceRecipeText(int position, int newPosition, const char* title, const char* ingredients,
                              std::uint16_t ingredientsLen, const char* directions,
                              std::uint16_t directionsLen) {
    StoreState& s = Store();
    RecipeNode* node = Chain().At(position);
    if (!s.CurrentCategory || !node) return nullptr;
    // Counted without the node itself, the new position lies in 0..nodes-1.
    newPosition = std::clamp(newPosition, 0, static_cast<int>(s.RecipeNodes) - 1);
    RecipeNode edited = *node;
    SetField(edited.Rec.Title, title);
    NewBlock extra{ingredients, ingredientsLen, directions, directionsLen};
    std::vector<RecipeRec> records;
    std::uint32_t offset = 0;
    if (!Compact(node, &extra, &edited, newPosition, records, offset)) return nullptr;
    auto chain = Chain();
    chain.Unlink(node);
    chain.LinkAt(node, newPosition);
    std::size_t i = 0;
    for (RecipeNode* n = s.RecipeList; n; n = n->Next) n->Rec = records[i++];
    return node;
}

bool WriteRecipeIndexNow() {
    StoreState& s = Store();
    if (!s.CurrentCategory || !CategoryFilesUsable(s.CurrentCategory->Rec)) return false;
    const std::string indexName = CurrentIndexName();
    const std::string path = StorePath(indexName);
    if (path.empty()) return false;
    // A compaction whose index did not get into place must be finished before a newer index is written:
    // rolled forward later, its pending index would replace the newer one.
    if (!RecoverCategoryFiles(s.CurrentCategory->Rec)) return false;
    // A list that was not (or not wholly) read would write the recipes it lacks out of the index.
    if (s.RecipeNodes < s.CurrentCategory->Rec.RecipeCount) return false;
    std::vector<char> bytes = IndexBytes(s.CurrentCategory->Rec.RecipeCount);
    return ReplaceFileAtomically(path, DataDirPath(WithExtension(indexName, kPlainWriteExtension)),
                                 bytes.data(), bytes.size());
}

void SaveRecipeIndex(int write) {
    if (write == 1) WriteRecipeIndexNow();
    Chain().ReleaseAll();
    Store().RecipeList = nullptr;
    Store().CurrentRecipe = nullptr;
}

namespace {

const char* TitleOf(const RecipeNode& node) { return node.Rec.Title; }

using RecipeKeys = NodeChain<RecipeNode>::Keys;

// The index is read in the pieces in which its titles are measured, each by one thread into its own
// nodes, through a small buffer that nobody fills with zeros first: the file overwrites it.
constexpr std::size_t kChunkRecords = 512;
constexpr std::size_t kPieceRecords = RecipeKeys::kPiece;
static_assert(kPieceRecords % kChunkRecords == 0, "a piece is read in whole chunks");

struct PieceRead {
    std::size_t Got = 0;  // records read, fewer than asked only at the end of the file
    bool Failed = false;  // a read failed
    bool NoMemory = false;
};

// Reads `count` records from record `first` on into nodes[first...], made there.
PieceRead ReadPiece(const StoreFile& file, RecipeNode* nodes, std::size_t first, std::size_t count) {
    PieceRead piece;
    std::unique_ptr<char[]> chunk(new (std::nothrow) char[kChunkRecords * kRecipeRecBytes]);
    if (!chunk) {
        piece.NoMemory = true;
        return piece;
    }
    while (piece.Got < count) {
        const std::size_t want = std::min(kChunkRecords, count - piece.Got);
        const std::uint64_t at = std::uint64_t{first + piece.Got} * kRecipeRecBytes;
        const std::size_t n = file.ReadAt(chunk.get(), want * kRecipeRecBytes, at, piece.Failed) / kRecipeRecBytes;
        if (piece.Failed) return piece;
        for (std::size_t i = 0; i < n; ++i) {
            RecipeNode* node = new (&nodes[first + piece.Got + i]) RecipeNode();
            DecodeRecord(chunk.get() + i * kRecipeRecBytes, node->Rec);
            TerminateField(node->Rec.Title);
        }
        piece.Got += n;
        // A file that shrank under us holds only what was read.
        if (n < want) break;
    }
    return piece;
}

// Reads the current category's index into a block of nodes, in the order of the file, none linked yet.
// A large index is read on several threads, piece by piece; what counts is what one reading from the
// start would have found: the records up to the first piece that ends short, and a failed read before
// that point fails the whole. With an injected fault plan armed (tests), one thread reads the pieces in
// order and none after the one that ended the file, so that operations come in a fixed order. With
// `keys`, each piece's titles are measured and their order checked by the thread that read it.
RecipeLoadResult ReadRecipeNodes(std::size_t& records, RecipeKeys* keys = nullptr,
                                 int (*compare)(std::string_view, std::string_view) = nullptr) {
    StoreState& s = Store();
    records = 0;
    if (!s.CurrentCategory) return RecipeLoadResult::CannotOpen;
    CategoryRec& category = s.CurrentCategory->Rec;
    if (!CategoryFilesUsable(category) || !RecoverCategoryFiles(category)) return RecipeLoadResult::CannotOpen;
    const std::string path = StorePath(FieldText(category.IndexFile));
    if (path.empty()) return RecipeLoadResult::CannotOpen;
    auto file = StoreFile::Open(path, OpenMode::Read);
    if (!file) return RecipeLoadResult::CannotOpen;
    std::int64_t size = file->Size();
    if (size < 0) return RecipeLoadResult::CannotOpen;
    const std::uint64_t onDisk = static_cast<std::uint64_t>(size) / kRecipeRecBytes;
    // RecipeCount cannot count more; written back, the list would lose the rest for good.
    if (onDisk > kMaxRecipesPerCategory) return RecipeLoadResult::TooManyRecipes;
    const auto total = static_cast<std::size_t>(onDisk);
    if (!s.RecipeBlock.Allocate(total, sizeof(RecipeNode))) return RecipeLoadResult::NoMemory;
    auto* nodes = static_cast<RecipeNode*>(s.RecipeBlock.Base());
    const std::size_t pieces = (total + kPieceRecords - 1) / kPieceRecords;
    std::vector<PieceRead> read;
    try {
        read.resize(pieces);
    } catch (const std::bad_alloc&) {
        s.RecipeBlock.Release();
        return RecipeLoadResult::NoMemory;
    }
    if (keys && !keys->Allocate(total)) {
        s.RecipeBlock.Release();
        return RecipeLoadResult::NoMemory;
    }
    // The first piece known to end the reading: pieces after it are not read.
    std::atomic<std::size_t> last{pieces};
    const std::size_t threads = FaultPlanArmed() ? 1 : WorkerThreads();
    ForEachRun(total, kPieceRecords, threads, [&](std::size_t k, std::size_t first, std::size_t end) {
        if (k > last.load()) return;
        const std::size_t count = end - first;
        read[k] = ReadPiece(*file, nodes, first, count);
        if (keys && !read[k].Failed && !read[k].NoMemory)
            keys->MeasurePiece(nodes, k, first + read[k].Got, TitleOf, compare);
        if (read[k].Failed || read[k].NoMemory || read[k].Got < count) {
            std::size_t seen = last.load();
            while (k < seen && !last.compare_exchange_weak(seen, k)) {
            }
        }
    });
    file->Close();
    std::size_t got = 0;
    for (std::size_t k = 0; k < pieces; ++k) {
        if (read[k].Failed || read[k].NoMemory) {
            s.RecipeBlock.Release();
            return read[k].Failed ? RecipeLoadResult::CannotOpen : RecipeLoadResult::NoMemory;
        }
        got += read[k].Got;
        if (read[k].Got < std::min(kPieceRecords, total - k * kPieceRecords)) break;
    }
    records = got;
    if (records != category.RecipeCount) {
        category.RecipeCount = static_cast<std::uint16_t>(records);
        s.CategoriesChanged = 1;
    }
    return RecipeLoadResult::Ok;
}

}  // namespace

RecipeLoadResult LoadRecipeIndex(const std::function<int(const char* title)>& place) {
    StoreState& s = Store();
    std::size_t records = 0;
    const RecipeLoadResult result = ReadRecipeNodes(records);
    if (result != RecipeLoadResult::Ok) return result;
    auto* nodes = static_cast<RecipeNode*>(s.RecipeBlock.Base());
    for (std::size_t i = 0; i < records; ++i)
        Chain().LinkAt(&nodes[i], place ? place(nodes[i].Rec.Title) : static_cast<int>(s.RecipeNodes));
    return RecipeLoadResult::Ok;
}

RecipeLoadResult LoadRecipeIndex(const ListControl& list) {
    StoreState& s = Store();
    std::size_t records = 0;
    RecipeKeys keys;
    const RecipeLoadResult result = ReadRecipeNodes(records, &keys, list.Compare);
    if (result != RecipeLoadResult::Ok) return result;
    auto* nodes = static_cast<RecipeNode*>(s.RecipeBlock.Base());
    auto chain = Chain();
    std::size_t bytes = 0;
    // Linked, the nodes stand in the block in list order, and their titles go to the control so.
    if (!chain.LinkMeasured(nodes, records, TitleOf, list.Compare, keys, bytes) ||
        !list.Fill(records, bytes, [&](char* texts, std::uint32_t* ends) {
            return keys.WriteKeys(nodes, records, TitleOf, bytes, texts, ends);
        })) {
        chain.ReleaseAll();
        s.CurrentRecipe = nullptr;
        return RecipeLoadResult::NoMemory;
    }
    return RecipeLoadResult::Ok;
}

bool AppendTextBlock(const char* dataFile, const char* ingredients, std::uint16_t ingredientsLen,
                     const char* directions, std::uint16_t directionsLen, std::uint32_t* offset) {
    const std::string path = StorePath(dataFile);
    if (path.empty()) return false;
    auto file = StoreFile::Open(path, OpenMode::Update);
    if (!file || !file->SeekEnd()) return false;
    std::int64_t at = file->Tell();
    if (at < 0 || at + ingredientsLen + directionsLen > static_cast<std::int64_t>(UINT32_MAX)) return false;
    bool ok = file->Write(ingredients, ingredientsLen) && file->Write(directions, directionsLen) &&
              file->Sync();
    ok = file->Close() && ok;
    if (!ok) return false;
    *offset = static_cast<std::uint32_t>(at);
    return true;
}

bool ReadTextBlockAt(const std::string& path, const RecipeRec& rec, char* ingredients, char* directions) {
    std::memset(ingredients, 0, kIngredientsBufferSize);
    if (directions) std::memset(directions, 0, kDirectionsBufferSize);
    if (path.empty()) return false;
    auto file = StoreFile::Open(path, OpenMode::Read);
    if (!file) return false;
    file->Seek(rec.TextOffset);
    file->Read(ingredients, std::min<std::size_t>(rec.IngredientsLen, kMaxIngredientsLen));
    if (directions) {
        // The directions start behind the whole ingredients text, even when that was cut to the buffer.
        file->Seek(std::uint64_t{rec.TextOffset} + rec.IngredientsLen);
        file->Read(directions, std::min<std::size_t>(rec.DirectionsLen, kMaxDirectionsLen));
    }
    // A block past the end reads short, which is no error; a failing read is.
    return !file->Failed();
}

bool ReadTextBlock(const char* dataFile, const RecipeRec& rec, char* ingredients, char* directions) {
    return ReadTextBlockAt(StorePath(dataFile), rec, ingredients, directions);
}
