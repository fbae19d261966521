// SPDX-License-Identifier: MIT
#include "fuzz/store_checks.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "store/list_control.h"
#include "store/list_order.h"
#include "store/record_bytes.h"

namespace fuzz {

namespace {

// Holds the store, in memory and on disk, to its promises once hostile files have been read. The
// functions work on the global Store() rather than on an argument, and the recipe checks need
// CurrentCategory to be set first. SelectAndRead ties them together: it loads the index with all
// titles handed over at once, releases it, loads it again title by title, then checks the list and
// reads the texts. A broken promise goes to FUZZ_CHECK, while false from SelectAndRead only says
// that the index could not be loaded.
template <typename Node>
void CheckChain(Node* head, Node* tail, std::uint32_t nodes) {
    std::uint32_t forward = 0;
    const Node* last = nullptr;
    for (const Node* n = head; n; n = n->Next) {
        FUZZ_CHECK(n->Prev == last);
        last = n;
        // Counting inside the loop also bounds it: with a stated count of 2, a third node fails
        // here, so a chain that loops cannot keep the walk going forever.
        FUZZ_CHECK(++forward <= nodes);
    }
    FUZZ_CHECK(forward == nodes);
    FUZZ_CHECK(last == tail);
}

// lstat looks at the link itself, where stat would follow it to its target. A path that does not
// exist counts as no link.
bool IsLink(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

void CheckCategoryList() {
    const StoreState& s = Store();
    CheckChain(s.CategoryList, s.CategoryTail, s.CategoryNodes);
    FUZZ_CHECK(s.CategoryNodes == s.CategoryCount);
    for (const CategoryNode* n = s.CategoryList; n; n = n->Next) {
        FUZZ_CHECK(strnlen(n->Rec.Name, sizeof n->Rec.Name) < sizeof n->Rec.Name);
        FUZZ_CHECK(strnlen(n->Rec.IndexFile, sizeof n->Rec.IndexFile) < sizeof n->Rec.IndexFile);
        FUZZ_CHECK(strnlen(n->Rec.DataFile, sizeof n->Rec.DataFile) < sizeof n->Rec.DataFile);
    }
}

void CheckRecipeList() {
    const StoreState& s = Store();
    CheckChain(s.RecipeList, s.RecipeTail, s.RecipeNodes);
    FUZZ_CHECK(s.CurrentCategory);
    FUZZ_CHECK(s.RecipeNodes == s.CurrentCategory->Rec.RecipeCount);
    for (const RecipeNode* n = s.RecipeList; n; n = n->Next)
        FUZZ_CHECK(strnlen(n->Rec.Title, sizeof n->Rec.Title) < sizeof n->Rec.Title);
}

void ReadEveryRecipe() {
    const StoreState& s = Store();
    // Filled with non-zero bytes, so a text left unterminated would show.
    std::vector<char> ingredients(kIngredientsBufferSize, 'x');
    std::vector<char> directions(kDirectionsBufferSize, 'x');
    for (const RecipeNode* n = s.RecipeList; n; n = n->Next) {
        // The result is not looked at, because the bounds below must hold whether or not the
        // recipe's text could be read.
        ReadTextBlock(s.CurrentCategory->Rec.DataFile, n->Rec, ingredients.data(), directions.data());
        FUZZ_CHECK(strnlen(ingredients.data(), ingredients.size()) <= kMaxIngredientsLen);
        FUZZ_CHECK(strnlen(directions.data(), directions.size()) <= kMaxDirectionsLen);
        // The ingredient search reads the ingredients alone.
        ReadTextBlock(s.CurrentCategory->Rec.DataFile, n->Rec, ingredients.data(), nullptr);
        FUZZ_CHECK(strnlen(ingredients.data(), ingredients.size()) <= kMaxIngredientsLen);
    }
}

bool OwnsItsFiles(const CategoryNode* category) {
    if (!CategoryFilesUsable(category->Rec)) return false;
    if (IsLink(StorePath(FieldText(category->Rec.IndexFile))) || IsLink(StorePath(FieldText(category->Rec.DataFile))))
        return false;
    // Names are compared folded, so two spellings that fold alike count as one file, both within
    // this category and against the others.
    const std::string index = Folded(FieldText(category->Rec.IndexFile));
    const std::string data = Folded(FieldText(category->Rec.DataFile));
    if (index == data) return false;
    for (const CategoryNode* n = Store().CategoryList; n; n = n->Next) {
        if (n == category) continue;
        for (const std::string& other : {Folded(FieldText(n->Rec.IndexFile)), Folded(FieldText(n->Rec.DataFile))})
            if (other == index || other == data) return false;
    }
    return true;
}

void CheckCompacted(bool inListOrder) {
    const StoreState& s = Store();
    const std::string data = ReadFile(StorePath(FieldText(s.CurrentCategory->Rec.DataFile)));
    const std::string index = ReadFile(StorePath(FieldText(s.CurrentCategory->Rec.IndexFile)));
    std::string records;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> blocks;  // offset, length
    for (const RecipeNode* n = s.RecipeList; n; n = n->Next) {
        // With lengths 8 and 5, the first block must sit at offset 0 and the next one at 13.
        blocks.emplace_back(n->Rec.TextOffset, std::uint64_t{n->Rec.IngredientsLen} + n->Rec.DirectionsLen);
        records.append(reinterpret_cast<const char*>(&n->Rec), sizeof n->Rec);
    }
    // Pairs sort by offset, then by length, so an empty block comes before a filled one at the
    // same offset and the running offset still matches both.
    if (!inListOrder) std::sort(blocks.begin(), blocks.end());
    std::uint64_t offset = 0;
    for (const auto& [at, length] : blocks) {
        FUZZ_CHECK(at == offset);
        offset += length;
    }
    // Catches bytes left over after the last block, which the offsets alone would not show.
    FUZZ_CHECK(data.size() == offset);
    FUZZ_CHECK(index == records);
}

namespace {

std::string_view TitleView(const RecipeRec& rec) { return {rec.Title, strnlen(rec.Title, sizeof rec.Title)}; }

// The main window's way of reading the index: through the list box's own order, every title handed to
// it at once. The list must be a stable sort of the file's records by that order, and the titles the
// list box gets those of the list, one after the other.
void SelectAsTheWindowDoes() {
    std::vector<std::string> entries;
    // The writer fills one buffer with the titles back to back and gives the end of each: "Ab" and
    // "c" make 3 bytes with ends 2 and 3. The '#' filling makes places it left unwritten show up
    // when the entries are compared with the list.
    const ListControl list{CompareListEntries, [&](std::size_t count, std::size_t bytes, const ListControl::Writer& write) {
                               std::string texts(bytes, '#');
                               std::vector<std::uint32_t> ends(count);
                               if (!write(texts.data(), ends.data())) return false;
                               std::uint32_t begin = 0;
                               for (std::uint32_t end : ends) {
                                   FUZZ_CHECK(begin <= end && end <= bytes);
                                   entries.push_back(texts.substr(begin, end - begin));
                                   begin = end;
                               }
                               FUZZ_CHECK(begin == bytes);
                               return true;
                           }};
    const RecipeLoadResult result = LoadRecipeIndex(list);
    if (result != RecipeLoadResult::Ok) {
        // A failed load must leave no nodes behind.
        FUZZ_CHECK(Store().RecipeNodes == 0);
        SaveRecipeIndex(0);
        return;
    }
    CheckRecipeList();
    // Read only after the load, so the list is compared with the index file as loading left it.
    const std::string index = ReadFile(StorePath(FieldText(Store().CurrentCategory->Rec.IndexFile)));
    // The division rounds down, so an incomplete record at the end of the file is not expected in
    // the list.
    std::vector<RecipeRec> expected(index.size() / kRecipeRecBytes);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        DecodeRecord(index.data() + i * kRecipeRecBytes, expected[i]);
        // A title in the file may fill its field without a NUL. The expected copy is terminated as
        // well, or the byte comparison below would differ from the loaded record.
        TerminateField(expected[i].Title);
    }
    // Records with equal titles must keep their file order; an unstable sort could swap them and
    // fail the comparison although the list is right.
    std::stable_sort(expected.begin(), expected.end(), [](const RecipeRec& a, const RecipeRec& b) {
        return CompareListEntries(TitleView(a), TitleView(b)) < 0;
    });
    FUZZ_CHECK(Store().RecipeNodes == expected.size());
    FUZZ_CHECK(entries.size() == expected.size());
    std::size_t i = 0;
    for (const RecipeNode* n = Store().RecipeList; n && i < expected.size(); n = n->Next, ++i) {
        FUZZ_CHECK(std::memcmp(&n->Rec, &expected[i], sizeof n->Rec) == 0);
        FUZZ_CHECK(entries[i] == TitleView(n->Rec));
    }
    SaveRecipeIndex(0);
}

}  // namespace

bool SelectAndRead() {
    SelectAsTheWindowDoes();
    SortedNames titles;
    const RecipeLoadResult result = LoadRecipeIndex([&](const char* title) { return titles.Add(title); });
    if (result != RecipeLoadResult::Ok) {
        FUZZ_CHECK(Store().RecipeNodes == 0);
        return false;
    }
    CheckRecipeList();
    // The control must have received one title for each node in the list.
    FUZZ_CHECK(titles.Size() == Store().RecipeNodes);
    ReadEveryRecipe();
    return true;
}

// Counts the titles that do not sort after the given one, so an equal title is placed behind those
// already there. In a list of "apple", "leek" and "plum", "leek" gives 2, or 1 when the existing
// "leek" is skipped. Stopping at the first greater title relies on the list being sorted.
int SortedRecipePosition(const char* title, const RecipeNode* skip) {
    const std::string folded = Folded(title);
    int position = 0;
    for (const RecipeNode* n = Store().RecipeList; n; n = n->Next) {
        if (n == skip) continue;
        if (Folded(FieldText(n->Rec.Title)) > folded) break;
        ++position;
    }
    return position;
}

}  // namespace fuzz
