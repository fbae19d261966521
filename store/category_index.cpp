// SPDX-License-Identifier: MIT
#include "store/category_index.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "store/atomic_write.h"
#include "store/file_layer.h"
#include "store/node_list.h"
#include "store/parallel.h"
#include "store/record_bytes.h"
#include "store/recovery.h"
#include "store/store_paths.h"
#include "store/store_state.h"

namespace {

NodeChain<CategoryNode> Chain() {
    StoreState& s = Store();
    return {s.CategoryList, s.CategoryTail, s.CategoryNodes, &s.CategoryBlock};
}

std::string CategoryIndexPath() { return DataDirPath(kCategoryIndexName); }

std::vector<char> CategoryIndexBytes() {
    const StoreState& s = Store();
    std::vector<char> bytes(kCountBytes);
    std::uint16_t count = 0;
    for (CategoryNode* n = s.CategoryList; n && count < s.CategoryCount; n = n->Next) {
        bytes.resize(bytes.size() + kCategoryRecBytes);
        EncodeRecord(n->Rec, bytes.data() + bytes.size() - kCategoryRecBytes);
        ++count;
    }
    // Never claim more records than are written.
    WriteLittleEndian16(count, bytes.data());
    return bytes;
}

int g_nodesBeforeFailure = -1;


}  // namespace

void FailCategoryNodeAllocationForTesting(int after) { g_nodesBeforeFailure = after; }

namespace {
// The nodes of a loaded index come in one block: the block fails when any of its nodes would.
bool BlockAllowedForTesting(std::size_t nodes) {
    return g_nodesBeforeFailure < 0 || nodes <= static_cast<std::size_t>(g_nodesBeforeFailure);
}
}  // namespace

CategoryNode* AppendCategory() { return Chain().Insert(static_cast<int>(Store().CategoryNodes)); }

CategoryNode* InsertCategory(int position) { return Chain().Insert(position); }

void RemoveCategory(int position) {
    auto chain = Chain();
    CategoryNode* node = chain.At(position);
    if (!node) return;
    chain.Unlink(node);
    chain.Free(node);
}

CategoryNode* GetCategory(int position) { return Chain().At(position); }

int CategoryPosition(const CategoryNode* node) { return Chain().PositionOf(node); }

bool WriteCategoryIndexNow() {
    if (Store().CategoryIndexIncomplete) return false;
    std::vector<char> bytes = CategoryIndexBytes();
    const std::string path = CategoryIndexPath();
    return ReplaceFileAtomically(path, WithExtension(path, kPlainWriteExtension), bytes.data(), bytes.size());
}

void SaveCategoryIndex() {
    if (!WriteCategoryIndexNow()) return;
    Chain().ReleaseAll();
    Store().CurrentCategory = nullptr;
}

long RecipeRecordsOnDisk(const CategoryRec& rec) {
    if (!CategoryFilesUsable(rec)) return -1;
    const std::string path = StorePath(FieldText(rec.IndexFile));
    if (path.empty()) return -1;
    std::int64_t size = FileSizeOf(path);
    if (size < 0) return -1;
    std::int64_t records = size / static_cast<std::int64_t>(kRecipeRecBytes);
    return records > kMaxRecipesPerCategory ? kMaxRecipesPerCategory : static_cast<long>(records);
}

namespace {

const char* NameOf(const CategoryNode& node) { return node.Rec.Name; }

// Reads "category.idx" (made as an empty store when missing) into a block of nodes in the order of the
// file, none linked yet; CategoryCount says how many.
CategoryLoadResult ReadCategoryNodes() {
    StoreState& s = Store();
    RecoverCategoryIndex();
    std::string path = CategoryIndexPath();
    if (!FileExists(path)) {
        // Only an index that is really not there is made afresh: one that could not be looked at may
        // hold the whole store, and creating it would empty it.
        if (errno != ENOENT) return CategoryLoadResult::CannotOpen;
        const char zero[kCountBytes] = {};
        s.CategoryCount = 0;
        if (!WriteWholeFile(path, zero, sizeof zero)) return CategoryLoadResult::CannotCreate;
        SyncDirectory(DirectoryOf(path));
    }
    auto file = StoreFile::Open(path, OpenMode::Update);
    if (!file) return CategoryLoadResult::CannotOpen;

    std::int64_t size = file->Size();
    std::vector<char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    std::size_t got = bytes.empty() ? 0 : file->Read(bytes.data(), bytes.size());
    // An index that could not be read is not an empty store: the next write would make it one.
    if (size < 0 || file->Failed()) return CategoryLoadResult::CannotOpen;
    file->Close();

    std::uint16_t count = 0;
    if (got >= kCountBytes) count = ReadLittleEndian16(bytes.data());
    const std::size_t whole = got >= kCountBytes ? (got - kCountBytes) / kCategoryRecBytes : 0;
    s.CategoryCount = count;
    if (whole < count) {
        // A file cut short holds only its whole records.
        s.CategoryCount = static_cast<std::uint16_t>(whole);
        s.CategoriesChanged = 1;
    }
    // The nodes are had before the names go into the control, so the two never get out of step.
    if (!BlockAllowedForTesting(s.CategoryCount) || !s.CategoryBlock.Allocate(s.CategoryCount, sizeof(CategoryNode))) {
        s.CategoryCount = 0;
        // The file holds categories that are not in the list: it stays as it is.
        s.CategoryIndexIncomplete = true;
        return CategoryLoadResult::NoMemory;
    }
    auto* nodes = static_cast<CategoryNode*>(s.CategoryBlock.Base());
    for (std::uint16_t i = 0; i < s.CategoryCount; ++i) {
        CategoryNode* node = new (&nodes[i]) CategoryNode();
        DecodeRecord(bytes.data() + kCountBytes + i * kCategoryRecBytes, node->Rec);
        TerminateField(node->Rec.Name);
        TerminateField(node->Rec.IndexFile);
        TerminateField(node->Rec.DataFile);
    }
    return CategoryLoadResult::Ok;
}

// Bring every count in step with its index file: an index written just before a crash, or a file from
// elsewhere, wins over the count.
void CheckRecipeCounts() {
    StoreState& s = Store();
    // The directory is read once here, not once for each category.
    const LeftoverFiles leftovers;
    auto follow = [&](CategoryNode& n, long onDisk) {
        if (onDisk >= 0 && onDisk != n.Rec.RecipeCount) {
            n.Rec.RecipeCount = static_cast<std::uint16_t>(onDisk);
            s.CategoriesChanged = 1;
        }
    };
    std::vector<CategoryNode*> nodes;
    std::vector<long> records;
    bool anyLeftovers = false;
    try {
        nodes.reserve(s.CategoryNodes);
        for (CategoryNode* n = s.CategoryList; n; n = n->Next) {
            nodes.push_back(n);
            anyLeftovers = anyLeftovers || leftovers.Concern(n->Rec);
        }
        records.assign(nodes.size(), -1);
    } catch (const std::bad_alloc&) {
        nodes.clear();
        anyLeftovers = true;
    }
    if (anyLeftovers) {
        // Each category is made whole before its files are counted, one after the other.
        for (CategoryNode* n = s.CategoryList; n; n = n->Next) {
            if (leftovers.Concern(n->Rec) && !RecoverCategoryFiles(n->Rec) && OnlyCompactedCopyRemains(n->Rec))
                s.UnrecoveredCategories.push_back(FieldText(n->Rec.Name));
            follow(*n, RecipeRecordsOnDisk(n->Rec));
        }
        return;
    }
    // Nothing to recover: the files are only looked at, two lookups each, on several threads (in order
    // on this one when injected faults are counted).
    constexpr std::size_t kPerPiece = 16;
    ForEachRun(nodes.size(), kPerPiece, FaultPlanArmed() ? 1 : WorkerThreads(),
               [&](std::size_t, std::size_t first, std::size_t end) {
                   for (std::size_t i = first; i < end; ++i) records[i] = RecipeRecordsOnDisk(nodes[i]->Rec);
               });
    for (std::size_t i = 0; i < nodes.size(); ++i) follow(*nodes[i], records[i]);
}

}  // namespace

CategoryLoadResult LoadCategoryIndex(const std::function<int(const char* name)>& place) {
    StoreState& s = Store();
    const CategoryLoadResult result = ReadCategoryNodes();
    if (result != CategoryLoadResult::Ok) return result;
    auto* nodes = static_cast<CategoryNode*>(s.CategoryBlock.Base());
    for (std::uint16_t i = 0; i < s.CategoryCount; ++i)
        Chain().LinkAt(&nodes[i], place ? place(nodes[i].Rec.Name) : static_cast<int>(s.CategoryNodes));
    CheckRecipeCounts();
    return CategoryLoadResult::Ok;
}

CategoryLoadResult LoadCategoryIndex(const ListControl& list) {
    StoreState& s = Store();
    const CategoryLoadResult result = ReadCategoryNodes();
    if (result != CategoryLoadResult::Ok) return result;
    auto* nodes = static_cast<CategoryNode*>(s.CategoryBlock.Base());
    auto chain = Chain();
    NodeChain<CategoryNode>::Keys keys;
    std::size_t bytes = 0;
    // Linked, the nodes stand in the block in list order, and their names go to the control so.
    if (!chain.LinkSorted(nodes, s.CategoryCount, NameOf, list.Compare, keys, bytes) ||
        !list.Fill(s.CategoryCount, bytes, [&](char* texts, std::uint32_t* ends) {
            return keys.WriteKeys(nodes, s.CategoryCount, NameOf, bytes, texts, ends);
        })) {
        chain.ReleaseAll();
        s.CategoryCount = 0;
        return CategoryLoadResult::NoMemory;
    }
    CheckRecipeCounts();
    return CategoryLoadResult::Ok;
}
