// SPDX-License-Identifier: MIT
// The two linked lists: inserting, appending, removing and moving nodes keeps both directions of links,
// the tail and the positions right.
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "tests/store/store_fixture.h"
#include "tests/store/store_image.h"

namespace {

using Names = std::vector<std::string>;

void Name(CategoryNode* n, const char* name) { SetField(n->Rec.Name, name); }
void Name(RecipeNode* n, const char* title) { SetField(n->Rec.Title, title); }

struct ListCase {
    const char* name;
    Names start;
    std::function<void()> op;
    Names expected;
};

class ListTest : public StoreTest {};

TEST_F(ListTest, CategoryListOperations) {
    const ListCase cases[] = {
        {"insert into empty list", {}, [] { Name(InsertCategory(0), "X"); }, {"X"}},
        {"insert at head", {"A", "B"}, [] { Name(InsertCategory(0), "X"); }, {"X", "A", "B"}},
        {"insert in the middle", {"A", "B"}, [] { Name(InsertCategory(1), "X"); }, {"A", "X", "B"}},
        {"insert at the end", {"A", "B"}, [] { Name(InsertCategory(2), "X"); }, {"A", "B", "X"}},
        {"append to empty list", {}, [] { Name(AppendCategory(), "X"); }, {"X"}},
        {"append", {"A", "B"}, [] { Name(AppendCategory(), "X"); }, {"A", "B", "X"}},
        {"remove the only node", {"A"}, [] { RemoveCategory(0); }, {}},
        {"remove head", {"A", "B", "C"}, [] { RemoveCategory(0); }, {"B", "C"}},
        {"remove middle", {"A", "B", "C"}, [] { RemoveCategory(1); }, {"A", "C"}},
        {"remove tail", {"A", "B", "C"}, [] { RemoveCategory(2); }, {"A", "B"}},
        {"append after removing the tail", {"A", "B", "C"},
         [] { RemoveCategory(2); Name(AppendCategory(), "X"); }, {"A", "B", "X"}},
        {"insert at head after removing the head", {"A", "B"},
         [] { RemoveCategory(0); Name(InsertCategory(0), "X"); }, {"X", "B"}},
        {"insert at the end of a long list", {"A", "B", "C", "D", "E", "F"},
         [] { Name(InsertCategory(5), "X"); }, {"A", "B", "C", "D", "E", "X", "F"}},
    };
    for (const ListCase& c : cases) {
        ResetStore(dir_);
        for (const std::string& s : c.start) Name(AppendCategory(), s.c_str());
        c.op();
        EXPECT_EQ(CategoryNames(), c.expected) << c.name;
        EXPECT_EQ(CategoryChainProblems(), "") << c.name;
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            CategoryNode* n = GetCategory(static_cast<int>(k));
            ASSERT_NE(n, nullptr) << c.name << " position " << k;
            EXPECT_EQ(n->Rec.Name, c.expected[k]) << c.name << " position " << k;
            EXPECT_EQ(CategoryPosition(n), static_cast<int>(k)) << c.name;
        }
        EXPECT_EQ(Store().CategoryList == nullptr, c.expected.empty()) << c.name;
    }
}

TEST_F(ListTest, RecipeListOperations) {
    const ListCase cases[] = {
        {"insert into empty list", {}, [] { Name(InsertRecipe(0), "X"); }, {"X"}},
        {"insert at head", {"A", "B"}, [] { Name(InsertRecipe(0), "X"); }, {"X", "A", "B"}},
        {"insert in the middle", {"A", "B"}, [] { Name(InsertRecipe(1), "X"); }, {"A", "X", "B"}},
        {"insert at the end", {"A", "B"}, [] { Name(InsertRecipe(2), "X"); }, {"A", "B", "X"}},
        {"append", {"A", "B"}, [] { Name(AppendRecipe(), "X"); }, {"A", "B", "X"}},
        {"move first to last", {"A", "B", "C"}, [] { MoveRecipe(0, 2); }, {"B", "C", "A"}},
        {"move last to first", {"A", "B", "C"}, [] { MoveRecipe(2, 0); }, {"C", "A", "B"}},
        {"move first to middle", {"A", "B", "C"}, [] { MoveRecipe(0, 1); }, {"B", "A", "C"}},
        {"move middle to last", {"A", "B", "C"}, [] { MoveRecipe(1, 2); }, {"A", "C", "B"}},
        {"swap two", {"A", "B"}, [] { MoveRecipe(1, 0); }, {"B", "A"}},
        {"append after moving the tail away", {"A", "B", "C"},
         [] { MoveRecipe(2, 0); Name(AppendRecipe(), "X"); }, {"C", "A", "B", "X"}},
    };
    for (const ListCase& c : cases) {
        ResetStore(dir_);
        for (const std::string& s : c.start) Name(AppendRecipe(), s.c_str());
        c.op();
        EXPECT_EQ(RecipeTitles(), c.expected) << c.name;
        EXPECT_EQ(RecipeChainProblems(), "") << c.name;
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            RecipeNode* n = GetRecipe(static_cast<int>(k));
            ASSERT_NE(n, nullptr) << c.name << " position " << k;
            EXPECT_EQ(n->Rec.Title, c.expected[k]) << c.name << " position " << k;
            EXPECT_EQ(RecipePosition(n), static_cast<int>(k)) << c.name;
        }
    }
}

TEST_F(ListTest, MovingKeepsTheNodeItself) {
    for (const char* t : {"A", "B", "C"}) Name(AppendRecipe(), t);
    RecipeNode* a = GetRecipe(0);
    MoveRecipe(0, 2);
    EXPECT_EQ(GetRecipe(2), a);
}

TEST_F(ListTest, GetRecipeReachesEveryPositionAndANegativeOneGivesTheHead) {
    const Names titles = {"A", "B", "C", "D", "E", "F", "G"};
    for (const std::string& t : titles) Name(AppendRecipe(), t.c_str());
    for (int k = 0; k < static_cast<int>(titles.size()); ++k) EXPECT_EQ(GetRecipe(k)->Rec.Title, titles[k]) << k;
    EXPECT_EQ(GetRecipe(-1), Store().RecipeList);
    EXPECT_EQ(GetRecipe(-100), Store().RecipeList);
}

TEST_F(ListTest, NewNodesAreZeroFilled) {
    Name(AppendRecipe(), "A");
    RecipeNode* r = InsertRecipe(0);
    CategoryNode* c = InsertCategory(0);
    const RecipeRec zeroRecipe{};
    const CategoryRec zeroCategory{};
    EXPECT_EQ(std::memcmp(&r->Rec, &zeroRecipe, sizeof zeroRecipe), 0);
    EXPECT_EQ(std::memcmp(&c->Rec, &zeroCategory, sizeof zeroCategory), 0);
}

// A run of nodes from a block is appended as a LinkAt at the end for each would: after what the chain
// held, in block order, whatever links the nodes held before, across the pieces it is linked in.
TEST_F(ListTest, ARunOfBlockNodesIsAppendedInBlockOrder) {
    for (int before : {0, 2}) {
        for (std::size_t n : {std::size_t{1}, std::size_t{8192}, std::size_t{8193}, std::size_t{3 * 8192 + 5}}) {
            RecipeNode* head = nullptr;
            RecipeNode* tail = nullptr;
            std::uint32_t count = 0;
            NodeChain<RecipeNode> chain{head, tail, count};
            std::vector<RecipeNode> earlier(static_cast<std::size_t>(before));
            for (RecipeNode& node : earlier) chain.LinkAt(&node, static_cast<int>(count));
            std::vector<RecipeNode> block(n);
            for (RecipeNode& node : block) node.Next = node.Prev = &block[n / 2];  // stale links
            chain.AppendInBlockOrder(block.data(), n);

            const std::string label = std::to_string(before) + " before, " + std::to_string(n) + " appended";
            EXPECT_EQ(ChainProblems(head, tail, count), "") << label;
            std::vector<const RecipeNode*> walked, expected;
            for (const RecipeNode* node = head; node; node = node->Next) walked.push_back(node);
            for (const RecipeNode& node : earlier) expected.push_back(&node);
            for (const RecipeNode& node : block) expected.push_back(&node);
            EXPECT_EQ(walked, expected) << label;
        }
    }
}

// The size of this process's address space, in KiB.
long MappedKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
    return -1;
}

// A block for a long list is zero-filled and usable to its last byte, holds no more address space than
// its pages (whatever was mapped to place it is given back at once), and all of it goes back to the
// system when it is released; a small one the same.
TEST_F(ListTest, ANodeBlockIsZeroFilledWholeAndGoesBackWhole) {
    const long page = ::sysconf(_SC_PAGESIZE);
    for (std::size_t n : {std::size_t{3}, std::size_t{65535}}) {
        const long before = MappedKb();
        NodeBlock block;
        ASSERT_TRUE(block.Allocate(n, sizeof(RecipeNode))) << n;
        const long size = static_cast<long>(n * sizeof(RecipeNode));
        EXPECT_EQ(MappedKb() - before, (size + page - 1) / page * page / 1024) << n;
        ASSERT_EQ(block.Bytes(), n * sizeof(RecipeNode)) << n;
        auto* bytes = static_cast<unsigned char*>(block.Base());
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < block.Bytes(); ++i) nonZero += bytes[i] != 0;
        EXPECT_EQ(nonZero, 0u) << n;
        std::memset(bytes, 0xA5, block.Bytes());
        EXPECT_EQ(bytes[block.Bytes() - 1], 0xA5) << n;
        block.Release();
        EXPECT_EQ(block.Base(), nullptr);
        EXPECT_EQ(MappedKb(), before) << n;
    }
}

// In a child process: allowed what it maps now, n nodes and a little for its own allocations (less than
// the nodes and the 2 MiB a large block is placed in), it gets and fills a block of n nodes.
[[noreturn]] void AllocateWhereOnlyTheBlockFits(std::size_t n) {
    const auto bytes = static_cast<rlim_t>(n * sizeof(RecipeNode));
    rlimit limit{};
    limit.rlim_cur = static_cast<rlim_t>(MappedKb()) * 1024 + bytes + (rlim_t{1} << 20);
    limit.rlim_max = RLIM_INFINITY;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
    NodeBlock block;
    if (!block.Allocate(n, sizeof(RecipeNode))) std::_Exit(3);
    std::memset(block.Base(), 0x5A, block.Bytes());
    block.Release();
    std::_Exit(0);
}

// Placing a large block on huge-page boundaries needs room for more than the block; a process allowed
// the block but not that room still gets the block, in small pages.
TEST_F(ListTest, ALargeNodeBlockFitsWhereOnlyItsOwnSizeIsAllowed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any such limit allows";
#else
    EXPECT_EXIT(AllocateWhereOnlyTheBlockFits(65535), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
