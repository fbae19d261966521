// SPDX-License-Identifier: MIT
#include "exchange/store_import.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "store/list_order.h"
#include "store/record_bytes.h"
#include "store/atomic_write.h"
#include "store/store.h"

namespace exchange {
namespace {

// Texts waiting for their data file are written out in pieces of this size, and all of them once
// they hold this much together: memory stays small whatever the input.
constexpr std::size_t kPieceBytes = 1 << 20;
constexpr std::size_t kAllBuffersBytes = 8 << 20;

using Key = RecipeKey;
struct KeyHash {
    std::size_t operator()(const Key& k) const { return static_cast<std::size_t>(k.a ^ (k.b * 0x9E3779B97F4A7C15ull)); }
};

// Two independent 64-bit hashes of bytes, eight at a time, in one pass over them.
void HashBytes(std::string_view s, std::uint64_t& a, std::uint64_t& b) {
    constexpr std::uint64_t ma = 0x9E3779B97F4A7C15ull, mb = 0xD6E8FEB86659FD93ull;
    std::uint64_t ha = a ^ (s.size() * ma), hb = (b ^ 0xA4093822299F31D0ull) ^ (s.size() * mb);
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        ha = (ha ^ word) * ma;
        ha ^= ha >> 29;
        hb = (hb ^ word) * mb;
        hb ^= hb >> 29;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, s.data() + i, s.size() - i);
    ha = (ha ^ tail ^ (s.size() - i)) * ma;
    hb = (hb ^ tail ^ (s.size() - i)) * mb;
    a = ha ^ (ha >> 32);
    b = hb ^ (hb >> 32);
}

// Two independent 64-bit hashes of a whole recipe: 128 bits, so two different recipes are not
// taken for one. Each text is hashed with its length, so a text moving into the next field counts.
Key KeyOf(std::string_view title, std::string_view ingredients, std::string_view directions) {
    Key k{0x243F6A8885A308D3ull, 0x13198A2E03707344ull};
    for (std::string_view s : {title, ingredients, directions}) HashBytes(s, k.a, k.b);
    return k;
}

// The keys of a category's recipes, in one table probed in place: one insert per imported recipe
// costs no allocation of its own (a node set took one each, on the thread that adds the recipes).
class KeySet {
public:
    // False when the key was there already.
    bool Insert(const Key& k) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        if (Place(slots_, k)) {
            ++used_;
            return true;
        }
        return false;
    }

private:
    struct Slot {
        Key key{0, 0};
        bool full = false;
    };
    static bool Place(std::vector<Slot>& slots, const Key& k) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = KeyHash{}(k) & mask;; at = (at + 1) & mask) {
            Slot& s = slots[at];
            if (!s.full) {
                s = {k, true};
                return true;
            }
            if (s.key == k) return false;
        }
    }
    void Grow() {
        std::vector<Slot> bigger(std::max<std::size_t>(64, slots_.size() * 2));
        for (const Slot& s : slots_)
            if (s.full) Place(bigger, s.key);
        slots_.swap(bigger);
    }
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace

RecipeKey KeyOfRecipe(const MappedRecipe& m) { return KeyOf(m.title, m.ingredients, m.directions); }

struct StoreImport::Pending {
    std::string name;
    CategoryNode* node = nullptr;  // the category in CategoryList (new ones get theirs at commit)
    CategoryRec rec{};             // its record (names of the files)
    bool created = false;
    bool filesMade = false;
    bool indexStaged = false;  // a new category's index file holds its records, not yet synced
    std::vector<RecipeRec> existing;
    std::vector<RecipeRec> added;
    KeySet seen;
    std::uint64_t nextOffset = 0;
    std::string buffer;
};

StoreImport::StoreImport(bool keepDuplicates, bool dryRun) : keepDuplicates_(keepDuplicates), dryRun_(dryRun) {}

StoreImport::~StoreImport() = default;

CategoryTally& StoreImport::TallyOf(const std::string& name) {
    const auto [at, added] = tallyAt_.try_emplace(name, tallies_.size());
    if (added) tallies_.push_back({name});
    return tallies_[at->second];
}

std::vector<CategoryTally> StoreImport::Tallies() const { return tallies_; }

bool StoreImport::Load(Pending& p) {
    // The category's files must belong together before anything is added to them; a dry run
    // leaves even the leftovers of interrupted writes where they are.
    if (!CategoryFilesUsable(p.rec) || (!dryRun_ && !RecoverCategoryFiles(p.rec))) return false;
    const std::string indexPath = StorePath(FieldText(p.rec.IndexFile));
    const std::string dataPath = StorePath(FieldText(p.rec.DataFile));
    if (indexPath.empty() || dataPath.empty()) return false;
    auto index = StoreFile::Open(indexPath, OpenMode::Read);
    if (!index) return false;
    const std::int64_t indexSize = index->Size();
    if (indexSize < 0) return false;
    std::size_t records = std::min<std::size_t>(static_cast<std::size_t>(indexSize) / kRecipeRecBytes, p.rec.RecipeCount);
    std::vector<char> raw(records * kRecipeRecBytes);
    const std::size_t got = records ? index->Read(raw.data(), raw.size()) : 0;
    if (index->Failed() || got != raw.size()) return false;
    index->Close();
    p.existing.resize(records);
    for (std::size_t i = 0; i < records; ++i) DecodeRecord(raw.data() + i * kRecipeRecBytes, p.existing[i]);
    for (RecipeRec& r : p.existing) TerminateField(r.Title);

    auto data = StoreFile::Open(dataPath, OpenMode::Read);
    if (!data) return false;
    const std::int64_t dataSize = data->Size();
    if (dataSize < 0) return false;
    p.nextOffset = static_cast<std::uint64_t>(dataSize);
    if (!keepDuplicates_ && !p.existing.empty()) {
        std::string bytes(static_cast<std::size_t>(dataSize), '\0');
        const std::size_t read = bytes.empty() ? 0 : data->Read(bytes.data(), bytes.size());
        if (data->Failed()) return false;
        bytes.resize(read);
        for (const RecipeRec& r : p.existing) {
            // As the program reads them: each text cut to its buffer, a block past the end short.
            std::string_view all(bytes);
            auto piece = [&](std::uint64_t at, std::size_t n, std::size_t cap) {
                if (at >= all.size()) return std::string_view();
                std::string_view s = all.substr(static_cast<std::size_t>(at), std::min(n, cap));
                return s.substr(0, std::min(s.find('\0'), s.size()));
            };
            const std::string_view ing = piece(r.TextOffset, r.IngredientsLen, kMaxIngredientsLen);
            const std::string_view dir =
                piece(std::uint64_t{r.TextOffset} + r.IngredientsLen, r.DirectionsLen, kMaxDirectionsLen);
            p.seen.Insert(KeyOf(FieldText(r.Title), ing, dir));
        }
    }
    data->Close();
    return true;
}

StoreImport::Pending* StoreImport::Target(const std::string& name, std::string& reason) {
    if (const auto at = pendingAt_.find(name); at != pendingAt_.end()) return pending_[at->second].get();
    auto p = std::make_unique<Pending>();
    p->name = name;
    for (CategoryNode* n = Store().CategoryList; n; n = n->Next)
        if (FieldText(n->Rec.Name) == name) {
            p->node = n;
            p->rec = n->Rec;
            break;
        }
    if (p->node) {
        if (!Load(*p)) {
            // The store itself fails: nothing more can be trusted to go in whole.
            error_ = "the files of category " + name + " cannot be read";
            stopped_ = true;
            reason = error_;
            return nullptr;
        }
    } else {
        if (std::size_t{Store().CategoryCount} + newCategories_ >= kMaxCategories) {
            reason = "the store already holds 65,535 categories";
            return nullptr;
        }
        ++newCategories_;
        p->created = true;
        SetField(p->rec.Name, name);
    }
    pendingAt_.emplace(name, pending_.size());
    pending_.push_back(std::move(p));
    return pending_.back().get();
}

bool StoreImport::Flush(Pending& p, bool sync) {
    if (p.buffer.empty() && !sync) return true;
    buffered_ -= p.buffer.size();
    const std::string path = StorePath(FieldText(p.rec.DataFile));
    auto file = path.empty() ? nullptr : StoreFile::Open(path, OpenMode::Update);
    bool ok = file && file->SeekEnd() && (p.buffer.empty() || file->Write(p.buffer.data(), p.buffer.size())) &&
              (!sync || file->Sync());
    // The medium takes the texts while the rest of the input is read, so the sync at commit is short.
    if (ok && !sync) file->StartWriteback();
    ok = file && file->Close() && ok;
    p.buffer.clear();
    p.buffer.shrink_to_fit();
    if (!ok) error_ = "cannot write the data file " + FieldText(p.rec.DataFile) + " of category " + p.name;
    return ok;
}

AddResult StoreImport::Add(const MappedRecipe& m, std::string& reason) {
    return Add(m, keepDuplicates_ ? RecipeKey{} : KeyOfRecipe(m), reason);
}

AddResult StoreImport::Add(const MappedRecipe& m, const RecipeKey& key, std::string& reason) {
    if (stopped_) {
        reason = error_;
        return AddResult::Stopped;
    }
    CategoryTally& tally = TallyOf(m.category.empty() ? std::string(kDefaultCategory) : m.category);
    auto reject = [&](std::string why) {
        reason = std::move(why);
        ++tally.rejected;
        return AddResult::Rejected;
    };
    if (!m.problem.empty()) return reject(m.problem);
    Pending* p = Target(m.category, reason);
    if (!p && stopped_) return AddResult::Stopped;
    if (!p) return reject(reason);
    tally.created = p->created;
    if (p->existing.size() + p->added.size() >= kMaxRecipesPerCategory)
        return reject("category " + m.category + " already holds 65,535 recipes");
    const std::size_t block = m.ingredients.size() + m.directions.size();
    if (p->nextOffset + block > UINT32_MAX) return reject("the data file of category " + m.category + " is full");

    // A recipe met earlier in this run counts as much as one stored before it.
    if (!keepDuplicates_ && !p->seen.Insert(key)) {
        ++tally.duplicates;
        return AddResult::Duplicate;
    }

    if (!dryRun_ && p->created && !p->filesMade) {
        char indexFile[kFileNameFieldSize] = {};
        MakeIndexFileName(p->name.c_str(), indexFile);
        const std::string dataFile = indexFile[0] ? DataFileNameFor(indexFile) : std::string();
        // Made empty and not synced: nothing names them before commit, which syncs both.
        auto createEmpty = [](const std::string& path) {
            auto file = StoreFile::Open(path, OpenMode::Create);
            if (!file) return false;
            if (file->Close()) return true;
            RemoveFile(path);
            return false;
        };
        if (indexFile[0] == '\0' || !createEmpty(DataDirPath(indexFile)) || !createEmpty(DataDirPath(dataFile))) {
            if (indexFile[0]) RemoveFile(DataDirPath(indexFile));
            error_ = "cannot create the files of category " + p->name;
            stopped_ = true;
            reason = error_;
            return AddResult::Stopped;
        }
        SetField(p->rec.IndexFile, indexFile);
        SetField(p->rec.DataFile, dataFile);
        p->filesMade = true;
    }

    RecipeRec rec{};
    SetField(rec.Title, m.title);
    rec.TextOffset = static_cast<std::uint32_t>(p->nextOffset);
    rec.IngredientsLen = static_cast<std::uint16_t>(m.ingredients.size());
    rec.DirectionsLen = static_cast<std::uint16_t>(m.directions.size());
    p->added.push_back(rec);
    p->nextOffset += block;
    ++tally.imported;
    tally.replaced += m.replaced;
    if (m.extrasShortened || m.extrasLeftOut) ++tally.shortened;
    if (dryRun_) return AddResult::Imported;

    p->buffer += m.ingredients;
    p->buffer += m.directions;
    buffered_ += block;
    if (p->buffer.size() >= kPieceBytes && !Flush(*p, false)) {
        stopped_ = true;
        reason = error_;
        return AddResult::Stopped;
    }
    if (buffered_ >= kAllBuffersBytes)
        for (auto& other : pending_)
            if (!Flush(*other, false)) {
                stopped_ = true;
                reason = error_;
                return AddResult::Stopped;
            }
    return AddResult::Imported;
}

namespace {

// A recipe index file's bytes.
std::vector<char> IndexBytes(const std::vector<RecipeRec>& records) {
    std::vector<char> bytes(records.size() * kRecipeRecBytes);
    for (std::size_t i = 0; i < records.size(); ++i) EncodeRecord(records[i], bytes.data() + i * kRecipeRecBytes);
    return bytes;
}

// The new recipes go where the sorted list puts them: behind every title that compares less or
// equal, in the order they came.
std::vector<RecipeRec> SortedByTitle(std::vector<RecipeRec> added) {
    std::stable_sort(added.begin(), added.end(), [](const RecipeRec& a, const RecipeRec& b) {
        return CompareListEntries(a.Title, b.Title) < 0;
    });
    return added;
}

}  // namespace

// Writes out what a category still holds in memory and sets the medium to work on it, and a new
// category's index file beside it, none of it synced yet: the syncs of CommitOne then find their
// writes done, and one journal commit of the file system serves many of them.
bool StoreImport::Stage(Pending& p) {
    if (p.added.empty()) return true;
    if (!Flush(p, false)) return false;
    if (p.node) return true;
    const std::vector<RecipeRec> sorted = SortedByTitle(p.added);
    const std::string path = StorePath(FieldText(p.rec.IndexFile));
    auto file = path.empty() ? nullptr : StoreFile::Open(path, OpenMode::Create);
    const std::vector<char> bytes = IndexBytes(sorted);
    bool ok = file && file->Write(bytes.data(), bytes.size());
    if (ok) file->StartWriteback();
    ok = file && file->Close() && ok;
    if (!ok) {
        error_ = "cannot write the recipe index of category " + p.name;
        return false;
    }
    p.indexStaged = true;
    return true;
}

bool StoreImport::CommitOne(Pending& p) {
    if (p.added.empty()) return true;
    if (!Flush(p, true)) return false;

    const std::vector<RecipeRec> added = SortedByTitle(p.added);
    std::vector<RecipeRec> merged;
    merged.reserve(p.existing.size() + added.size());
    std::merge(p.existing.begin(), p.existing.end(), added.begin(), added.end(), std::back_inserter(merged),
               [](const RecipeRec& a, const RecipeRec& b) { return CompareListEntries(a.Title, b.Title) < 0; });

    StoreState& s = Store();
    CategoryNode* node = p.node;
    int newPosition = -1;
    if (!node) {
        newPosition = 0;
        for (CategoryNode* n = s.CategoryList; n && CompareListEntries(n->Rec.Name, p.name) <= 0; n = n->Next)
            ++newPosition;
        node = InsertCategory(newPosition);
        if (!node) {
            error_ = "out of memory";
            return false;
        }
        // A new category's record counts no recipe yet: only its name and files are set.
        node->Rec = p.rec;
        ++s.CategoryCount;
    }
    const std::uint16_t oldCount = node->Rec.RecipeCount;
    SaveRecipeIndex(0);
    s.CurrentCategory = node;
    for (const RecipeRec& r : merged) {
        RecipeNode* rn = AppendRecipe();
        if (!rn) {
            SaveRecipeIndex(0);
            error_ = "out of memory";
            return false;
        }
        rn->Rec = r;
    }
    node->Rec.RecipeCount = static_cast<std::uint16_t>(merged.size());
    // A new category's files belong to nobody until "category.idx" names them, so its index is
    // written in place: a crash leaves no temporary file that no category's recovery would clear.
    bool indexWritten = false;
    if (newPosition >= 0) {
        const std::vector<char> bytes = IndexBytes(merged);
        const std::string path = StorePath(FieldText(node->Rec.IndexFile));
        if (p.indexStaged) {
            // Stage wrote these very records; they only need to reach the medium.
            auto file = path.empty() ? nullptr : StoreFile::Open(path, OpenMode::Update);
            indexWritten = file && file->Sync();
            indexWritten = file && file->Close() && indexWritten;
        } else {
            indexWritten = !path.empty() && WriteWholeFile(path, bytes.data(), bytes.size());
        }
    } else {
        indexWritten = WriteRecipeIndexNow();
    }
    SaveRecipeIndex(0);
    s.CurrentCategory = nullptr;
    auto undoNew = [&] {
        if (newPosition >= 0) {
            RemoveCategory(newPosition);
            --s.CategoryCount;
        }
    };
    if (!indexWritten) {
        node->Rec.RecipeCount = oldCount;
        undoNew();
        error_ = "cannot write the recipe index of category " + p.name;
        return false;
    }
    s.CategoriesChanged = 1;
    p.node = node;
    p.existing = std::move(merged);
    p.added.clear();
    return true;
}

bool StoreImport::Commit(const std::function<bool()>& stop) {
    if (stopped_) return false;
    if (dryRun_) return true;
    // Each category's texts and index are made durable in turn; an existing category is complete
    // once its index is in place. "category.idx" is written once at the end: it brings in the new
    // categories (whose files are complete by then) and the counts of the others.
    bool ok = true;
    std::size_t staged = 0;
    while (staged < pending_.size() && Stage(*pending_[staged])) ++staged;
    // The categories before one that could not be staged still go in whole.
    const std::string stageError = staged < pending_.size() ? error_ : std::string();
    for (std::size_t i = 0; i < staged; ++i) {
        if (stop && stop()) {
            cancelled_ = true;
            break;
        }
        if (!CommitOne(*pending_[i])) {
            ok = false;
            break;
        }
    }
    if (ok && !cancelled_ && staged < pending_.size()) {
        ok = false;
        error_ = stageError;
    }
    if (!Store().CategoriesChanged) {
        stopped_ = !ok;
        return ok;
    }
    if (!WriteCategoryIndexNow()) {
        error_ = "cannot write category.idx";
        // An existing category's new index stands (its count is taken from the index at the next
        // start); a new one is not in the store without "category.idx".
        for (auto& p : pending_)
            if (p->created && p->node) {
                const int at = CategoryPosition(p->node);
                if (at >= 0) {
                    RemoveCategory(at);
                    --Store().CategoryCount;
                }
                p->node = nullptr;
            }
        stopped_ = true;
        return false;
    }
    for (auto& p : pending_)
        if (p->node) p->created = false;
    stopped_ = !ok;
    return ok;
}

void StoreImport::Abandon() {
    if (dryRun_) return;
    for (auto& p : pending_) {
        p->buffer.clear();
        if (p->created && p->filesMade) {
            RemoveFile(DataDirPath(FieldText(p->rec.IndexFile)));
            RemoveFile(DataDirPath(FieldText(p->rec.DataFile)));
            p->filesMade = false;
        }
    }
}

} // namespace exchange
