#include "store/recipe_index.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "store/atomic_write.h"
#include "store/file_layer.h"
#include "store/node_list.h"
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
    const char* p = reinterpret_cast<const char*>(&rec);
    bytes.insert(bytes.end(), p, p + sizeof rec);
}

std::vector<char> IndexBytes(std::size_t limit) {
    std::vector<char> bytes;
    bytes.reserve(Store().RecipeNodes * sizeof(RecipeRec));
    std::size_t written = 0;
    for (RecipeNode* n = Store().RecipeList; n && written < limit; n = n->Next, ++written)
        AppendRecord(bytes, n->Rec);
    return bytes;
}

// Reads byte ranges of a data file through a window, so a compaction reading blocks in file order
// makes few calls.
class WindowReader {
public:
    explicit WindowReader(StoreFile& file) : file_(file) {}
    // Copies up to n bytes at offset into out; returns how many exist there.
    std::size_t ReadAt(std::uint64_t offset, char* out, std::size_t n) {
        std::size_t done = 0;
        while (done < n) {
            std::uint64_t at = offset + done;
            if (at < start_ || at >= start_ + window_.size()) {
                if (!Fill(at)) break;
                if (window_.empty()) break;
            }
            std::size_t from = static_cast<std::size_t>(at - start_);
            std::size_t take = std::min(n - done, window_.size() - from);
            std::memcpy(out + done, window_.data() + from, take);
            done += take;
        }
        return done;
    }
    bool Failed() const { return failed_; }

private:
    bool Fill(std::uint64_t at) {
        window_.resize(kWindow);
        if (!file_.Seek(at)) { failed_ = true; window_.clear(); return false; }
        std::size_t got = file_.Read(window_.data(), kWindow);
        if (file_.Failed()) { failed_ = true; window_.clear(); return false; }
        window_.resize(got);
        start_ = at;
        return true;
    }
    static constexpr std::size_t kWindow = 1 << 20;
    StoreFile& file_;
    std::vector<char> window_;
    std::uint64_t start_ = 0;
    bool failed_ = false;
};

// Collects the new data file in large writes. Blocks are read straight into its buffer (Reserve, then
// Commit), so each byte is copied once on its way through.
class BufferedWriter {
public:
    explicit BufferedWriter(StoreFile& file) : file_(file), buffer_(new (std::nothrow) char[kCapacity]) {}
    bool Usable() const { return buffer_ != nullptr; }
    // Room for n bytes (n at most kMaxPut) behind what is buffered; null when making room failed.
    char* Reserve(std::size_t n) {
        if (n > kMaxPut || (used_ + n > kCapacity && !Drain())) return nullptr;
        return buffer_.get() + used_;
    }
    // The first n bytes of the reserved room are filled.
    bool Commit(std::size_t n) {
        used_ += n;
        written_ += n;
        return used_ < kChunk || Drain();
    }
    bool Put(const char* data, std::size_t n) {
        char* room = Reserve(n);
        if (!room) return false;
        std::memcpy(room, data, n);
        return Commit(n);
    }
    bool Drain() {
        bool ok = used_ == 0 || file_.Write(buffer_.get(), used_);
        used_ = 0;
        return ok;
    }
    std::uint64_t Position() const { return written_; }

    // The largest block a record can describe: both lengths at their 16-bit limit.
    static constexpr std::size_t kMaxPut = 2 * std::size_t{UINT16_MAX};

private:
    static constexpr std::size_t kChunk = 1 << 20;
    // Commit drains at kChunk, so any reservation of up to kMaxPut fits behind what is left.
    static constexpr std::size_t kCapacity = kChunk + kMaxPut;
    StoreFile& file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
};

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

    WindowReader reader(*in);
    BufferedWriter writer(*out);
    if (!writer.Usable()) return fail();
    records.clear();
    records.reserve(Store().RecipeNodes);
    for (RecipeNode* n = Store().RecipeList; n; n = n->Next) {
        if (n == skip) continue;
        RecipeRec rec = n->Rec;
        std::size_t length = std::size_t{rec.IngredientsLen} + rec.DirectionsLen;
        char* room = writer.Reserve(length);
        if (!room) return fail();
        std::size_t got = reader.ReadAt(rec.TextOffset, room, length);
        if (reader.Failed()) return fail();
        // A block reaching past the end of the old file keeps what exists of it.
        if (got < length) {
            rec.IngredientsLen = static_cast<std::uint16_t>(std::min<std::size_t>(rec.IngredientsLen, got));
            rec.DirectionsLen = static_cast<std::uint16_t>(got - rec.IngredientsLen);
        }
        if (writer.Position() > UINT32_MAX) return fail();
        rec.TextOffset = static_cast<std::uint32_t>(writer.Position());
        if (!writer.Commit(got)) return fail();
        records.push_back(rec);
    }
    if (extra) {
        if (writer.Position() + extra->ingredientsLen + extra->directionsLen > UINT32_MAX) return fail();
        extraOffset = static_cast<std::uint32_t>(writer.Position());
        if (!writer.Put(extra->ingredients, extra->ingredientsLen) ||
            !writer.Put(extra->directions, extra->directionsLen))
            return fail();
        RecipeRec rec = extraNode->Rec;
        rec.TextOffset = extraOffset;
        rec.IngredientsLen = extra->ingredientsLen;
        rec.DirectionsLen = extra->directionsLen;
        records.insert(records.begin() + extraPosition, rec);
    }
    if (!writer.Drain() || !out->Sync() || !out->Close()) return fail();
    in.reset();

    std::vector<char> indexBytes;
    indexBytes.reserve(records.size() * sizeof(RecipeRec));
    for (const RecipeRec& rec : records) AppendRecord(indexBytes, rec);
    if (!WriteWholeFile(pendingPath, indexBytes.data(), indexBytes.size())) return fail();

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

// Reads the current category's index into a block of nodes, in the order of the file, none linked yet.
// The records go through a small buffer that nobody fills with zeros first: the file overwrites it.
RecipeLoadResult ReadRecipeNodes(std::size_t& records) {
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
    const std::uint64_t onDisk = static_cast<std::uint64_t>(size) / sizeof(RecipeRec);
    // RecipeCount cannot count more; written back, the list would lose the rest for good.
    if (onDisk > kMaxRecipesPerCategory) return RecipeLoadResult::TooManyRecipes;
    if (!s.RecipeBlock.Allocate(static_cast<std::size_t>(onDisk), sizeof(RecipeNode))) return RecipeLoadResult::NoMemory;
    auto* nodes = static_cast<RecipeNode*>(s.RecipeBlock.Base());
    constexpr std::size_t kChunk = 512;
    std::unique_ptr<RecipeRec[]> chunk(new (std::nothrow) RecipeRec[kChunk]);
    if (!chunk) {
        s.RecipeBlock.Release();
        return RecipeLoadResult::NoMemory;
    }
    std::size_t got = 0;
    while (got < onDisk) {
        const std::size_t want = std::min<std::size_t>(kChunk, static_cast<std::size_t>(onDisk) - got);
        const std::size_t n = file->Read(chunk.get(), want * sizeof(RecipeRec)) / sizeof(RecipeRec);
        if (file->Failed()) {
            s.RecipeBlock.Release();
            return RecipeLoadResult::CannotOpen;
        }
        for (std::size_t i = 0; i < n; ++i) {
            RecipeNode* node = new (&nodes[got + i]) RecipeNode();
            node->Rec = chunk[i];
            TerminateField(node->Rec.Title);
        }
        got += n;
        // A file that shrank under us holds only what was read.
        if (n < want) break;
    }
    file->Close();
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
    const RecipeLoadResult result = ReadRecipeNodes(records);
    if (result != RecipeLoadResult::Ok) return result;
    auto* nodes = static_cast<RecipeNode*>(s.RecipeBlock.Base());
    auto chain = Chain();
    std::size_t bytes = 0;
    const RecipeNode* next = nullptr;
    if (!chain.LinkSorted(nodes, records, TitleOf, list.Compare, bytes) ||
        !list.Fill(records, bytes, [&]() -> std::string_view {
            next = next ? next->Next : s.RecipeList;
            return next ? std::string_view(TitleOf(*next)) : std::string_view();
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
